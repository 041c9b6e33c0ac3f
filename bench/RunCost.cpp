// What a teaching run costs against the network's arithmetic alone: the
// command line's teach over a folder of samples, timed as it runs, and then
// the same samples taught again in the same order and versions straight to
// the network, every input ready beforehand, timed alone. Both must end on
// the same network file, byte for byte, or the figures compare different
// work.
// Prints, for the kind asked:
//   KIND run: N samples/s, arithmetic M samples/s, run/arithmetic R
// where a sample is one glyph taught once (each version of a whole-glyph
// sample counts), and R is the run's time over the arithmetic's.
// Usage: velmikocr-run-cost pixel|whole DIR [PASSES] [ROUNDS]
// Each of the ROUNDS (3 by default) times both, in turn; the figures are the
// fastest round's of each. VELMIK_ISA=sse2|avx2|avx512 picks the instruction
// set.
#include "BenchIsa.h"

#include "cli/Cli.h"
#include "glyph/Prepare.h"
#include "glyph/Variations.h"
#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "network/MakeNetwork.h"
#include "network/SampleFolders.h"
#include "network/PixelNetwork.h"
#include "network/WholeNet.h"
#include "network/WholeNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/Random.h"
#include "teaching/SampleTeaching.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The command line's default seed, which both sides use.
constexpr quint32 Seed = 1;

// One sample taught: which glyph, as which of its versions, as which letter.
struct Visit {
    int glyph;
    int version;
    int letterClass;
};

// The visits of a run over folder, in the order and versions its passes
// teach them, and the glyphs they teach.
struct Plan {
    std::vector<TBitmap> glyphs;
    std::vector<QString> letters;
    std::vector<Visit> visits;
};

Plan planRun(const QString &folder, int passes, const TLetterNetwork &network)
{
    Plan plan;
    QHash<QString, int> index;
    // A whole-glyph sample's next version goes by its seed, as the network
    // turns them.
    QHash<quint32, int> nextVersion;
    const int versions = network.ShuffledVisits();
    TSampleSource source(KindSampleFolders(network.Kind(), folder), TSampleNames::Letters, true);
    source.SetSeed(Seed);
    for (int pass = 1; pass <= passes; ++pass) {
        source.StartPass(pass, versions, network.Kind());
        for (TTeachingSample sample; source.Next(sample);) {
            const QString path = sample.Path();
            if (!index.contains(path)) {
                index.insert(path, int(plan.glyphs.size()));
                plan.glyphs.push_back(sample.picture->Canvas());
                plan.letters.push_back(sample.letter);
            }
            const int at = index.value(path);
            int version = 0;
            if (versions > 0) {
                int &next = nextVersion[GlyphSeed(plan.glyphs[at])];
                version = next;
                next = (next + 1) % versions;
            }
            plan.visits.push_back({at, version, ClassOfText(sample.letter)});
        }
    }
    return plan;
}

// Seconds the command line's teach takes over folder, into file.
double timeCli(const QString &kind, const QString &folder, int passes, const QString &file)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QElapsedTimer time;
    time.start();
    const int code = RunCli({QStringLiteral("velmikocr-cli"), QStringLiteral("teach"), QStringLiteral("--kind"), kind,
                             QStringLiteral("--passes"), QString::number(passes), QStringLiteral("--samples"), folder,
                             QStringLiteral("--seed"), QString::number(Seed), QStringLiteral("--out"), file},
                            out, err, false);
    const double seconds = time.nsecsElapsed() / 1e9;
    if (code != ExitOk) {
        err.flush();
        std::fprintf(stderr, "velmikocr-run-cost: the command line failed: %s\n", qPrintable(errText));
        std::exit(1);
    }
    return seconds;
}

// Seconds the whole-glyph network's arithmetic takes over plan; the network
// saved into file.
double timeWhole(const Plan &plan, const QString &file)
{
    std::vector<std::vector<TGlyphInputs>> inputs;
    for (const TBitmap &glyph : plan.glyphs) {
        std::vector<TGlyphInputs> versions;
        for (const TVariation &variation : MakeVariations(TWholeNetwork::DefaultVariations, GlyphSeed(glyph)))
            versions.push_back(PrepareGlyph(glyph, variation));
        versions.push_back(PrepareGlyph(glyph));
        inputs.push_back(std::move(versions));
    }
    TWholeNet net;
    net.Create();
    QElapsedTimer time;
    time.start();
    for (const Visit &visit : plan.visits) {
        net.Present(inputs[visit.glyph][visit.version]);
        net.Teach(visit.letterClass);
    }
    const double seconds = time.nsecsElapsed() / 1e9;
    SaveWholeNet(net, file);
    return seconds;
}

// The same for the pixel network, whose arithmetic takes the glyph itself.
double timePixel(const Plan &plan, const QString &file)
{
    RandSeed(Seed);
    TPixelNetwork network;
    network.Create();
    QElapsedTimer time;
    time.start();
    for (const Visit &visit : plan.visits)
        network.Teach(plan.glyphs[visit.glyph], plan.letters[visit.glyph]);
    const double seconds = time.nsecsElapsed() / 1e9;
    network.Save(file);
    return seconds;
}

QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != QLatin1String("pixel") && args[1] != QLatin1String("whole"))) {
        std::fprintf(stderr, "usage: velmikocr-run-cost pixel|whole DIR [PASSES] [ROUNDS]\n");
        return 2;
    }
    if (!ChooseIsa("velmikocr-run-cost"))
        return 2;
    const QString kind = args[1];
    const QString folder = QDir(args[2]).absolutePath() + QLatin1Char('/');
    const int passes = args.size() > 3 ? std::max(1, args[3].toInt()) : 20;
    const int rounds = args.size() > 4 ? std::max(1, args[4].toInt()) : 3;
    const bool whole = kind == QLatin1String("whole");
    std::unique_ptr<TLetterNetwork> network = MakeNetwork(whole ? TNetKind::Whole : TNetKind::Pixel);
    const Plan plan = planRun(folder, passes, *network);

    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("run.net")),
                  alone = scratch.filePath(QStringLiteral("alone.net"));
    double run = 1e300, arithmetic = 1e300;
    for (int round = 0; round < rounds; ++round) {
        run = std::min(run, timeCli(kind, folder, passes, file));
        arithmetic = std::min(arithmetic, whole ? timeWhole(plan, alone) : timePixel(plan, alone));
        if (contents(file).isEmpty() || contents(file) != contents(alone)) {
            std::fprintf(stderr, "velmikocr-run-cost: the arithmetic alone did not end on the run's weights\n");
            return 1;
        }
    }
    const double samples = double(plan.visits.size());
    std::printf("%s run: %.0f samples/s, arithmetic %.0f samples/s, run/arithmetic %.2f\n", qPrintable(kind),
                samples / run, samples / arithmetic, run / arithmetic);
    std::printf("  (%s: %.0f samples in %.2f s, the arithmetic alone %.2f s; fastest of %d rounds; %s)\n",
                qPrintable(kind), samples, run, arithmetic, rounds, fastkernels::IsaName(fastkernels::ActiveIsa()));
    return 0;
}
