// The window's teaching run without the window: a new network of the text's
// kind (or the whole-glyph kind) taught passes over a folder of samples by the
// same loop, each sample loaded through the run's picture cache and asked for
// its answer before it is taught, as the window does for its views. Prints the
// microseconds per sample of each pass, of the network's part alone and of the
// whole loop, so that a profiler can be pointed at the network's share.
// Usage: velmikocr-sample-run DIR [PASSES] [pixel|whole] [SEED]
// VELMIK_ISA=sse2|plain|avx2|avx512 runs the network on that instruction set.
#include "BenchIsa.h"
#include "network/FastKernels.h"
#include "network/LetterNetwork.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/PictureCache.h"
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

    TPictureCache pictures;
    TPicture glyph;
    QString answer;
    int stop = 0;
    TProgressRange progress(0, 100, 0);
    long samples = 0;
    Clock::duration teaching{}, passTeaching{};
    Clock::time_point passStart;

    TTeachingHost host;
    host.LoadSample = [&](const QString &path) { glyph = pictures.Load(path.toStdString()); };
    host.ShowBigImage = [] {};
    host.SetRightAnswer = [&](const QString &letter) { answer = letter; };
    host.TeachImage = [&] {
        TTaught taught;
        const auto start = Clock::now();
        network->Teach(glyph.Bitmap(), answer, &taught);
        passTeaching += Clock::now() - start;
        ++samples;
    };
    host.Progress = [&] { return progress; };
    host.SetProgress = [&](const TProgressRange &range) { progress = range; };
    host.ProcessMessages = [] {};
    host.StopTag = &stop;
    host.ShuffledVisits = [&] { return network->ShuffledVisits(); };
    long passSamples = 0;
    host.PassStarted = [&](int, int) {
        passStart = Clock::now();
        passTeaching = {};
        passSamples = samples;
    };
    host.PassEnded = [&](int pass) {
        const long n = samples - passSamples;
        std::printf("pass %d: %ld samples, network %.1f us/sample, loop %.1f us/sample\n", pass, n,
                    microseconds(passTeaching) / n, microseconds(Clock::now() - passStart) / n);
        teaching += passTeaching;
    };
    const auto start = Clock::now();
    RunSampleTeaching(host, folder, QString::number(passes));
    const double total = microseconds(Clock::now() - start);
    std::printf("all: %ld samples, network %.1f us/sample, loop %.1f us/sample\n", samples,
                microseconds(teaching) / samples, total / samples);
    return 0;
}
