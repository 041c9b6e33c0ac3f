#include "app/Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A scratch prefix laid out as an install or a build folder would be:
// <root>/prefix/bin/, the shipped samples where the program looks for them,
// and the user's data folder at <root>/home/data/.
class LocationsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    QString path(const QString &relative) const { return root.path() + QLatin1Char('/') + relative; }
    void makeDir(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    QString shareDir() const
    {
        return QDir::cleanPath(path(QStringLiteral("prefix/bin/")) + QStringLiteral(VELMIK_SHARE_FROM_BIN))
               + QLatin1Char('/');
    }
    TLocations locations() const { return TLocations(path(QStringLiteral("prefix/bin")), path(QStringLiteral("home/data"))); }
    void install() const
    {
        makeDir(QStringLiteral("prefix/bin"));
        ASSERT_TRUE(QDir().mkpath(shareDir() + QStringLiteral("Images")));
    }

    QTemporaryDir root;
};
} // namespace

TEST_F(LocationsTest, BuildFolderKeepsEverythingBesideTheProgram)
{
    makeDir(QStringLiteral("prefix/bin/Images"));
    // An installed tree beside the build changes nothing: samples beside the
    // program win.
    ASSERT_TRUE(QDir().mkpath(shareDir() + QStringLiteral("Images")));
    const TLocations where = locations();
    const QString bin = path(QStringLiteral("prefix/bin/"));

    EXPECT_FALSE(where.Installed());
    EXPECT_EQ(where.AppDir(), bin);
    EXPECT_EQ(where.ShippedSampleFolder(), bin + QStringLiteral("Images/"));
    // The class's own samples lie beside the shipped ones, never among them,
    // and are taught after them.
    EXPECT_EQ(where.OwnSampleFolder(), bin + QStringLiteral("OwnImages/"));
    EXPECT_EQ(where.TaughtFolders(where.OwnSampleFolder()),
              (QStringList{bin + QStringLiteral("Images/"), bin + QStringLiteral("OwnImages/")}));
    // An own folder that is the shipped one, however written, is taught once.
    EXPECT_EQ(where.TaughtFolders(bin + QStringLiteral("Images")), QStringList{bin + QStringLiteral("Images/")});
    EXPECT_EQ(where.TaughtFolders(bin + QStringLiteral("./Images/")), QStringList{bin + QStringLiteral("Images/")});
    EXPECT_EQ(where.NetFolder(), bin + QStringLiteral("net/"));

    // The program never creates the folders beside its executable.
    EXPECT_FALSE(where.MakeUserFolder(where.NetFolder()));
    EXPECT_FALSE(QFileInfo::exists(bin + QStringLiteral("net")));
}

// The whole-glyph and deep networks also teach the handwriting folder, when
// there is one, before the class's own; the pixel network's run lists the
// shipped folder alone, as it always has.
TEST_F(LocationsTest, OnlyTheWholeGlyphAndDeepNetworksTeachTheHandwriting)
{
    makeDir(QStringLiteral("prefix/bin/Images"));
    const TLocations where = locations();
    const QString bin = path(QStringLiteral("prefix/bin/"));
    const QString own = where.OwnSampleFolder(), shipped = bin + QStringLiteral("Images/");
    EXPECT_EQ(where.TaughtFolders(own, TNetKind::Whole), (QStringList{shipped, own}));
    makeDir(QStringLiteral("prefix/bin/Images/рукопись"));
    EXPECT_EQ(where.TaughtFolders(own, TNetKind::Whole),
              (QStringList{shipped, shipped + QStringLiteral("рукопись/"), own}));
    EXPECT_EQ(where.TaughtFolders(own, TNetKind::Deep),
              (QStringList{shipped, shipped + QStringLiteral("рукопись/"), own}));
    EXPECT_EQ(where.TaughtFolders(own, TNetKind::Pixel), (QStringList{shipped, own}));
    EXPECT_EQ(where.TaughtFolders(shipped, TNetKind::Whole), (QStringList{shipped, shipped + QStringLiteral("рукопись/")}));
    EXPECT_TRUE(where.OwnFolderTaught(own));
    EXPECT_FALSE(where.OwnFolderTaught(bin + QStringLiteral("./Images")));
}

TEST_F(LocationsTest, NoSamplesAnywhereIsStillABuildFolder)
{
    makeDir(QStringLiteral("prefix/bin"));
    const TLocations where = locations();
    EXPECT_FALSE(where.Installed());
    EXPECT_EQ(where.NetFolder(), path(QStringLiteral("prefix/bin/net/")));
}

TEST_F(LocationsTest, InstalledReadsSharedSamplesAndKeepsTheUsersFilesInTheirDataFolder)
{
    install();
    const TLocations where = locations();
    const QString data = path(QStringLiteral("home/data/"));

    EXPECT_TRUE(where.Installed());
    EXPECT_EQ(where.ShippedSampleFolder(), shareDir() + QStringLiteral("Images/"));
    EXPECT_EQ(where.OwnSampleFolder(), data + QStringLiteral("Images/"));
    EXPECT_EQ(where.TaughtFolders(where.OwnSampleFolder()),
              (QStringList{shareDir() + QStringLiteral("Images/"), data + QStringLiteral("Images/")}));
    EXPECT_EQ(where.NetFolder(), data + QStringLiteral("net/"));
    EXPECT_TRUE(where.ShippedSampleFolder().startsWith(path(QStringLiteral("prefix/share/"))))
        << "the shipped samples lie under the same prefix as the program";
}

TEST_F(LocationsTest, InstalledCreatesOnlyFoldersInTheUsersDataFolder)
{
    install();
    const TLocations where = locations();

    // The first save makes the data folder and its net/ at once.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("home/data"))));
    EXPECT_TRUE(where.MakeUserFolder(where.NetFolder()));
    EXPECT_TRUE(QFileInfo(where.NetFolder()).isDir());
    EXPECT_TRUE(where.MakeUserFolder(where.NetFolder())) << "an existing folder is fine";

    // Nothing outside it: not beside the program, not a path that climbs out.
    EXPECT_FALSE(where.MakeUserFolder(path(QStringLiteral("prefix/bin/net/"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prefix/bin/net"))));
    EXPECT_FALSE(where.MakeUserFolder(path(QStringLiteral("home/data/../elsewhere/"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("home/elsewhere"))));
    EXPECT_FALSE(where.MakeUserFolder(path(QStringLiteral("home/data-other/"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("home/data-other"))));
}

TEST(LocationsCurrent, TheRunningProgramsFolderAndADataFolderOfItsOwn)
{
    const TLocations where = TLocations::Current();
    EXPECT_EQ(where.AppDir(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // The test program has no samples beside it, and none under share/.
    EXPECT_FALSE(where.Installed());
    EXPECT_EQ(where.NetFolder(), where.AppDir() + QStringLiteral("net/"));
}
