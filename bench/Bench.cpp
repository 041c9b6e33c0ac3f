// Microseconds per operation of teaching one 32×32 sample and recognising one
// glyph, each the median of several runs over a fixed set of glyphs, by the
// neuron-by-neuron reference and by the fast path side by side, and against
// the figures of the numpy yardstick when given.
// Usage: velmikocr-bench [runs] [--numpy TEACH_US RECOGNISE_US]
//                        [--fast TEACH_US RECOGNISE_US BOTH_US]
//        velmikocr-bench [runs] --fast-only
//        velmikocr-bench --write-glyphs FILE
// --fast-only prints the fast path's figures of every case on one line;
// --fast takes such figures, measured between runs of the yardstick, instead
// of measuring the fast path again.
#include "BenchGlyphs.h"

#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/Network.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Passes of teaching over the glyph set before timing, so that the network is
// a taught one: most outputs are then neither 0 nor 1.
constexpr int WarmUpPasses = 10;
// Runs of the fast path at least, a fraction of a second in all: the median of
// many is steadier on a busy machine. The numpy yardstick does as many.
constexpr int QuickRuns = 50;

// One timed operation on glyph g of the set, whose letter is class g + 1.
struct BenchCase {
    const char *name;
    const char *shortName;
    std::function<void(TNet &, const TBitmap &, const QString &letter)> op;
};

const std::vector<BenchCase> &benchCases()
{
    static const std::vector<BenchCase> cases = {
        {"teach one 32x32 sample", "teach",
         [](TNet &net, const TBitmap &glyph, const QString &letter) { TeachImage(net, glyph, letter); }},
        {"recognise one glyph", "recognise",
         [](TNet &net, const TBitmap &glyph, const QString &) { RecognizeImage(net, glyph); }},
        // Teaching changes the weights, so the recognition after it finds no
        // rough sums kept from before.
        {"teach, then recognise it", "teach+recognise",
         [](TNet &net, const TBitmap &glyph, const QString &letter) {
             TeachImage(net, glyph, letter);
             RecognizeImage(net, glyph);
         }},
    };
    return cases;
}

std::vector<QString> benchLetters(std::size_t count)
{
    std::vector<QString> letters;
    for (int g = 0; g < int(count); ++g)
        letters.push_back(Cp1251ToString(ClassToLetter(g + 1)));
    return letters;
}

// Median microseconds per operation over runs passes of the whole glyph set,
// by the fast path or by the reference.
double medianMicroseconds(const BenchCase &bench, bool fast, int runs, const std::vector<TBitmap> &glyphs)
{
    const std::vector<QString> letters = benchLetters(glyphs.size());
    // Every case starts from the same taught network, so cases can be compared.
    TNet net;
    RandSeed(1);
    CreateNet(net);
    for (int pass = 0; pass < WarmUpPasses; ++pass)
        for (std::size_t g = 0; g < glyphs.size(); ++g)
            TeachImage(net, glyphs[g], letters[g]);

    FastNet::SetEnabled(fast);
    std::vector<double> perOp;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t g = 0; g < glyphs.size(); ++g)
            bench.op(net, glyphs[g], letters[g]);
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        perOp.push_back(elapsed.count() / glyphs.size());
    }
    FastNet::SetEnabled(true);
    std::sort(perOp.begin(), perOp.end());
    return perOp[perOp.size() / 2];
}

// The glyphs for the numpy yardstick: one line of 1024 digits each, 1 for ink.
int writeGlyphs(const char *path, const std::vector<TBitmap> &glyphs)
{
    std::FILE *file = std::fopen(path, "w");
    if (!file) {
        std::perror(path);
        return 1;
    }
    for (const TBitmap &glyph : glyphs) {
        for (int y = 0; y < glyph.Height(); ++y)
            for (int x = 0; x < glyph.Width(); ++x)
                std::fputc(glyph.Pixel(x, y) == clWhite ? '0' : '1', file);
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<TBitmap> glyphs = BenchGlyphs();
    int runs = 7;
    bool fastOnly = false;
    std::vector<double> numpy, given;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--write-glyphs") == 0 && a + 1 < argc)
            return writeGlyphs(argv[a + 1], glyphs);
        if (std::strcmp(argv[a], "--numpy") == 0 && a + 2 < argc) {
            numpy = {std::atof(argv[a + 1]), std::atof(argv[a + 2])};
            a += 2;
        } else if (std::strcmp(argv[a], "--fast") == 0 && a + 3 < argc) {
            given = {std::atof(argv[a + 1]), std::atof(argv[a + 2]), std::atof(argv[a + 3])};
            a += 3;
        } else if (std::strcmp(argv[a], "--fast-only") == 0) {
            fastOnly = true;
        } else {
            runs = std::max(1, std::atoi(argv[a]));
        }
    }

    if (fastOnly) {
        for (std::size_t c = 0; c < benchCases().size(); ++c)
            std::printf("%s%.1f", c == 0 ? "" : " ",
                        medianMicroseconds(benchCases()[c], true, std::max(runs, QuickRuns), glyphs));
        std::printf("\n");
        return 0;
    }

    std::printf("%zu glyphs of 32x32 with about a quarter ink; network taught %d passes first; median of %d runs "
                "(fast path and numpy: %d%s)\n",
                glyphs.size(), WarmUpPasses, runs, std::max(runs, QuickRuns),
                given.empty() ? "" : ", the median of rounds timed by turns");
    std::printf("fast path instruction set: %s\n", fastkernels::IsaName(fastkernels::ActiveIsa()));
    std::printf("%-26s %14s %14s %14s\n", "us/op", "reference", "fast path", "numpy");
    std::vector<std::string> ratios;
    for (std::size_t c = 0; c < benchCases().size(); ++c) {
        const BenchCase &bench = benchCases()[c];
        const double reference = medianMicroseconds(bench, false, runs, glyphs);
        const double fast = c < given.size() && given[c] > 0
                                ? given[c]
                                : medianMicroseconds(bench, true, std::max(runs, QuickRuns), glyphs);
        char numpyText[32] = "-";
        const bool withNumpy = c < numpy.size();
        if (withNumpy)
            std::snprintf(numpyText, sizeof numpyText, "%.1f", numpy[c]);
        std::printf("%-26s %14.1f %14.1f %14s\n", bench.name, reference, fast, numpyText);
        char line[160];
        int length = std::snprintf(line, sizeof line, "%s: %.0fx faster than reference", bench.shortName,
                                   reference / fast);
        if (withNumpy)
            std::snprintf(line + length, sizeof line - length, ", %.1fx faster than numpy", numpy[c] / fast);
        ratios.push_back(line);
    }
    for (const std::string &line : ratios)
        std::printf("%s\n", line.c_str());
    return 0;
}
