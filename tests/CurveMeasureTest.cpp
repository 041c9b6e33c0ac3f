#include "FileTestSupport.h"
#include "lessons/CurveMeasure.h"

#include "network/WholeNetwork.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A run followed as the command line follows one.
class Following : public TTeachingObserver {
public:
    Following(TCurveMeasure &measure, TLetterNetwork &network, const QStringList &folders)
        : measure_(measure), network_(network), folders_(folders)
    {
    }
    void PassStarted(int pass, int) override { measure_.PassStarted(network_, pass, folders_); }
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

} // namespace
