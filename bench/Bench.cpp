// Microseconds per operation of teaching one 32×32 sample and recognising one
// glyph, each the median of several runs over a fixed set of glyphs.
// Usage: velmikocr-bench [runs]
#include "BenchGlyphs.h"

#include "network/Network.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// One timed operation on glyph g of the set, whose letter is class g + 1.
struct BenchCase {
    const char *name;
    std::function<void(TNet &, const TBitmap &, const QString &letter)> op;
};

const std::vector<BenchCase> &benchCases()
{
    static const std::vector<BenchCase> cases = {
        {"teach one 32x32 sample", [](TNet &net, const TBitmap &glyph, const QString &letter) {
             TeachImage(net, glyph, letter);
         }},
        {"recognise one glyph", [](TNet &net, const TBitmap &glyph, const QString &) {
             RecognizeImage(net, glyph);
         }},
    };
    return cases;
}

// Median microseconds per operation over runs passes of the whole glyph set.
double medianMicroseconds(const BenchCase &bench, int runs, const std::vector<TBitmap> &glyphs)
{
    std::vector<QString> letters;
    for (int g = 0; g < int(glyphs.size()); ++g)
        letters.push_back(Cp1251ToString(ClassToLetter(g + 1)));

    // Every case starts from the same network, so cases can be compared.
    TNet net;
    RandSeed(1);
    CreateNet(net);
    std::vector<double> perOp;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t g = 0; g < glyphs.size(); ++g)
            bench.op(net, glyphs[g], letters[g]);
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        perOp.push_back(elapsed.count() / glyphs.size());
    }
    std::sort(perOp.begin(), perOp.end());
    return perOp[perOp.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::vector<TBitmap> glyphs = BenchGlyphs();
    std::printf("%zu glyphs of 32x32 with about a quarter ink; median of %d runs\n", glyphs.size(), runs);
    for (const BenchCase &bench : benchCases())
        std::printf("%-32s %10.1f us/op\n", bench.name, medianMicroseconds(bench, runs, glyphs));
    return 0;
}
