// Measures, for each learning rate of the whole-glyph network, how well it
// reads fonts it was not taught and how saturated its outputs are: the
// ground for choosing TWholeNet::DefaultRate.
//
//   velmikocr-rate-experiment IMAGES [PASSES] RATE...
//
// For each rate (1/8, 0.125, ...): a cross-validation of five folds of the
// fonts of IMAGES/*.bmp (sample names "letter_font.bmp"), fonts sorted by
// name and dealt out in turn, each fold read by a network taught the other
// four by the window's teaching loop; then a network taught every sample,
// and the median over those samples of its greatest output (the winner) and
// of the second greatest (the runner-up). IMAGES/проверка is not looked at.
#include "network/WholeNetwork.h"
#include "teaching/Evaluation.h"
#include "teaching/RunSettings.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int Folds = 5;

void teach(TWholeNetwork &network, const QString &folder, int passes)
{
    network.Create();
    TSampleSource source({folder}, TSampleNames::Letters, true);
    TTeachingObserver quiet;
    std::atomic<bool> stop = false;
    TeachSamples(source, passes, [&network]() -> TLetterNetwork & { return network; }, quiet, stop);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IMAGES [PASSES] RATE...\n", argv[0]);
        return 2;
    }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    int first = 2, passes = 20;
    if (!QString::fromLatin1(argv[2]).contains(u'/') && !QString::fromLatin1(argv[2]).contains(u'.')) {
        passes = std::atoi(argv[2]);
        first = 3;
    }
    const QStringList names = images.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    std::map<QString, int> foldOf;
    for (const QString &name : names)
        foldOf.emplace(name.mid(2, name.size() - 6), 0);
    int dealt = 0;
    for (auto &[font, fold] : foldOf)
        fold = dealt++ % Folds;
    QTemporaryDir scratch;
    for (int f = 0; f < Folds; ++f)
        for (const char *part : {"teach", "test"})
            QDir(scratch.path()).mkpath(QStringLiteral("%1-%2").arg(f).arg(QLatin1String(part)));
    for (const QString &name : names)
        for (int f = 0; f < Folds; ++f) {
            const bool held = foldOf[name.mid(2, name.size() - 6)] == f;
            QFile::link(images.absoluteFilePath(name),
                        QStringLiteral("%1/%2-%3/%4").arg(scratch.path()).arg(f).arg(held ? "test" : "teach", name));
        }
    std::printf("%d fonts, %lld samples, %d folds, %d passes\n", int(foldOf.size()), qlonglong(names.size()), Folds,
                passes);
    std::printf("rate      held-out fonts          median winner   median runner-up\n");
    for (int a = first; a < argc; ++a) {
        double rate = 0;
        if (!ParseRate(QString::fromLatin1(argv[a]), rate) || !TWholeNetwork::RateAllowed(rate)) {
            std::fprintf(stderr, "not a rate: %s\n", argv[a]);
            return 2;
        }
        TWholeNetwork network;
        network.SetRate(rate);
        int right = 0, total = 0;
        for (int f = 0; f < Folds; ++f) {
            teach(network, QStringLiteral("%1/%2-teach/").arg(scratch.path()).arg(f), passes);
            const TEvaluation e = EvaluateFolder(network, QStringLiteral("%1/%2-test").arg(scratch.path()).arg(f));
            right += e.right;
            total += e.Total();
        }
        teach(network, images.absolutePath() + u'/', passes);
        std::vector<double> winners, runnersUp;
        for (const TLabelledGlyph &sample : LoadTestSamples(images.absolutePath())) {
            if (sample.path.contains(QStringLiteral("/проверка/")))
                continue;
            network.Recognize(sample.glyph);
            std::vector<double> outputs = network.State().letterOutputs;
            std::sort(outputs.rbegin(), outputs.rend());
            winners.push_back(outputs[0]);
            runnersUp.push_back(outputs[1]);
        }
        std::printf("%-8s  %5.1f %% (%4d/%4d)   %-14.4g  %.4g\n", qPrintable(RateText(rate)), 100.0 * right / total,
                    right, total, median(winners), median(runnersUp));
        std::fflush(stdout);
    }
    return 0;
}
