// Microseconds per operation of teaching one 32×32 sample and recognising one
// glyph, each the median of several runs over a fixed set of glyphs, by the
// neuron-by-neuron reference and by the fast path side by side, and against
// the figures of the numpy yardstick when given; for the pixel network and
// for the whole-glyph network.
// Usage: velmikocr-bench [runs] [--numpy TEACH_US RECOGNISE_US WHOLE_TEACH_US WHOLE_RECOGNISE_US]
//                        [--fast TEACH_US RECOGNISE_US BOTH_US WHOLE_TEACH_US WHOLE_RECOGNISE_US]
//        velmikocr-bench [runs] --fast-only [--case SHORT_NAME]
//        velmikocr-bench --write-glyphs FILE --write-inputs FILE
//        velmikocr-bench --isas
// --fast-only prints the fast path's figures of every case on one line (of
// the one case named, with --case, as for a profiler);
// --fast takes such figures, measured between runs of the yardstick, instead
// of measuring the fast path again. --isas lists the instruction sets this
// processor has, lowest first. VELMIK_ISA=sse2|plain|avx2|avx512 in the
// environment runs the fast path on that set; one the processor lacks, or an
// unknown name, is refused with exit code 2.
#include "BenchGlyphs.h"
#include "BenchIsa.h"

#include "letters/Alphabet.h"
#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/PixelNet.h"
#include "network/WholeNet.h"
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

// The same for the whole-glyph network and its prepared inputs.
struct WholeCase {
    const char *name;
    const char *shortName;
    std::function<void(TWholeNet &, const TGlyphInputs &, int letterClass)> op;
};

const std::vector<WholeCase> &wholeCases()
{
    static const std::vector<WholeCase> cases = {
        {"whole: teach one sample", "whole teach",
         [](TWholeNet &net, const TGlyphInputs &inputs, int letterClass) {
             net.Present(inputs);
             net.Teach(letterClass);
         }},
        {"whole: recognise one", "whole recognise",
         [](TWholeNet &net, const TGlyphInputs &inputs, int) {
             net.Present(inputs);
             net.Winner();
         }},
    };
    return cases;
}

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
        letters.push_back(LetterText(g + 1));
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

// The same for the whole-glyph network over the prepared inputs.
double wholeMicroseconds(const WholeCase &bench, bool fast, int runs, const std::vector<TGlyphInputs> &set)
{
    TWholeNet net;
    RandSeed(1);
    net.Create();
    for (int pass = 0; pass < WarmUpPasses; ++pass)
        for (std::size_t g = 0; g < set.size(); ++g) {
            net.Present(set[g]);
            net.Teach(int(g) + 1);
        }

    FastNet::SetEnabled(fast);
    std::vector<double> perOp;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t g = 0; g < set.size(); ++g)
            bench.op(net, set[g], int(g) + 1);
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        perOp.push_back(elapsed.count() / set.size());
    }
    FastNet::SetEnabled(true);
    std::sort(perOp.begin(), perOp.end());
    return perOp[perOp.size() / 2];
}

// The prepared inputs for the numpy yardstick: one line of 1024 digits each,
// 0 for an input of 0.0 and d for 2^(1 - d).
int writeInputs(const char *path, const std::vector<TGlyphInputs> &set)
{
    std::FILE *file = std::fopen(path, "w");
    if (!file) {
        std::perror(path);
        return 1;
    }
    for (const TGlyphInputs &inputs : set) {
        for (double v : inputs)
            std::fputc(v == 0.0 ? '0' : char('1' - std::ilogb(v)), file);
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0 ? 0 : 1;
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
    if (!ChooseIsa("velmikocr-bench"))
        return 2;
    if (argc == 2 && std::strcmp(argv[1], "--isas") == 0) {
        for (const fastkernels::Isa isa : {fastkernels::Isa::Sse2, fastkernels::Isa::Avx2, fastkernels::Isa::Avx512})
            if (isa <= fastkernels::SupportedIsa())
                std::printf("%s\n", fastkernels::IsaName(isa));
        return 0;
    }
    const std::vector<TBitmap> glyphs = BenchGlyphs();
    const std::vector<TGlyphInputs> prepared = BenchPreparedInputs();
    int runs = 7;
    bool fastOnly = false;
    const char *onlyCase = nullptr;
    std::vector<double> numpy, given;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--write-glyphs") == 0 && a + 1 < argc) {
            if (writeGlyphs(argv[a + 1], glyphs) != 0)
                return 1;
            ++a;
            if (a + 2 < argc && std::strcmp(argv[a + 1], "--write-inputs") == 0)
                return writeInputs(argv[a + 2], prepared);
            return 0;
        }
        if (std::strcmp(argv[a], "--numpy") == 0 && a + 4 < argc) {
            for (int n = 1; n <= 4; ++n)
                numpy.push_back(std::atof(argv[a + n]));
            a += 4;
        } else if (std::strcmp(argv[a], "--fast") == 0 && a + 5 < argc) {
            for (int n = 1; n <= 5; ++n)
                given.push_back(std::atof(argv[a + n]));
            a += 5;
        } else if (std::strcmp(argv[a], "--fast-only") == 0) {
            fastOnly = true;
        } else if (std::strcmp(argv[a], "--case") == 0 && a + 1 < argc) {
            onlyCase = argv[++a];
        } else {
            runs = std::max(1, std::atoi(argv[a]));
        }
    }

    if (fastOnly) {
        const auto chosen = [&](const char *shortName) { return !onlyCase || std::strcmp(onlyCase, shortName) == 0; };
        const char *separator = "";
        for (const BenchCase &bench : benchCases())
            if (chosen(bench.shortName)) {
                std::printf("%s%.1f", separator, medianMicroseconds(bench, true, std::max(runs, QuickRuns), glyphs));
                separator = " ";
            }
        for (const WholeCase &bench : wholeCases())
            if (chosen(bench.shortName)) {
                std::printf("%s%.2f", separator, wholeMicroseconds(bench, true, std::max(runs, QuickRuns), prepared));
                separator = " ";
            }
        std::printf("\n");
        return 0;
    }

    std::printf("%zu glyphs of 32x32 with about a quarter ink (whole-glyph network: %zu prepared inputs, about 30%% "
                "not zero); network taught %d passes first; median of %d runs "
                "(fast path and numpy: %d%s)\n",
                glyphs.size(), prepared.size(), WarmUpPasses, runs, std::max(runs, QuickRuns),
                given.empty() ? "" : ", the median of rounds timed by turns");
    std::printf("fast path instruction set: %s\n", fastkernels::IsaName(fastkernels::ActiveIsa()));
    std::printf("%-26s %14s %14s %14s\n", "us/op", "reference", "fast path", "numpy");
    std::vector<std::string> ratios;
    // One line of the table and one of the ratios; numpyUs below 0 when not given.
    const auto report = [&](const char *name, const char *shortName, double reference, double fast, double numpyUs) {
        char numpyText[32] = "-";
        if (numpyUs >= 0)
            std::snprintf(numpyText, sizeof numpyText, "%.1f", numpyUs);
        std::printf("%-26s %14.1f %14.2f %14s\n", name, reference, fast, numpyText);
        char line[160];
        int length =
            std::snprintf(line, sizeof line, "%s [%s]: %.0fx faster than reference", shortName,
                          fastkernels::IsaName(fastkernels::ActiveIsa()), reference / fast);
        if (numpyUs >= 0)
            std::snprintf(line + length, sizeof line - length, ", %.1fx faster than numpy", numpyUs / fast);
        ratios.push_back(line);
    };
    for (std::size_t c = 0; c < benchCases().size(); ++c) {
        const BenchCase &bench = benchCases()[c];
        const double reference = medianMicroseconds(bench, false, runs, glyphs);
        const double fast = c < given.size() && given[c] > 0
                                ? given[c]
                                : medianMicroseconds(bench, true, std::max(runs, QuickRuns), glyphs);
        report(bench.name, bench.shortName, reference, fast, c < 2 && c < numpy.size() ? numpy[c] : -1.0);
    }
    for (std::size_t w = 0; w < wholeCases().size(); ++w) {
        const WholeCase &bench = wholeCases()[w];
        const std::size_t c = benchCases().size() + w;
        const double reference = wholeMicroseconds(bench, false, runs, prepared);
        const double fast = c < given.size() && given[c] > 0
                                ? given[c]
                                : wholeMicroseconds(bench, true, std::max(runs, QuickRuns), prepared);
        report(bench.name, bench.shortName, reference, fast, 2 + w < numpy.size() ? numpy[2 + w] : -1.0);
    }
    for (const std::string &line : ratios)
        std::printf("%s\n", line.c_str());
    return 0;
}
