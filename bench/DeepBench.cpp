// Microseconds per teaching step and per recognition of the deep network,
// each the median of several runs over a fixed set of glyphs (one per letter)
// after a few passes of teaching them, beside the numpy float32 yardstick's
// figures when given.
// Usage: velmikocr-deep-bench [runs] [--numpy TEACH_US RECOGNISE_US]
//        velmikocr-deep-bench --write-glyphs FILE
// --write-glyphs writes the glyphs for bench/numpy_deep_yardstick.py: one
// line of 1024 digits each, 1 for ink.
#include "BenchGlyphs.h"

#include "glyph/Glyph.h"
#include "network/DeepNetwork.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int WarmUpPasses = 3;
constexpr int QuickRuns = 50;

double medianMicroseconds(int runs, int count, const std::function<void(int)> &op)
{
    std::vector<double> perOp;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int g = 0; g < count; ++g)
            op(g);
        perOp.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count()
                        / count);
    }
    std::sort(perOp.begin(), perOp.end());
    return perOp[perOp.size() / 2];
}

int writeGlyphs(const char *path, const std::vector<TBitmap> &glyphs)
{
    FILE *file = std::fopen(path, "w");
    if (!file)
        return 1;
    for (const TBitmap &glyph : glyphs) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                std::fputc(glyph.Pixel(x, y) == clWhite ? '0' : '1', file);
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<TBitmap> glyphs = BenchGlyphs();
    int runs = QuickRuns;
    double numpyTeach = 0.0, numpyRecognise = 0.0;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--write-glyphs") == 0 && a + 1 < argc)
            return writeGlyphs(argv[a + 1], glyphs);
        if (std::strcmp(argv[a], "--numpy") == 0 && a + 2 < argc) {
            numpyTeach = std::atof(argv[a + 1]);
            numpyRecognise = std::atof(argv[a + 2]);
            a += 2;
        } else {
            runs = std::max(QuickRuns, std::atoi(argv[a]));
        }
    }
    // The glyphs as the network reads them, ready: the figures are those of
    // its arithmetic, as the numpy yardstick's are of its own.
    TDeepNetwork network;
    network.Net().Create(1);
    std::vector<TDeepNet::TInputs> inputs;
    for (const TBitmap &glyph : glyphs) {
        TDeepNet::TInputs raw;
        for (int i = 0; i < 1024; ++i)
            raw[i] = glyph.Pixel(i % 32, i / 32) == clWhite ? 0.0f : 1.0f;
        inputs.push_back(raw);
    }
    const int count = int(inputs.size());
    TDeepNet &net = network.Net();
    for (int pass = 0; pass < WarmUpPasses; ++pass)
        for (int g = 0; g < count; ++g)
            net.Teach(inputs[g], g % 33 + 1);
    const double teach = medianMicroseconds(runs, count, [&](int g) { net.Teach(inputs[g], g % 33 + 1); });
    int read = 0;
    const double recognise =
        medianMicroseconds(runs, count, [&](int g) { read += TDeepNet::WinnerOf(net.Read(inputs[g])); });
    // The whole way of the window and the command line: a glyph boxed, read.
    const double recogniseGlyph =
        medianMicroseconds(runs, count, [&](int g) { read += network.Recognize(glyphs[g]).size(); });
    std::printf("deep: teach one sample %.1f us, recognise one %.1f us (%.1f us from the glyph)", teach, recognise,
                recogniseGlyph);
    if (numpyTeach > 0)
        std::printf("; numpy float32 teach %.1f us, recognise %.1f us: %.1fx and %.1fx faster", numpyTeach,
                    numpyRecognise, numpyTeach / teach, numpyRecognise / recognise);
    std::printf("\n");
    return read == 0 ? 1 : 0;
}
