#include "cli/Cli.h"
#include "network/PixelNetFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliResult {
    int code;
    QString out;
    QString err;
};

CliResult cli(QStringList args)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    args.prepend(QStringLiteral("velmikocr-cli"));
    const int code = RunCli(args, outStream, errStream, false);
    return {code, out, err};
}

// A 32×32 black-on-white 24-bit BMP with a filled box, through Qt's writer.
void writeGlyph(const QString &path, int left, int top, int right, int bottom)
{
    QImage image(32, 32, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(image.save(path, "BMP"));
}

// Two letters that a whole-glyph network soon tells apart: a bar and a slab.
class CliTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkdir("samples");
        QDir(dir.path()).mkdir("test");
        writeGlyph(path("samples/Г_bar.bmp"), 14, 2, 17, 29);
        writeGlyph(path("samples/Д_slab.bmp"), 2, 12, 29, 19);
        // The test folder counts; what the network makes of new shapes is for
        // other tests.
        writeGlyph(path("test/Г_bar2.bmp"), 14, 2, 17, 29);
        writeGlyph(path("test/Д_slab2.bmp"), 2, 12, 29, 19);
        writeGlyph(path("test/Г_wrong.bmp"), 2, 12, 29, 19);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
};

TEST_F(CliTest, WrongUsageIsOneLineAndExitCodeTwo)
{
    const struct {
        const char *name;
        QStringList args;
        const char *message;
    } rows[] = {
        {"no command", {}, "no command: teach, recognise or evaluate"},
        {"unknown command", {"learn"}, "unknown command 'learn': teach, recognise or evaluate"},
        {"unknown option", {"teach", "--fast"}, "Unknown option 'fast'."},
        {"missing kind", {"teach", "--passes", "1"}, "teach needs --kind"},
        {"bad kind", {"evaluate", "--kind", "net"}, "--kind takes pixel or whole, not 'net'"},
        {"passes not a number", {"teach", "--kind", "whole", "--passes", "x"},
         "--passes takes a whole number from 1, not 'x'"},
        {"no passes", {"teach", "--kind", "whole", "--passes", "0"}, "--passes takes a whole number from 1, not '0'"},
        {"foreign option", {"recognise", "--net", "a.net", "--kind", "whole", "p.bmp"}, "recognise takes no --kind"},
        {"no pictures", {"recognise", "--net", "a.net"}, "recognise needs at least one picture"},
        {"no test folder", {"evaluate", "--kind", "whole", "--passes", "1", "--samples", "s"},
         "evaluate needs at least one test folder"},
        {"variations for pixels", {"teach", "--kind", "pixel", "--variations", "2"}, "--variations is for --kind whole"},
    };
    for (const auto &row : rows) {
        const CliResult result = cli(row.args);
        EXPECT_EQ(result.code, ExitUsage) << row.name;
        EXPECT_EQ(result.err, QStringLiteral("velmikocr-cli: %1 (see --help)\n").arg(QString::fromUtf8(row.message)))
            << row.name;
        EXPECT_TRUE(result.out.isEmpty()) << row.name;
    }
}

TEST_F(CliTest, HelpNamesTheCommands)
{
    const CliResult result = cli({"--help"});
    EXPECT_EQ(result.code, ExitOk);
    for (const char *text : {"teach --kind pixel|whole", "recognise --net FILE.net", "evaluate --kind"})
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(text))) << text;
}

TEST_F(CliTest, ErrorsAreTheWindowsMessagesWithExitCodeOne)
{
    QFile bad(path("broken.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM not really");
    bad.close();
    QFile shortNet(path("short.net"));
    ASSERT_TRUE(shortNet.open(QIODevice::WriteOnly));
    shortNet.write(QByteArray(100, '\0'));
    shortNet.close();

    const struct {
        const char *name;
        QStringList args;
        QString message;
    } rows[] = {
        {"missing network file", {"recognise", "--net", path("none.net"), path("test/Г_bar2.bmp")}, "File not found."},
        {"short network file", {"recognise", "--net", path("short.net"), path("test/Г_bar2.bmp")},
         "Read beyond end of file."},
        {"missing sample folder",
         {"teach", "--kind", "whole", "--passes", "1", "--samples", path("none"), "--out", path("x.net")},
         QStringLiteral("Нет папки образцов \"%1\".").arg(path("none"))},
        {"missing test folder",
         {"evaluate", "--kind", "whole", "--passes", "1", "--samples", path("samples"), path("none")},
         QStringLiteral("Нет папки для проверки \"%1\".").arg(path("none"))},
    };
    for (const auto &row : rows) {
        const CliResult result = cli(row.args);
        EXPECT_EQ(result.code, ExitFailure) << row.name;
        EXPECT_EQ(result.err, "velmikocr-cli: " + row.message + "\n") << row.name;
    }
    EXPECT_FALSE(QFile::exists(path("x.net")));
}

TEST_F(CliTest, TeachSavesANetworkThatRecogniseReads)
{
    const QString net = path("letters.net");
    const CliResult taught = cli({"teach", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples",
                                  path("samples"), "--out", net});
    ASSERT_EQ(taught.code, ExitOk) << taught.err.toStdString();
    ASSERT_TRUE(QFile::exists(net));

    const CliResult read = cli({"recognise", "--net", net, path("test/Г_bar2.bmp"), path("test/Д_slab2.bmp")});
    ASSERT_EQ(read.code, ExitOk) << read.err.toStdString();
    EXPECT_EQ(read.out, path("test/Г_bar2.bmp") + "\tГ\n" + path("test/Д_slab2.bmp") + "\tД\n");
}

TEST_F(CliTest, PixelNetworkFileIsTheClassic8192ByteFile)
{
    const QString net = path("pixels.net");
    ASSERT_EQ(cli({"teach", "--kind", "pixel", "--passes", "1", "--samples", path("samples"), "--out", net}).code,
              ExitOk);
    EXPECT_EQ(QFileInfo(net).size(), NetFileSize);
}

TEST_F(CliTest, EvaluateCountsAFolderOfFoldersAndEachOfThem)
{
    QDir(dir.path()).mkdir("held");
    QDir(dir.path()).rename("test", "held/print");
    QDir(dir.path()).mkdir("held/strokes");
    QFile::copy(path("samples/Г_bar.bmp"), path("held/strokes/Г_bar.bmp"));
    const CliResult result = cli({"evaluate", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples",
                                  path("samples"), path("held")});
    ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("accuracy: 75.0% %1 (3/4)\n"
                                         "accuracy: 66.7% %1/print (2/3)\n"
                                         "accuracy: 100.0% %1/strokes (1/1)\n"
                                         "  Г read as Д: 1\n")
                              .arg(path("held")));
}

TEST_F(CliTest, EvaluateCountsEveryTestFolderAndItsConfusions)
{
    const CliResult result = cli({"evaluate", "--kind", "whole", "--passes", "20", "--variations", "0", "--samples",
                                  path("samples"), path("test"), path("samples")});
    ASSERT_EQ(result.code, ExitOk) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("accuracy: 66.7% %1 (2/3)\n"
                                         "  Г read as Д: 1\n"
                                         "accuracy: 100.0% %2 (2/2)\n")
                              .arg(path("test"), path("samples")));
}

} // namespace
