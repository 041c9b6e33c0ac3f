// A teaching run over many distinct samples, as a school's collection would
// give: the shipped samples of IMAGES and copies of them, each copy made
// different by one pixel, written into a temporary folder; then PASSES
// passes (2 unless given) of the command line's run over it, the network of
// KIND (whole unless given) created with the default seed.
// Prints the samples, the visits, the microseconds per visit of the whole
// run (its reading, readying and teaching), of each pass, and the peak
// resident memory of the process, at the end and after each pass:
//   KIND N samples, P passes: V visits, T us/visit (pass 1 A, ...), peak M MB (after pass 1 M1, ...)
// N = 1551 is the shipped samples alone, the figure the others are set
// against; run both on the same processors (taskset -c 0,1).
// Usage: velmikocr-scale-run IMAGES N [PASSES] [whole|pixel] [SAMPLES]
// With SAMPLES, the samples are written into that folder and left there,
// for the command line to teach the same.
#include "letters/Alphabet.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/BmpCodec.h"
#include "platform/Picture.h"
#include "platform/PictureLoader.h"
#include "platform/Random.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Copy c of a glyph: the glyph itself for 0, else the glyph with pixel c - 1
// of its middle rows turned the other way, so that no two copies are alike.
TBitmap copyOf(const TBitmap &glyph, int c)
{
    TBitmap copy = glyph;
    if (c > 0) {
        const int x = (c - 1) % copy.Width(), y = copy.Height() / 3 + (c - 1) / copy.Width();
        copy.SetPixel(x, y, copy.Pixel(x, y) == clBlack ? clWhite : clBlack);
    }
    return copy;
}

// Writes count samples made from the shipped ones of images into folder.
bool writeSamples(const QString &images, int count, const QString &folder)
{
    struct Shipped {
        QString name;
        TBitmap glyph;
    };
    std::vector<Shipped> shipped;
    const QStringList names = QDir(images).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        TPicture picture = LoadPictureFromFile(QFile::encodeName(QDir(images).filePath(name)).toStdString());
        if (picture.IsBitmap() && ClassOfText(name) != 0)
            shipped.push_back({name, picture.Canvas()});
    }
    if (shipped.empty())
        return false;
    for (int n = 0; n < count; ++n) {
        const Shipped &from = shipped[std::size_t(n) % shipped.size()];
        const int c = n / int(shipped.size());
        const std::vector<std::uint8_t> bytes = EncodeBmp24(copyOf(from.glyph, c));
        QFile file(QDir(folder).filePath(from.name.chopped(4) + QStringLiteral("_%1.bmp").arg(c)));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
            return false;
    }
    return true;
}

double peakMegabytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

class Timing : public TTeachingObserver {
public:
    bool ReadsAnswers() const override { return false; }
    void PassStarted(int, int) override { passStart = Clock::now(); }
    void SampleTaught(const TTeachingSample &, const TTaught &, int) override { ++visits; }
    void PassEnded(int) override
    {
        passes.push_back(microseconds(Clock::now() - passStart));
        peaks.push_back(peakMegabytes());
    }

    long visits = 0;
    std::vector<double> passes;
    std::vector<double> peaks;

private:
    Clock::time_point passStart;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IMAGES N [PASSES] [whole|pixel] [SAMPLES]\n", argv[0]);
        return 2;
    }
    const QString images = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    const int passes = argc > 3 ? std::atoi(argv[3]) : 2;
    const bool whole = argc <= 4 || QString::fromLatin1(argv[4]) != QLatin1String("pixel");
    if (count < 1 || passes < 1) {
        std::fprintf(stderr, "N and PASSES must be positive\n");
        return 2;
    }
    QTemporaryDir temporary;
    const QString folder = argc > 5 ? QString::fromLocal8Bit(argv[5]) : temporary.path();
    if ((argc <= 5 && !temporary.isValid()) || !QDir().mkpath(folder) || !writeSamples(images, count, folder)) {
        std::fprintf(stderr, "cannot write the samples from %s\n", argv[1]);
        return 1;
    }
    std::unique_ptr<TLetterNetwork> network;
    if (whole)
        network = std::make_unique<TWholeNetwork>();
    else
        network = std::make_unique<TPixelNetwork>();
    RandSeed(1);
    network->Create();

    Timing timing;
    TSampleSource source(QStringList{QDir(folder).absolutePath() + QLatin1Char('/')}, TSampleNames::Letters, true);
    std::atomic<bool> stop = false;
    const auto start = Clock::now();
    TeachSamples(source, passes, [&network]() -> TLetterNetwork & { return *network; }, timing, stop);
    const double total = microseconds(Clock::now() - start);

    const long perPass = timing.visits / passes;
    std::printf("%s %d samples, %d passes: %ld visits, %.2f us/visit (", whole ? "whole" : "pixel", count, passes,
                timing.visits, total / double(timing.visits));
    for (std::size_t p = 0; p < timing.passes.size(); ++p)
        std::printf("%spass %zu %.2f", p ? ", " : "", p + 1, timing.passes[p] / double(perPass));
    std::printf("), peak %.0f MB (", peakMegabytes());
    for (std::size_t p = 0; p < timing.peaks.size(); ++p)
        std::printf("%safter pass %zu %.0f", p ? ", " : "", p + 1, timing.peaks[p]);
    std::printf(")\n");
    return 0;
}
