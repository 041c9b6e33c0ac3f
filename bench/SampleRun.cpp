// The window's teaching run without the window: a new network of the pixel
// kind (or the whole-glyph kind) taught passes over a folder of samples by the
// same loop, each sample loaded through the run's picture cache and asked for
// its answer before it is taught, as the window does for its views. Prints the
// microseconds per sample of each pass, of the network's part alone and of the
// whole loop, so that a profiler can be pointed at the network's share.
// Usage: velmikocr-sample-run DIR [PASSES] [pixel|whole] [SEED]
// VELMIK_ISA=sse2|plain|avx2|avx512 runs the network on that instruction set.
#include "BenchIsa.h"
#include "network/SampleFolders.h"
#include "network/FastKernels.h"
#include "network/LetterNetwork.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Random.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [PASSES] [pixel|whole] [SEED]\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const int passes = argc > 2 ? std::atoi(argv[2]) : 20;
    const bool whole = argc > 3 && QString::fromLatin1(argv[3]) == QLatin1String("whole");
    RandSeed(argc > 4 ? std::uint32_t(std::strtoul(argv[4], nullptr, 10)) : 1);
    if (!ChooseIsa("velmikocr-sample-run"))
        return 2;
    std::printf("instruction set: %s\n", fastkernels::IsaName(fastkernels::ActiveIsa()));

    std::unique_ptr<TLetterNetwork> network;
    if (whole)
        network = std::make_unique<TWholeNetwork>();
    else
        network = std::make_unique<TPixelNetwork>();
    network->Create();

    // The network's share of each sample: the time from the sample shown to
    // the sample taught holds the network's teaching and nothing else.
    class Timing : public TTeachingObserver {
    public:
        void PassStarted(int, int) override
        {
            passStart = Clock::now();
            passTeaching = {};
            passSamples = samples;
        }
        void SampleShown(const TTeachingSample &) override { shown = Clock::now(); }
        void SampleTaught(const TTeachingSample &, const TTaught &, int) override
        {
            passTeaching += Clock::now() - shown;
            ++samples;
        }
        void PassEnded(int pass) override
        {
            const long n = samples - passSamples;
            std::printf("pass %d: %ld samples, network %.1f us/sample, loop %.1f us/sample\n", pass, n,
                        microseconds(passTeaching) / n, microseconds(Clock::now() - passStart) / n);
            teaching += passTeaching;
        }

        long samples = 0;
        Clock::duration teaching{};

    private:
        long passSamples = 0;
        Clock::duration passTeaching{};
        Clock::time_point passStart, shown;
    } timing;
    TSampleSource source(KindSampleFolders(network->Kind(), folder));
    std::atomic<bool> stop = false;
    const auto start = Clock::now();
    TeachSamples(source, passes, [&network]() -> TLetterNetwork & { return *network; }, timing, stop);
    const double total = microseconds(Clock::now() - start);
    std::printf("all: %ld samples, network %.1f us/sample, loop %.1f us/sample\n", timing.samples,
                microseconds(timing.teaching) / timing.samples, total / timing.samples);
    return 0;
}
