// The search for the fewest pixels that change an answer, on a taught
// whole-glyph or pixel network: the time one reading takes, and what the
// search finds within its limits for each picture.
//
//   velmikocr-fewest-bench NET.net LETTER PICTURE...
//
// For each picture (a 32×32 BMP) prints the answer, the set found for LETTER,
// whether it is proved the least, the readings made and the time. The goal:
// a Ш turned into Щ within the window's limits in a few seconds.
#include "lessons/FewestFlips.h"
#include "letters/Alphabet.h"
#include "network/MakeNetwork.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: velmikocr-fewest-bench NET.net LETTER PICTURE...\n");
        return 2;
    }
    try {
        std::unique_ptr<TLetterNetwork> network;
        LoadNetworkFile(args[1], [&](TNetKind kind) -> TLetterNetwork & { return *(network = MakeNetwork(kind)); });
        const int target = ClassOfText(args[2]);
        const TReaderMaker readers = ReadersOf(*network);
        {
            std::unique_ptr<TGlyphReader> reader = readers();
            const TBitmap glyph = BitmapFromQImage(QImage(args[3]));
            TFlipReading reading;
            const int count = 2000;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i)
                reader->Read(glyph, reading);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
            std::printf("one reading: %.1f µs on one thread\n", us);
        }
        for (int i = 3; i < args.size(); ++i) {
            const TBitmap glyph = BitmapFromQImage(QImage(args[i]));
            const auto start = std::chrono::steady_clock::now();
            const TFewestFlips flips = FindFewestFlips(glyph, target, readers, TFlipLimits());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s: %s -> %s: %s %zu pixels, least %s (none up to %d), %lld readings, %.2f s%s\n",
                        qPrintable(QFileInfo(args[i]).fileName()), qPrintable(LetterText(flips.answerBefore)),
                        qPrintable(args[2]), flips.found ? "found" : "none", flips.pixels.size(),
                        flips.Least() ? "yes" : "no", flips.noneUpTo, static_cast<long long>(flips.readings), seconds,
                        flips.outOfWork ? ", out of work" : "");
            for (int pixel : flips.pixels)
                std::printf("  (%d, %d) %s\n", pixel % glyph.Width(), pixel / glyph.Width(),
                            glyph.Pixel(pixel % glyph.Width(), pixel / glyph.Width()) == clWhite ? "ink" : "erase");
        }
    } catch (const Exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
