#include "network/WholeNetwork.h"

#include "glyph/Prepare.h"
#include "network/Network.h"
#include "network/WholeNetFile.h"
#include "platform/Cp1251.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"

namespace {

void requireNet(const TWholeNet &net)
{
    if (!net.Exists())
        throw Exception("Сеть не создана.");
}

} // namespace

QString TWholeNetwork::Create()
{
    net_.Create();
    return Caption();
}

QString TWholeNetwork::Caption() const
{
    return QStringLiteral("Нейроны букв: %1 байт.").arg(TWholeNet::Bytes());
}

void TWholeNetwork::Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught)
{
    requireNet(net_);
    const TGlyphInputs prepared = PrepareGlyph(glyph);
    if (answerText.isEmpty())
        throw Exception("Не задан правильный ответ.");
    const int letterClass = LetterToClass(UpperCp1251(FirstCharToCp1251(answerText)));
    if (taught) {
        net_.Present(prepared);
        std::array<double, TWholeNet::Size> outputs;
        try {
            net_.Outputs(outputs);
            NoteTaught(*taught, outputs.data(), net_.Winner(), letterClass);
        } catch (const EMathError &) {
            *taught = TTaught{};
        }
    }
    // The glyph itself comes last, so that it is what the network was last
    // given.
    for (const TVariation &variation : MakeVariations(variations_, GlyphSeed(glyph))) {
        net_.Present(PrepareGlyph(glyph, variation));
        net_.Teach(letterClass);
    }
    net_.Present(prepared);
    net_.Teach(letterClass);
}

TNetworkState TWholeNetwork::State()
{
    TNetworkState state;
    state.kind = TNetKind::Whole;
    state.exists = net_.Exists();
    if (!state.exists)
        return state;
    state.letterWeights.resize(std::size_t(TWholeNet::Size) * TWholeNet::Inputs);
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            state.letterWeights[std::size_t(k - 1) * TWholeNet::Inputs + i - 1] = net_.Weight(k, i);
    state.inputs.assign(net_.Presented().begin(), net_.Presented().end());
    try {
        std::array<double, TWholeNet::Size> outputs;
        net_.Outputs(outputs);
        state.letterOutputs.assign(outputs.begin(), outputs.end());
    } catch (const EMathError &) {
    }
    return state;
}

QString TWholeNetwork::Recognize(const TBitmap &glyph)
{
    requireNet(net_);
    net_.Present(PrepareGlyph(glyph));
    return Cp1251ToString(ClassToLetter(net_.Winner()));
}

void TWholeNetwork::Save(const QString &fileName) const
{
    requireNet(net_);
    SaveWholeNet(net_, fileName);
}

bool TWholeNetwork::Load(const QString &fileName)
{
    if (!FileExists(fileName))
        return false;
    LoadWholeNet(net_, fileName);
    return true;
}

quint32 GlyphSeed(const TBitmap &glyph)
{
    // FNV-1a over the size and the pixels: the same on every machine.
    quint32 hash = 2166136261u;
    auto mix = [&hash](quint32 value) {
        for (int b = 0; b < 4; ++b) {
            hash ^= (value >> (8 * b)) & 0xFF;
            hash *= 16777619u;
        }
    };
    mix(quint32(glyph.Width()));
    mix(quint32(glyph.Height()));
    for (int y = 0; y < glyph.Height(); ++y) {
        const TColor *line = glyph.ScanLine(y);
        for (int x = 0; x < glyph.Width(); ++x)
            mix(quint32(line[x]));
    }
    return hash;
}
