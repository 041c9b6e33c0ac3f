/*
 * Spoils a glyph in one of four ways, working on an array of ink bytes that is read from the
 * bitmap first and turned back into one at the end. Distorted starts a fresh generator from the
 * seed for each call: noise draws one number per flipped pixel, a shift or a turn draws one for
 * its direction, and the pen draws none. Names, default strengths and the order of the kinds come
 * from a single table that the lookup functions search.
 */
#include "glyph/Distortions.h"

#include "glyph/Variations.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Ink as one byte per pixel, row by row.
std::vector<char> inkOf(const TBitmap &glyph)
{
    std::vector<char> ink(std::size_t(glyph.Width()) * glyph.Height());
    for (int y = 0; y < glyph.Height(); ++y) {
        const TColor *line = glyph.ScanLine(y);
        for (int x = 0; x < glyph.Width(); ++x)
            ink[std::size_t(y) * glyph.Width() + x] = line[x] != clWhite;
    }
    return ink;
}

TBitmap bitmapOf(const std::vector<char> &ink, int width, int height)
{
    TBitmap out(width, height);
    for (int y = 0; y < height; ++y) {
        TColor *line = out.ScanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = ink[std::size_t(y) * width + x] ? clBlack : clWhite;
    }
    return out;
}

// Flips round(width × height × percent / 100) pixels, no pixel twice: the
// first places of a shuffle of all of them.
void addNoise(std::vector<char> &ink, int percent, TVariationRandom &random)
{
    const std::size_t n = ink.size();
    // Adding 50 before the division rounds to the nearest count: 15 per cent of 1024 pixels is
    // (15360 + 50) / 100 = 154.
    const std::size_t flips = std::min(n, (n * std::size_t(std::clamp(percent, 0, 100)) + 50) / 100);
    std::vector<std::size_t> places(n);
    std::iota(places.begin(), places.end(), std::size_t(0));
    for (std::size_t k = 0; k < flips; ++k) {
        // Place k is chosen among those not yet used, k to n - 1, and later steps leave it alone.
        // So with one seed and size a weaker noise flips a subset of the pixels of a stronger one:
        // the 51 flipped at 5 per cent of 1024 are the first of the 102 at 10.
        const std::size_t j = k + random.Next() % (n - k);
        std::swap(places[k], places[j]);
        ink[places[k]] = !ink[places[k]];
    }
}

// Moves the ink by pixels in one of the eight directions, drawn at random.
std::vector<char> shifted(const std::vector<char> &ink, int width, int height, int pixels, TVariationRandom &random)
{
    static constexpr int Dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int Dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int direction = int(random.Next() % 8);
    // A diagonal moves by the full distance along both axes: direction 1 with 3 pixels goes 3
    // right and 3 down, so (10, 10) takes its ink from (7, 7).
    const int dx = Dx[direction] * pixels, dy = Dy[direction] * pixels;
    std::vector<char> out(ink.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int fromX = x - dx, fromY = y - dy;
            if (fromX >= 0 && fromX < width && fromY >= 0 && fromY < height)
                out[std::size_t(y) * width + x] = ink[std::size_t(fromY) * width + fromX];
        }
    return out;
}

// Turns the ink by degrees, one way or the other at random, about the centre
// of the bitmap; each pixel takes the ink of the nearest pixel it comes from.
std::vector<char> rotated(const std::vector<char> &ink, int width, int height, int degrees, TVariationRandom &random)
{
    // With y pointing down, a positive angle turns the glyph clockwise on the screen.
    const double angle = (random.Next() % 2 ? 1.0 : -1.0) * degrees * Pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = width / 2.0, cy = height / 2.0;
    std::vector<char> out(ink.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Goes backwards from each target pixel to its source, so the turned glyph has no
            // holes. Positions are pixel centres measured from the middle: in a 32×32 bitmap
            // turned by +90 degrees, (0, 0) has u = v = -15.5 and takes its ink from (0, 31).
            const double u = x + 0.5 - cx, v = y + 0.5 - cy;
            // Rounded with floor, as a plain cast would turn -0.3 into column 0 and pull in ink
            // from outside the bitmap.
            const int fromX = int(std::floor(c * u + s * v + cx));
            const int fromY = int(std::floor(-s * u + c * v + cy));
            if (fromX >= 0 && fromX < width && fromY >= 0 && fromY < height)
                out[std::size_t(y) * width + x] = ink[std::size_t(fromY) * width + fromX];
        }
    return out;
}

// One step of a thicker pen (every pixel beside ink, diagonals included,
// becomes ink) or of a thinner one (ink beside white, across an edge, goes).
std::vector<char> penStep(const std::vector<char> &ink, int width, int height, bool thicker)
{
    // Changes go to a copy while neighbours are read from ink; done in place, ink added early in
    // the scan would spread on across the bitmap in a single step.
    std::vector<char> out(ink);
    const auto at = [&](int x, int y) {
        // Outside counts as white, so thinning also eats ink that touches the bitmap's edge.
        if (x < 0 || x >= width || y < 0 || y >= height)
            return char(0);
        return ink[std::size_t(y) * width + x];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char &pixel = out[std::size_t(y) * width + x];
            if (thicker) {
                for (int dy = -1; dy <= 1 && !pixel; ++dy)
                    for (int dx = -1; dx <= 1 && !pixel; ++dx)
                        pixel = at(x + dx, y + dy);
            } else if (pixel) {
                // A stroke three pixels wide keeps its middle line, while one of one or two pixels
                // vanishes in a single step.
                pixel = at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1);
            }
        }
    return out;
}

} // namespace

namespace {

// Each distortion with its name and the strengths tried by default.
struct TDistortionInfo {
    TDistortion kind;
    const char16_t *name;
    std::vector<int> strengths;
};

const std::vector<TDistortionInfo> &distortionTable()
{
    static const std::vector<TDistortionInfo> table = {
        {TDistortion::Noise, u"noise", {0, 2, 5, 10, 15, 20, 30}},
        {TDistortion::Shift, u"shift", {0, 1, 2, 3, 4, 6}},
        {TDistortion::Rotation, u"rotation", {0, 5, 10, 15, 20, 30, 45}},
        {TDistortion::Pen, u"pen", {-2, -1, 0, 1, 2, 3}},
    };
    return table;
}

// A kind without a row gets the first one, so a new TDistortion needs a row in the table as well
// as a case in Distorted.
const TDistortionInfo &infoOf(TDistortion kind)
{
    for (const TDistortionInfo &info : distortionTable())
        if (info.kind == kind)
            return info;
    return distortionTable().front();
}

} // namespace

const std::vector<TDistortion> &AllDistortions()
{
    static const std::vector<TDistortion> all = [] {
        std::vector<TDistortion> kinds;
        for (const TDistortionInfo &info : distortionTable())
            kinds.push_back(info.kind);
        return kinds;
    }();
    return all;
}

QString DistortionName(TDistortion kind)
{
    return QString::fromUtf16(infoOf(kind).name);
}

// The match is exact, case included, and kind keeps its value when nothing matches.
bool DistortionOfName(const QString &name, TDistortion &kind)
{
    for (const TDistortionInfo &info : distortionTable())
        if (name == QString::fromUtf16(info.name)) {
            kind = info.kind;
            return true;
        }
    return false;
}

std::vector<int> DefaultStrengths(TDistortion kind)
{
    return infoOf(kind).strengths;
}

TBitmap Distorted(const TBitmap &glyph, TDistortion kind, int strength, quint32 seed)
{
    const int width = glyph.Width(), height = glyph.Height();
    std::vector<char> ink = inkOf(glyph);
    TVariationRandom random(seed);
    switch (kind) {
    case TDistortion::Noise:
        addNoise(ink, strength, random);
        break;
    case TDistortion::Shift:
        ink = shifted(ink, width, height, strength, random);
        break;
    case TDistortion::Rotation:
        if (strength != 0)
            ink = rotated(ink, width, height, strength, random);
        break;
    case TDistortion::Pen:
        // A step takes a pixel from every side, so 16 thinning steps empty even a solid 32×32
        // bitmap.
        for (int step = 0; step < std::min(std::abs(strength), 16); ++step)
            ink = penStep(ink, width, height, strength > 0);
        break;
    }
    return bitmapOf(ink, width, height);
}
