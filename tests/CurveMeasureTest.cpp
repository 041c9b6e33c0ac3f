#include "FileTestSupport.h"
#include "lessons/CurveMeasure.h"

#include "network/NetworkCopy.h"
#include "network/WholeNetwork.h"
#include "platform/Random.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace {

QString runName(int samples)
{
    return QString::number(samples) + " обр.";
}

// A run followed as the command line follows one.
class Following : public TTeachingObserver {
public:
    Following(TCurveMeasure &measure, TLetterNetwork &network, const QStringList &folders)
        : measure_(measure), network_(network), folders_(folders)
    {
    }
    void PassStarted(int pass, int) override { measure_.PassStarted(network_, pass, folders_, runName); }
    void SampleTaught(const TTeachingSample &sample, const TTaught &taught, int) override
    {
        measure_.SampleTaught(network_, taught, sample.letter);
    }
    void PassEnded(int) override { measure_.PassEnded(network_); }

private:
    TCurveMeasure &measure_;
    TLetterNetwork &network_;
    QStringList folders_;
};

// A run followed as the window follows one: the start is read apart, on a
// copy made before the first sample, and put into the curve after
// deliverAfter samples (after the run, for more than it teaches).
class FollowingApart : public TTeachingObserver {
public:
    FollowingApart(TCurveMeasure &measure, TLetterNetwork &network, const QStringList &folders, int deliverAfter)
        : measure_(measure), network_(network), folders_(folders), deliverAfter_(deliverAfter)
    {
    }
    void PassStarted(int pass, int) override
    {
        if (pass != 1) {
            measure_.PassStarted(network_, pass, folders_);
            return;
        }
        const std::unique_ptr<TLetterNetwork> copy = CopyOfNetwork(network_);
        const TStartRequest request = measure_.PassOneStarted(network_, folders_, runName);
        reading = TCurveMeasure::ReadStart(*copy, request);
    }
    void SampleTaught(const TTeachingSample &sample, const TTaught &taught, int) override
    {
        measure_.SampleTaught(network_, taught, sample.letter);
        if (++taught_ == deliverAfter_)
            Deliver();
    }
    void PassEnded(int) override { measure_.PassEnded(network_); }
    // Puts the reading into the curve unless it was put already.
    void Deliver()
    {
        if (!reading)
            return;
        partsBefore = int(measure_.Curve().InPassPoints().size());
        delivered = measure_.StartRead(*std::exchange(reading, std::nullopt));
    }

    std::optional<TStartReading> reading;
    bool delivered = false;
    // The tenths the curve had when the reading came.
    int partsBefore = 0;

private:
    TCurveMeasure &measure_;
    TLetterNetwork &network_;
    QStringList folders_;
    int deliverAfter_;
    int taught_ = 0;
};

class CurveMeasureTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"samples", "test", "broken"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        writeGlyph(path("samples/Г_bar.bmp"), 14, 2, 17, 29);
        writeGlyph(path("samples/Д_slab.bmp"), 2, 12, 29, 19);
        writeGlyph(path("test/Г_bar.bmp"), 13, 2, 16, 29);
        writeGlyph(path("broken/Г_bar.bmp"), 13, 2, 16, 29);
        QFile broken(path("broken/Д_broken.bmp"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("BM not really");
        network.SetVariations(0);
        network.Create();
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // A run of passes over folder followed by observer; what it raised, or empty.
    QString run(TTeachingObserver &observer, const QString &folder, int passes)
    {
        TSampleSource source({folder});
        std::atomic<bool> stop = false;
        try {
            TeachSamples(source, passes, [this]() -> TLetterNetwork & { return network; }, observer, stop);
        } catch (const Exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }
    void teach(TCurveMeasure &measure, int passes)
    {
        TSampleSource source({path("samples") + u'/'});
        Following following(measure, network, {path("samples") + u'/'});
        std::atomic<bool> stop = false;
        TeachSamples(source, passes, [this]() -> TLetterNetwork & { return network; }, following, stop);
    }

    QTemporaryDir dir;
    TWholeNetwork network;
};

// A test folder that fails is told once a run, the curve's note says so, and
// the run goes on with no test figures; the next run tries it again. The
// network is handed back after every reading, and only then.
TEST_F(CurveMeasureTest, AFailingTestFolderIsToldOnceARunAndLeavesTheColumnEmpty)
{
    int readings = 0;
    TCurveMeasure measure([&readings] { ++readings; });
    QStringList failed;
    measure.TestFailed = [&failed](const QString &folder, const std::exception &) { failed << folder; };
    measure.SetTestFolder(path("broken"));
    EXPECT_EQ(measure.TestFolder(), path("broken") + u'/');
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        readings = 0;
        teach(measure, 2);
        EXPECT_EQ(failed, QStringList(run, path("broken") + u'/'));
        EXPECT_TRUE(measure.Curve().Note().startsWith("Проверка на " + path("broken") + "/ не удалась: "))
            << measure.Curve().Note().toStdString();
        ASSERT_EQ(measure.Curve().Points().size(), 1 + 9 + 2);
        for (const TCurvePoint &point : measure.Curve().Points())
            EXPECT_FALSE(point.figures.testAccuracy) << point.at;
        // The taught samples and the test that failed, before the first pass.
        EXPECT_EQ(readings, 1);
    }

    measure.SetTestFolder(path("test"));
    readings = 0;
    teach(measure, 2);
    EXPECT_TRUE(measure.Curve().Note().isEmpty());
    for (const TCurvePoint &point : measure.Curve().Points())
        EXPECT_TRUE(point.figures.testAccuracy) << point.at;
    // Before teaching, at each of the two samples that end the first pass's
    // tenths (the first ends five, the second four), after each pass.
    EXPECT_EQ(readings, 1 + 2 + 2);
    EXPECT_EQ(failed.size(), 2);

    measure.Reset();
    EXPECT_TRUE(measure.Curve().IsEmpty());
    EXPECT_EQ(measure.TestFolder(), path("test") + u'/');
}

// The start read apart and put into the curve later, at a tenth of the
// first pass or after the run, gives the curve, its name and its note that
// the start read in place gives: a test folder that fails included, and
// taught samples that cannot be read, which leave the first pass without
// tenths however many it had meanwhile.
TEST_F(CurveMeasureTest, AStartReadApartGivesTheCurveReadInPlace)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("unreadable"));
    for (const char *name : {"А_a.bmp", "Б_b.bmp", "В_c.bmp", "Е_e.bmp", "Ж_f.bmp", "З_g.bmp"})
        writeGlyph(path("unreadable/") + QString::fromUtf8(name), 3, 3, 20, 20);
    ASSERT_TRUE(QFile::copy(path("broken/Д_broken.bmp"), path("unreadable/Я_broken.bmp")));
    const struct {
        const char *name;
        const char *taught;
        const char *test;
        int deliverAfter;
    } rows[] = {
        {"test folder, at the first sample", "samples", "test", 1},
        {"test folder, after the run", "samples", "test", 1000},
        {"failing test folder, mid-pass", "samples", "broken", 2},
        {"failing test folder, after the run", "samples", "broken", 1000},
        {"no test folder", "samples", "", 1},
        {"unreadable taught sample", "unreadable", "test", 1000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString taught = path(row.taught) + u'/';
        QStringList failed[2];
        QString raised[2];
        TLearningCurve curves[2];
        for (int apart = 0; apart < 2; ++apart) {
            TCurveMeasure measure;
            measure.TestFailed = [&failed, apart](const QString &folder, const std::exception &) { failed[apart] << folder; };
            measure.SetTestFolder(*row.test ? path(row.test) : QString());
            RandSeed(5);
            network.Create();
            if (apart) {
                FollowingApart following(measure, network, {taught}, row.deliverAfter);
                raised[apart] = run(following, taught, 2);
                following.Deliver();
                EXPECT_TRUE(following.delivered);
                // Asked again, or after another run began, it changes nothing.
                EXPECT_FALSE(measure.StartAwaited());
                if (QString(row.name) == "unreadable taught sample")
                    EXPECT_GT(following.partsBefore, 0) << "the run failed before its first tenth";
            } else {
                Following following(measure, network, {taught});
                raised[apart] = run(following, taught, 2);
            }
            curves[apart] = measure.Curve();
        }
        EXPECT_EQ(raised[1], raised[0]);
        EXPECT_EQ(failed[1], failed[0]);
        EXPECT_EQ(curves[1].Csv(), curves[0].Csv());
        EXPECT_EQ(curves[1].Name(), curves[0].Name());
        EXPECT_EQ(curves[1].Note(), curves[0].Note());
        EXPECT_FALSE(curves[0].Name().isEmpty());
    }
}

// A reading that comes after its run gave way to another, or after the
// network was replaced, is dropped.
TEST_F(CurveMeasureTest, AReadingOfAnotherRunIsDropped)
{
    const QStringList folders{path("samples") + u'/'};
    TCurveMeasure measure;
    const TStartRequest first = measure.PassOneStarted(network, folders);
    const TStartReading firstReading = TCurveMeasure::ReadStart(network, first);
    ASSERT_EQ(firstReading.samples, 2);
    const TStartRequest second = measure.PassOneStarted(network, folders);
    EXPECT_NE(second.runId, first.runId);
    EXPECT_FALSE(measure.StartRead(firstReading));
    EXPECT_FALSE(measure.Curve().Start());
    EXPECT_TRUE(measure.StartAwaited());
    EXPECT_TRUE(measure.StartRead(TCurveMeasure::ReadStart(network, second)));
    ASSERT_TRUE(measure.Curve().Start());
    EXPECT_EQ(measure.Curve().Start()->samples, 2);
    EXPECT_FALSE(measure.StartRead(TCurveMeasure::ReadStart(network, second)));

    const TStartRequest third = measure.PassOneStarted(network, folders);
    measure.Reset();
    EXPECT_FALSE(measure.StartAwaited());
    EXPECT_FALSE(measure.StartRead(TCurveMeasure::ReadStart(network, third)));
    EXPECT_TRUE(measure.Curve().IsEmpty());
}

} // namespace
