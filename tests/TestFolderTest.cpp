/*
 * Checks which folder DefaultTestFolder picks: each case lays out files in a temporary directory,
 * then compares the returned path with the one expected.
 */
#include "lessons/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DefaultCase {
    const char *name;
    QStringList files; // under the held-out folder
    QString chosen;    // relative to it; "-" for none
};

class DefaultTestFolderTest : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultTestFolderTest, HeldOutFolderOrItsFirstSubfolderWithSamples)
{
    QTemporaryDir root;
    const QString heldOut = root.filePath("проверка") + "/";
    for (const QString &file : GetParam().files) {
        // QFile creates no folders, so the path is made first; a case with no files leaves even
        // the held-out folder absent.
        QDir().mkpath(QFileInfo(heldOut + file).path());
        QFile made(heldOut + file);
        // Opening creates the file and nothing is written, so only names can mark samples.
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QString chosen = DefaultTestFolder(heldOut);
    EXPECT_EQ(chosen, GetParam().chosen == "-" ? QString() : heldOut + GetParam().chosen);
}

// In the third case "печать/" is expected although "штрих/" is created first, and "а/" is passed
// over because it holds only readme.txt.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultTestFolderTest,
    testing::Values(DefaultCase{"Missing", {}, "-"},
                    DefaultCase{"SamplesInIt", {"А_1.bmp", "печать/Б_1.bmp"}, ""},
                    DefaultCase{"FirstSubfolderWithSamples",
                                {"notes.txt", "а/readme.txt", "штрих/В_1.bmp", "печать/Б_1.bmp"}, "печать/"},
                    DefaultCase{"NoSamplesAnywhere", {"a.bmp", "печать/z.bmp"}, "-"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
