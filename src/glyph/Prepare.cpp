#include "glyph/Prepare.h"
#include "platform/Exception.h"
std::vector<TVariation> MakeVariations(int count, quint32) { return std::vector<TVariation>(count); }
TGlyphInputs PrepareGlyph(const TBitmap &glyph, const TVariation &)
{
    TGlyphInputs in{};
    bool any = false;
    for (int y = 0; y < std::min(32, glyph.Height()); ++y)
        for (int x = 0; x < std::min(32, glyph.Width()); ++x)
            if (glyph.Pixel(x, y) != clWhite) { in[y * 32 + x] = 1.0; any = true; }
    if (!any) throw Exception("Рисунок пуст: нарисуйте букву.");
    return in;
}
TGlyphInputs PrepareGlyph(const TBitmap &glyph) { return PrepareGlyph(glyph, TVariation{}); }
