#include "cli/Cli.h"
#include "session/LessonSession.h"
#include "teaching/Evaluation.h"

#include "FileTestSupport.h"
#include "PupilSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliResult {
    int code;
    QString out;
    QString err;
};

// The command line's runs, each through a lesson the test holds: what they
// leave in it is what the window would see of the same run.
class CliSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkdir("samples");
        QDir(dir.path()).mkdir("test");
        writeGlyph(path("samples/Г_bar.bmp"), 14, 2, 17, 29);
        writeGlyph(path("samples/Д_slab.bmp"), 2, 12, 29, 19);
        writeGlyph(path("test/Г_bar2.bmp"), 14, 2, 17, 29);
        writeGlyph(path("test/Д_wrong.bmp"), 14, 2, 17, 29);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    CliResult cli(QStringList args)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        args.prepend(QStringLiteral("velmikocr-cli"));
        const int code = RunCli(args, outStream, errStream, false, &session);
        return {code, out, err};
    }

    QTemporaryDir dir;
    TLessonSession session{TLocations(dir.filePath("app"), dir.filePath("data"))};
};

// teach is one run of the lesson: its kind and settings chosen, the passes
// counted in its record, the file it saved to written by the lesson's own
// save, and the status saying so last.
TEST_F(CliSessionTest, TeachIsARunOfTheLessonSavedByIt)
{
    const struct {
        const char *kind;
        TNetKind expected;
        QStringList extra;
        double rate;
    } rows[] = {
        {"pixel", TNetKind::Pixel, {}, TWholeNet::DefaultRate},
        {"whole", TNetKind::Whole, {"--rate", "1/4", "--variations", "0"}, 0.25},
        {"deep", TNetKind::Deep, {"--variations", "0"}, TWholeNet::DefaultRate},
    };
    for (const auto &row : rows) {
        QSignalSpy status(&session, &TLessonSession::statusChanged);
        const QString net = path("lesson");
        const CliResult result = cli(QStringList{"teach", "--kind", row.kind, "--passes", "3", "--seed", "7",
                                                 "--samples", path("samples"), "--out", net}
                                     + row.extra);
        ASSERT_EQ(result.code, ExitOk) << row.kind << result.err.toStdString();
        EXPECT_EQ(session.Kind(), row.expected) << row.kind;
        EXPECT_EQ(session.RunSettings().seed, 7u) << row.kind;
        EXPECT_EQ(session.RunSettings().rate, row.rate) << row.kind;
        EXPECT_EQ(session.Record().Passes(), 3) << row.kind;
        EXPECT_EQ(session.Record().File(), net) << row.kind << ": saved as given, no \".net\" added";
        EXPECT_FALSE(session.NetworkUnsaved()) << row.kind;
        ASSERT_GE(status.count(), 2) << row.kind;
        EXPECT_TRUE(status.at(status.count() - 2).at(0).toString().startsWith("Обучение завершено")) << row.kind;
        EXPECT_EQ(status.last().at(0).toString(), NetSavedText(row.expected, net)) << row.kind;
        // The file holds the lesson's network.
        session.SaveNetworkTo(path("again.net"));
        EXPECT_EQ(readAll(path("again.net")), readAll(net)) << row.kind;
    }
}

// evaluate teaches the lesson's network, which it leaves unsaved, and prints
// what that network reads; recognise loads the file into the lesson and
// reads with it.
TEST_F(CliSessionTest, EvaluateAndRecogniseUseTheLessonsNetwork)
{
    const CliResult evaluated = cli({"evaluate", "--kind", "whole", "--passes", "20", "--variations", "0",
                                     "--samples", path("samples"), path("test")});
    ASSERT_EQ(evaluated.code, ExitOk) << evaluated.err.toStdString();
    EXPECT_EQ(session.Kind(), TNetKind::Whole);
    EXPECT_EQ(session.Record().Passes(), 20);
    EXPECT_TRUE(session.NetworkUnsaved());
    EXPECT_TRUE(session.Record().File().isEmpty());
    const TEvaluation read = EvaluateFolder(session.Network(), path("test"));
    EXPECT_EQ(read.right, 1);
    EXPECT_TRUE(evaluated.out.startsWith(QStringLiteral("accuracy: 50.0% %1 (1/2)\n").arg(path("test"))))
        << evaluated.out.toStdString();

    const QString net = path("whole.net");
    session.SaveNetworkTo(net);
    session.SelectKind(TNetKind::Pixel);
    const CliResult recognised = cli({"recognise", "--net", net, path("test/Г_bar2.bmp")});
    ASSERT_EQ(recognised.code, ExitOk) << recognised.err.toStdString();
    EXPECT_EQ(session.Kind(), TNetKind::Whole);
    EXPECT_EQ(session.Record().File(), net);
    EXPECT_EQ(session.Answer(), "Г");
    EXPECT_EQ(recognised.out, path("test/Г_bar2.bmp") + "\tГ\n");
}

// A run that fails ends in the lesson as in the window, no pass counted and
// no file written, while the command line words the failure in English.
TEST_F(CliSessionTest, AFailedRunEndsInTheLessonAndIsWordedInEnglish)
{
    QDir(dir.path()).mkdir("junk");
    writeBytes(path("junk/notes.txt"), "x");
    QDir(dir.path()).mkdir("broken");
    writeGlyph(path("broken/Г_bar.bmp"), 14, 2, 17, 29);
    writeBytes(path("broken/Я_bad.bmp"), "BM not really");
    const QString junkLine = "velmikocr-cli: " + path("junk")
                             + ": 1 file left out (1 without \"bmp\" in the name; --verbose lists them)\n";
    const QString noSamples = "velmikocr-cli: " + path("junk")
                              + ": no samples (files whose names begin with one of the 33 letters and contain \"bmp\")\n";
    const QString cutShort = "velmikocr-cli: " + path("broken/Я_bad.bmp") + ": the picture is cut short\n";
    const struct {
        const char *kind;
        const char *folder;
        QString err;
        int passes;
    } rows[] = {
        // The pixel network's classic run counts a pass of no sample; the
        // command line refuses the run once that pass is over.
        {"pixel", "junk", junkLine + noSamples, 1},
        {"whole", "junk", junkLine + noSamples, 0},
        {"deep", "junk", junkLine + noSamples, 0},
        {"pixel", "broken", cutShort, 0},
        {"whole", "broken", cutShort, 0},
        {"deep", "broken", cutShort, 0},
    };
    for (const auto &row : rows) {
        const CliResult result = cli({"teach", "--kind", row.kind, "--passes", "2", "--samples", path(row.folder),
                                      "--out", path("x.net")});
        const std::string name = std::string(row.kind) + " " + row.folder;
        EXPECT_EQ(result.code, ExitFailure) << name;
        EXPECT_EQ(result.err.toStdString(), row.err.toStdString()) << name;
        EXPECT_FALSE(session.Teaching()) << name;
        EXPECT_EQ(session.Record().Passes(), row.passes) << name;
        EXPECT_FALSE(QFileInfo::exists(path("x.net"))) << name;
    }
}

// The check by pupil takes the lesson's kind and settings, and teaches
// copies: the network the lesson holds is not replaced.
TEST_F(CliSessionTest, TheCheckByPupilTakesTheLessonsKindAndSettings)
{
    const QString shipped = path("shipped"), own = path("own");
    ASSERT_TRUE(QDir().mkdir(shipped) && QDir().mkdir(own));
    ASSERT_TRUE(pupil_support::writeClass(shipped, own));
    QSignalSpy replaced(&session, &TLessonSession::networkReplaced);
    const CliResult result = cli({"evaluate", "--kind", "whole", "--passes", "2", "--seed", "3", "--samples",
                                  shipped, "--by-author", own});
    ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("pupils of %1: 4;").arg(own))) << result.out.toStdString();
    EXPECT_TRUE(result.out.section(u'\n', 0, 0).endsWith("whole, 2 passes, seed 3")) << result.out.toStdString();
    EXPECT_EQ(session.Kind(), TNetKind::Whole);
    EXPECT_EQ(session.RunSettings().seed, 3u);
    EXPECT_EQ(replaced.count(), 1) << "only the choice of the kind";
    EXPECT_FALSE(session.Network().Exists());
    EXPECT_EQ(session.Record().Passes(), 0);
}

} // namespace
