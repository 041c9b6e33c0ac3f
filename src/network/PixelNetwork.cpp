#include "network/PixelNetwork.h"

#include "letters/Alphabet.h"
#include "network/FastNet.h"
#include "network/PixelNetFile.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"
#include "platform/Refusals.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

// outputs[k - 1] := net.Output(k) for the 33 letter neurons, raising an
// EMathError when one of them faults or is no number.
void letterOutputs(const TNet &net, double *outputs)
{
    if (FastNet::Enabled())
        net.Outputs(outputs, LetterCount);
    for (int k = 1; k <= LetterCount; ++k) {
        if (!FastNet::Enabled())
            outputs[k - 1] = net.Output(k);
        // An ordered comparison with a NaN is an invalid operation.
        if (std::isnan(outputs[k - 1]))
            throw EInvalidOp();
    }
}

} // namespace

void TPixelNetwork::Discard()
{
    net_ = TNet();
}

void TPixelNetwork::Save(const QString &fileName) const
{
    SaveNet(net_, fileName);
}

bool TPixelNetwork::Load(const QString &fileName)
{
    if (!FileExists(fileName))
        return false;
    if (net_.Exists()) {
        LoadNet(net_, fileName);
        return true;
    }
    // Every weight of the new network is overwritten, so its random draws
    // never show; it replaces nothing until the file has been read whole.
    TNet fresh;
    CreateNet(fresh);
    LoadNet(fresh, fileName);
    net_ = std::move(fresh);
    return true;
}

void TPixelNetwork::Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught)
{
    if (!taught || !net_.Exists() || answerText.isEmpty()) {
        TeachImage(net_, glyph, answerText);
        return;
    }
    // Presenting twice gives the neurons the same inputs, so teaching goes
    // exactly as without the look before it.
    SetNetInputs(net_, glyph);
    try {
        double outputs[LetterCount];
        letterOutputs(net_, outputs);
        const int letterClass = ClassOfText(answerText);
        NoteTaught(*taught, outputs, LetterToClass(ClassToLetter(FindWinner(net_))), letterClass);
    } catch (const EMathError &) {
        // A network whose arithmetic faults fails in teaching with the classic message.
        *taught = TTaught{};
    }
    TeachImage(net_, glyph, answerText);
}

std::vector<double> TPixelNetwork::AllWeights() const
{
    if (!net_.Exists())
        throw ENoNetwork(QCoreApplication::translate("PixelNetwork", "Сеть не создана.").toStdString());
    std::vector<double> weights(std::size_t(TNet::Size) * TNeuron::Size);
    for (int n = 1; n <= TNet::Size; ++n) {
        const double *row = net_.Weights(n);
        std::copy(row, row + TNeuron::Size, weights.begin() + std::size_t(n - 1) * TNeuron::Size);
    }
    return weights;
}

void TPixelNetwork::SetAllWeights(const std::vector<double> &weights)
{
    if (!net_.Exists())
        throw ENoNetwork(QCoreApplication::translate("PixelNetwork", "Сеть не создана.").toStdString());
    if (weights.size() != std::size_t(TNet::Size) * TNeuron::Size)
        throw Exception(QCoreApplication::translate("PixelNetwork", "Веса не подходят к сети.").toStdString());
    for (int n = 1; n <= TNet::Size; ++n)
        for (int j = 1; j <= TNeuron::Size; ++j)
            net_.SetWeight(n, j, weights[std::size_t(n - 1) * TNeuron::Size + j - 1]);
}

TNetworkState TPixelNetwork::State()
{
    TNetworkState state;
    state.kind = TNetKind::Pixel;
    state.exists = net_.Exists();
    if (!state.exists)
        return state;
    state.weightSums.resize(TNet::Size);
    for (int n = 1; n <= TNet::Size; ++n) {
        const double *weights = net_.Weights(n);
        double sum = 0.0;
        for (int i = 0; i < TNeuron::Size; ++i)
            sum += weights[i];
        state.weightSums[n - 1] = sum;
    }
    try {
        std::vector<double> outputs(TNet::Size);
        net_.Outputs(outputs.data(), TNet::Size);
        state.letterOutputs.assign(outputs.begin(), outputs.begin() + LetterCount);
        state.outputs = std::move(outputs);
    } catch (const EMathError &) {
    }
    return state;
}
