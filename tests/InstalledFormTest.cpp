/*
 * Checks where networks and samples are kept, once for an installed program and once for one run
 * from its build folder. The fixture builds a scratch prefix and points the form's session at it,
 * then the tests press the real buttons while a runner answers each file dialog in the user's
 * place.
 */
#include "MainFormFixture.h"

#include "app/Locations.h"
#include "platform/widgets/Application.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The window of a program installed into a scratch prefix: the shipped
// samples under <prefix>/share/velmikocr/Images/, the user's data folder at
// <root>/home/.local/share/velmikocr/, nothing of it made yet.
class InstalledFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(root.isValid());
        const QString bin = root.path() + "/prefix/bin/";
        // The Images folder is made before TLocations is built on the same prefix, and the
        // assertion below makes sure this layout counts as installed.
        ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral(VELMIK_SHARE_FROM_BIN) + "/Images"));
        form->Session().Locations = TLocations(bin, root.path() + "/home/.local/share/velmikocr");
        ASSERT_TRUE(form->Session().Locations.Installed());
        form->Session().SampleFolder = form->Session().Locations.OwnSampleFolder();
        // The tests need a network to save.
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    }
    QString data(const QString &relative) const { return root.path() + "/home/.local/share/velmikocr/" + relative; }

    // The next dialog records the folder it showed, then picks name in it.
    void answer(TFileDialog &dialog, const QString &name)
    {
        // The runner is called later, when a button opens the dialog, so name is captured by
        // value: the reference would be gone by then. Returning true accepts the dialog.
        dialog.setRunner([this, name](QFileDialog &shown) {
            shownFolders << shown.directory().absolutePath();
            shown.selectFile(shown.directory().absoluteFilePath(name));
            return true;
        });
    }

    QTemporaryDir root;
    QStringList shownFolders;
};

} // namespace

TEST_F(InstalledFormTest, NetworksAreSavedAndLoadedInTheUsersDataFolderMadeOnTheFirstSave)
{
    // A name typed without a dot gets ".net", though ".local" has one.
    answer(form->SaveDialog, "lesson");
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(form->SaveDialog.InitialDir, data("net/"));
    EXPECT_TRUE(QFileInfo(data("net/lesson.net")).isFile());

    answer(form->OpenDialog, "lesson.net");
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(form->OpenDialog.InitialDir, data("net/"));
    // Both dialogs opened in the same folder. Here it has no final slash, because absolutePath
    // leaves it out, while InitialDir keeps it.
    EXPECT_EQ(shownFolders, (QStringList{data("net"), data("net")}));
}

TEST_F(MainFormTest, FromABuildFolderSamplesAndNetworksStayBesideTheProgram)
{
    EXPECT_FALSE(form->Session().Locations.Installed());
    EXPECT_EQ(form->Session().SampleFolder, AppDir() + "OwnImages/");
    EXPECT_EQ(form->Session().TaughtFolders(), (QStringList{AppDir() + "Images/", AppDir() + "OwnImages/"}));
    // A folder left there earlier would make the last check fail whatever the program does.
    if (QFileInfo::exists(AppDir() + "net"))
        GTEST_SKIP() << "a net/ folder lies beside the tests already";
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    // Returning false cancels the dialog, so InitialDir is set but no file is written.
    form->SaveDialog.setRunner([](QFileDialog &) { return false; });
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    EXPECT_EQ(form->SaveDialog.InitialDir, AppDir() + "net/");
    EXPECT_FALSE(QFileInfo::exists(AppDir() + "net")) << "the program creates no folder beside itself";
}
