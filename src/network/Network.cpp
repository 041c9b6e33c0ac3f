/*
 * Runs the pixel network: a bitmap sets the inputs of one neuron per pixel, then either every
 * neuron is taught toward a target vector or the neuron with the greatest output names the letter.
 * Teaching and recognition use the inputs presented last, so SetNetInputs has to come first, as
 * TeachImage and RecognizeImage arrange. Each stage goes through FastNet when it is enabled and
 * neuron by neuron otherwise.
 */
#include "network/Network.h"

#include "letters/Alphabet.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

void requireNet(const TNet &net)
{
    if (!net.Exists())
        throw Exception("Сеть не создана.");
}

} // namespace

bool TNet::Exists() const
{
    return count_ == Size;
}

QString CreateNet(TNet &net)
{
    try {
        // If allocation fails at neuron 500 of an empty net, 499 are in place and Exists() stays
        // false.
        for (int i = 1; i <= TNet::Size; ++i)
            net.Put(i, std::make_unique<TNeuron>(0.5));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    return NetSizeCaption();
}

QString NetSizeCaption()
{
    return QStringLiteral("Размер сети = %1 байт.").arg(qulonglong(TNet::Size) * sizeof(TNeuron));
}

void SetNetInputs(TNet &net, const TBitmap &bitmap)
{
    requireNet(net);
    const int height = bitmap.Height();
    const int width = bitmap.Width();
    // Widened to 64 bits because the product of two large int sides could overflow and slip past
    // the limit.
    if (qint64(width) * height > TNet::Size)
        throw Exception(QStringLiteral("Рисунок %1×%2 точек больше сети из %3 нейронов.")
                            .arg(width).arg(height).arg(TNet::Size).toStdString());
    const bool fast = FastNet::Enabled();
    double values[TNet::Size];
    int n = 1;
    for (int y = 0; y < height; ++y) {
        const TColor *line = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x, ++n) {
            const double value = line[x] == clWhite ? 0.0 : 1.0;
            if (fast)
                values[n - 1] = value;
            else
                net[n].SetInputs(value);
        }
    }
    // n has moved one past the last pixel: a 20×10 bitmap leaves it at 201, so 200 values are
    // presented.
    if (fast)
        FastNet::Present(net, values, n - 1);
}

void TeachImage(TNet &net, const TBitmap &bitmap, const QString &answerText)
{
    SetNetInputs(net, bitmap);
    if (answerText.isEmpty())
        throw Exception("Не задан правильный ответ.");
    TTargets targets;
    MakeTargets(FirstLetter(answerText), targets);
    TeachNet(net, targets);
}

void TeachNet(TNet &net, const TTargets &targets)
{
    requireNet(net);
    if (FastNet::Enabled()) {
        FastNet::Teach(net, targets);
        return;
    }
    // Whether a neuron's output differed from its target is of no interest here.
    for (int i = 1; i <= TNet::Size; ++i)
        net[i].Teach(targets[i - 1]);
}

QString RecognizeImage(TNet &net, const TBitmap &bitmap)
{
    SetNetInputs(net, bitmap);
    return LetterText(FindWinner(net));
}

int FindWinner(const TNet &net)
{
    requireNet(net);
    // A 0 from the fast path means it could not decide; the full comparison below then settles the
    // winner.
    if (FastNet::Enabled())
        if (const int winner = FastNet::FindWinner(net))
            return winner;
    int best = 1;
    double max = net[1].Output();
    for (int i = 1; i <= TNet::Size; ++i) {
        const double output = net[i].Output();
        // An ordered comparison with a NaN is an invalid operation.
        if (std::isnan(output) || std::isnan(max))
            throw EInvalidOp();
        if (output > max) {
            max = output;
            best = i;
        }
    }
    return best;
}

void MakeTargets(char32_t letter, TTargets &targets)
{
    const int k = LetterToClass(UpperLetter(letter));
    // Classes count from 1 and elements from 0, so class 1 sets targets[0]; a k of 0 matches no
    // element.
    for (int i = 0; i < TNet::Size; ++i)
        targets[i] = (i == k - 1) ? 1.0 : 0.0;
}
