/*
 * Runs a layer of 1024 neurons on glyph bitmaps: pixels become inputs, the greatest output picks
 * the letter, and teaching moves neurons toward their targets. Presenting, teaching and reading
 * outputs go to FastNet when it is enabled, otherwise to the neurons one by one. As the fast path
 * may hold newer values than a neuron does, direct access goes through Settled or Released. The
 * free functions that present, teach or pick a winner first check that the network exists.
 */
#include "network/PixelNet.h"

#include "letters/Alphabet.h"
#include "platform/Exception.h"
#include "platform/Refusals.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <new>

namespace {

void requireNet(const TNet &net)
{
    // A partly filled network is refused too, since the operations dereference neurons without
    // checking them.
    if (!net.Exists())
        throw ENoNetwork(QCoreApplication::translate("PixelNet", "Сеть не создана.").toStdString());
}

} // namespace

bool TNet::Exists() const
{
    return count_ == Size;
}

void TNet::Put(int i, std::unique_ptr<TNeuron> neuron)
{
    fast_.Replace(i);
    // Filling an empty place adds 1, swapping neuron for neuron 0, and putting null over a neuron
    // -1. This must precede the move below, which empties the argument.
    count_ += int(neuron != nullptr) - int(neurons_[i - 1] != nullptr);
    neurons_[i - 1] = std::move(neuron);
}

TNeuron &TNet::Settled(int i) const
{
    TNeuron &neuron = *neurons_[i - 1];
    fast_.Settle(i, neuron);
    return neuron;
}

TNeuron &TNet::Released(int i)
{
    TNeuron &neuron = *neurons_[i - 1];
    fast_.Release(i, neuron);
    return neuron;
}

void TNet::SetWeight(int i, int j, double value)
{
    Released(i).SetWeight(j, value);
}

const double *TNet::Weights(int i) const
{
    return Settled(i).WeightArray();
}

void TNet::SetInputs(int i, double value)
{
    Released(i).SetInputs(value);
}

double TNet::Output(int i) const
{
    return Settled(i).Output();
}

void TNet::Present(const double *values, int count)
{
    if (FastNet::Enabled()) {
        FastNet::Present(neurons_, fast_, values, count);
        return;
    }
    for (int i = 1; i <= count; ++i)
        SetInputs(i, values[i - 1]);
}

void TNet::Teach(const double *targets)
{
    if (FastNet::Enabled()) {
        FastNet::Teach(neurons_, fast_, targets);
        return;
    }
    // Whether a neuron's output differed from its target is of no interest here.
    for (int i = 1; i <= Size; ++i)
        Released(i).Teach(targets[i - 1]);
}

void TNet::Outputs(double *outputs, int count) const
{
    if (FastNet::Enabled()) {
        FastNet::Outputs(neurons_, fast_, outputs, count);
        return;
    }
    for (int i = 1; i <= count; ++i)
        outputs[i - 1] = Output(i);
}

int TNet::Winner() const
{
    // A winner of 0 means no answer from the fast path; the plain scan then decides and raises any
    // fault it meets.
    if (FastNet::Enabled())
        if (const int winner = FastNet::Winner(neurons_, fast_))
            return winner;
    int best = 1;
    double max = Output(1);
    for (int i = 1; i <= Size; ++i) {
        const double output = Output(i);
        // An ordered comparison with a NaN is an invalid operation.
        if (std::isnan(output) || std::isnan(max))
            throw EInvalidOp();
        // Strictly greater, so outputs 0.7, 0.9, 0.9 give neuron 2.
        if (output > max) {
            max = output;
            best = i;
        }
    }
    return best;
}

QString CreateNet(TNet &net)
{
    try {
        // Each new neuron draws 1024 weights from the program's generator, so this order fixes
        // which neuron gets which numbers.
        for (int i = 1; i <= TNet::Size; ++i)
            net.Put(i, std::make_unique<TNeuron>(0.5));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    return NetSizeCaption();
}

QString NetSizeCaption()
{
    // With 8-byte doubles, 1024 inputs, 1024 weights and the rate take 16392 bytes, giving
    // 16785408 for the network.
    return QCoreApplication::translate("PixelNet", "Размер сети = %1 байт.").arg(qulonglong(TNet::Size) * sizeof(TNeuron));
}

void SetNetInputs(TNet &net, const TBitmap &bitmap)
{
    requireNet(net);
    const int height = bitmap.Height();
    const int width = bitmap.Width();
    // Widened before multiplying, as 65536×65536 would overflow an int; the limit also keeps the
    // fill of values below in bounds.
    if (qint64(width) * height > TNet::Size)
        throw EPictureLargerThanNet(width, height, TNet::Size,
                                    QCoreApplication::translate("PixelNet", "Рисунок %1×%2 точек больше сети из %3 нейронов.")
                                        .arg(width).arg(height).arg(TNet::Size).toStdString());
    double values[TNet::Size];
    int n = 0;
    for (int y = 0; y < height; ++y) {
        const TColor *line = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x)
            values[n++] = line[x] == clWhite ? 0.0 : 1.0;
    }
    net.Present(values, n);
}

void TeachImage(TNet &net, const TBitmap &bitmap, const QString &answerText)
{
    SetNetInputs(net, bitmap);
    if (answerText.isEmpty())
        throw ENoRightAnswer(QCoreApplication::translate("PixelNet", "Не задан правильный ответ.").toStdString());
    TTargets targets;
    MakeTargets(FirstLetter(answerText), targets);
    TeachNet(net, targets);
}

void TeachNet(TNet &net, const TTargets &targets)
{
    requireNet(net);
    net.Teach(targets);
}

QString RecognizeImage(TNet &net, const TBitmap &bitmap)
{
    SetNetInputs(net, bitmap);
    return LetterText(FindWinner(net));
}

int FindWinner(const TNet &net)
{
    requireNet(net);
    return net.Winner();
}

void MakeTargets(char32_t letter, TTargets &targets)
{
    // Class 1 sets targets[0]; a class of 0 would match no element and leave all 0.0.
    const int k = LetterToClass(UpperLetter(letter));
    for (int i = 0; i < TNet::Size; ++i)
        targets[i] = (i == k - 1) ? 1.0 : 0.0;
}
