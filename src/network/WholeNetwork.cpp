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

void TWholeNetwork::Teach(const TBitmap &glyph, const QString &answerText)
{
    requireNet(net_);
    const TGlyphInputs prepared = PrepareGlyph(glyph);
    if (answerText.isEmpty())
        throw Exception("Не задан правильный ответ.");
    const int letterClass = LetterToClass(UpperCp1251(FirstCharToCp1251(answerText)));
    net_.Present(prepared);
    net_.Teach(letterClass);
    for (const TVariation &variation : MakeVariations(variations_, GlyphSeed(glyph))) {
        net_.Present(PrepareGlyph(glyph, variation));
        net_.Teach(letterClass);
    }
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
