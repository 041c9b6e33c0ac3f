// Measures how well the deep network reads font families it was not taught,
// for the settings given: the ground for choosing its inputs, variations,
// rate and momentum, beside the whole-glyph network on the same folds.
//
//   velmikocr-deep-experiment IMAGES [kind=deep|whole] [passes=20] [folds=4]
//       [inputs=box|prepared] [variations=8] [rate=0.01] [momentum=0.9] [seed=1]
//
// The fonts of IMAGES/*.bmp (sample names "letter_font.bmp") are grouped into
// families by the first word of their names (dejavu, pt, liberation, ...),
// the families sorted by name and dealt out in turn into the folds; each fold
// is read by a network taught the others by the window's teaching loop, the
// folds taught side by side on as many threads. IMAGES/проверка is not
// looked at.
#include "network/DeepNetwork.h"
#include "network/WholeNetwork.h"
#include "teaching/Evaluation.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Settings {
    QString kind = QStringLiteral("deep");
    int passes = 20, folds = 4, variations = TDeepNetwork::DefaultVariations;
    TDeepInputs inputs = TDeepNetwork::DefaultInputs;
    float rate = TDeepNet::DefaultRate, momentum = TDeepNet::DefaultMomentum;
    quint32 seed = 1;
};

bool read(Settings &s, const QString &argument)
{
    const QString key = argument.section(u'=', 0, 0), value = argument.section(u'=', 1);
    bool ok = true;
    if (key == u"kind" && (value == u"deep" || value == u"whole"))
        s.kind = value;
    else if (key == u"passes")
        s.passes = value.toInt(&ok);
    else if (key == u"folds")
        s.folds = value.toInt(&ok);
    else if (key == u"variations")
        s.variations = value.toInt(&ok);
    else if (key == u"inputs" && (value == u"box" || value == u"prepared"))
        s.inputs = value == u"box" ? TDeepInputs::Box : TDeepInputs::Prepared;
    else if (key == u"rate")
        s.rate = value.toFloat(&ok);
    else if (key == u"momentum")
        s.momentum = value.toFloat(&ok);
    else if (key == u"seed")
        s.seed = value.toUInt(&ok);
    else
        return false;
    return ok;
}

std::unique_ptr<TLetterNetwork> taught(const Settings &s, const QString &folder)
{
    std::unique_ptr<TLetterNetwork> network;
    if (s.kind == u"deep") {
        auto deep = std::make_unique<TDeepNetwork>();
        deep->SetInputs(s.inputs);
        deep->SetVariations(s.variations);
        // Not Create: the program's one generator is not for many threads.
        deep->Net().Create(s.seed);
        deep->Net().SetRate(s.rate);
        deep->Net().SetMomentum(s.momentum);
        network = std::move(deep);
    } else {
        auto whole = std::make_unique<TWholeNetwork>();
        whole->SetVariations(s.variations);
        whole->Create();
        network = std::move(whole);
    }
    TSampleSource source({folder}, TSampleNames::Letters, true);
    source.SetSeed(s.seed);
    TTeachingObserver quiet;
    std::atomic<bool> stop = false;
    TLetterNetwork &held = *network;
    // TeachSamples creates nothing: the network starts as made above.
    TeachSamples(source, s.passes, [&held]() -> TLetterNetwork & { return held; }, quiet, stop);
    return network;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s IMAGES [key=value...]\n", argv[0]);
        return 2;
    }
    Settings s;
    for (int a = 2; a < argc; ++a)
        if (!read(s, QString::fromLocal8Bit(argv[a]))) {
            std::fprintf(stderr, "not a setting: %s\n", argv[a]);
            return 2;
        }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    const QStringList names = images.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    std::map<QString, int> foldOfFamily;
    auto familyOf = [](const QString &name) { return name.mid(2, name.size() - 6).section(u'_', 0, 0); };
    for (const QString &name : names)
        foldOfFamily.emplace(familyOf(name), 0);
    int dealt = 0;
    for (auto &[family, fold] : foldOfFamily)
        fold = dealt++ % s.folds;
    QTemporaryDir scratch;
    for (int f = 0; f < s.folds; ++f)
        for (const char *part : {"teach", "test"})
            QDir(scratch.path()).mkpath(QStringLiteral("%1-%2").arg(f).arg(QLatin1String(part)));
    for (const QString &name : names)
        for (int f = 0; f < s.folds; ++f) {
            const bool held = foldOfFamily[familyOf(name)] == f;
            QFile::link(images.absoluteFilePath(name),
                        QStringLiteral("%1/%2-%3/%4").arg(scratch.path()).arg(f).arg(held ? "test" : "teach", name));
        }
    QElapsedTimer time;
    time.start();
    std::vector<TEvaluation> results(s.folds);
    std::vector<std::thread> threads;
    for (int f = 0; f < s.folds; ++f)
        threads.emplace_back([&, f] {
            const auto network = taught(s, QStringLiteral("%1/%2-teach/").arg(scratch.path()).arg(f));
            results[f] = EvaluateFolder(*network, QStringLiteral("%1/%2-test").arg(scratch.path()).arg(f));
        });
    for (std::thread &thread : threads)
        thread.join();
    int right = 0, total = 0;
    QStringList perFold;
    for (const TEvaluation &e : results) {
        right += e.right;
        total += e.Total();
        perFold << QStringLiteral("%1").arg(100.0 * e.Accuracy(), 0, 'f', 1);
    }
    std::printf("%s inputs=%s variations=%d rate=%g momentum=%g passes=%d seed=%u: held-out families %.1f %% "
                "(%d/%d; folds %s) in %.0f s\n",
                qPrintable(s.kind), s.inputs == TDeepInputs::Box ? "box" : "prepared", s.variations, s.rate,
                s.momentum, s.passes, s.seed, 100.0 * right / total, right, total, qPrintable(perFold.join(u' ')),
                time.elapsed() / 1000.0);
    return 0;
}
