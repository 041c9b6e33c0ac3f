/*
 * Drives the main window's two menu items for class sample files from the action to the status
 * line, with the dialogs answered by code. The fixture points the session at temporary folders,
 * replaces the network question with a counted yes, and gives a file dialog a runner that picks a
 * path. A test then triggers an action and reads the folders' contents, the status text and the
 * gathered errors.
 */
#include "ClassFileCommands.h"
#include "FileTestSupport.h"
#include "MainFormFixture.h"

#include "platform/BmpCodec.h"
#include "teaching/ClassFile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <map>

namespace {

// The bar's position x serves as the sample's identity: equal x gives equal bytes, so a test can
// tell which sample ended up under which name.
QByteArray sampleBytes(int x)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(x, 4, x + 3, 28, clBlack);
    const std::vector<std::uint8_t> bmp = EncodeBmp24(glyph);
    return QByteArray(reinterpret_cast<const char *>(bmp.data()), qsizetype(bmp.size()));
}

std::map<QString, QByteArray> filesOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files[name] = readAll(QDir(folder).filePath(name));
    return files;
}

// The two items of "Файл" on the real window, over folders of the test's
// own: the class's samples in own/ on one machine, in other/ on the next.
class ClassFileCommandsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the lines below work on form. The folders must be swapped
        // before an item is triggered, or the commands would work on the session's usual ones.
        MainFormTest::SetUp();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(root.filePath("own")));
        ASSERT_TRUE(QDir().mkpath(root.filePath("other")));
        form->Session().SampleFolder = root.filePath("own");
        form->Session().Locations = TLocations(root.filePath("app"), root.filePath("data"));
        commands = form->findChild<TClassFileCommands *>("ClassFileCommands");
        ASSERT_NE(commands, nullptr);
        commands->AskIncludeNetwork = [this]() -> std::optional<bool> {
            ++networkQuestions;
            return true;
        };
    }

    static void choose(TFileDialog &dialog, const QString &path)
    {
        // The path is captured by value because the runner is called later, when the menu item is
        // triggered. Returning true stands for the user accepting the dialog.
        dialog.setRunner([path](QFileDialog &shown) {
            shown.selectFile(path);
            return true;
        });
    }

    QString status() const { return form->StatusText()->text(); }

    QTemporaryDir root;
    TClassFileCommands *commands = nullptr;
    int networkQuestions = 0;
};

// Saved on one machine with the network, added on another whose folder
// has a sample of the same name: every sample arrives, none is replaced,
// the network lands in the network folder, and the status line says so.
TEST_F(ClassFileCommandsTest, SavesAndAddsAClassFile)
{
    const QList<QAction *> items = control<QMenu>("A1")->actions();
    const qsizetype save = items.indexOf(commands->SaveItem), add = items.indexOf(commands->AddItem);
    ASSERT_GE(save, 0);
    // A missing second item would give -1, which cannot equal save + 1 once save is known to be at
    // least 0.
    EXPECT_EQ(add, save + 1);
    EXPECT_EQ(commands->SaveItem->text(), "Сохранить образцы класса…");
    EXPECT_EQ(commands->AddItem->text(), "Добавить образцы класса…");

    writeBytes(root.filePath("own/Ж_Маша_1.bmp"), sampleBytes(2));
    writeBytes(root.filePath("own/Ш_Петя_1.bmp"), sampleBytes(8));
    writeBytes(root.filePath("own/заметки.txt"), "not a sample");
    form->Session().CreateNetwork();
    // Chosen without an extension: the file is expected as 5А.vclass.
    choose(commands->SaveDialog, root.filePath("5А"));
    commands->SaveItem->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(networkQuestions, 1);
    const QString file = root.filePath("5А.vclass");
    EXPECT_EQ(status(), "Образцы класса сохранены: 2 образца в «" + file
                            + "», с сетью (без зерна); не вошли: заметки.txt");

    form->Session().SampleFolder = root.filePath("other");
    // The name is taken here by other bytes (20 against 2), so the incoming sample has to move to
    // the first free number, 2, and this one must stay.
    writeBytes(root.filePath("other/Ж_Маша_1.bmp"), sampleBytes(20));
    choose(commands->OpenDialog, file);
    commands->AddItem->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QString net = form->Session().Locations.NetFolder() + "5А.net";
    EXPECT_EQ(status(), "Добавлено образцов класса: 2 (1 под новыми именами); сеть: «5А.net» (без зерна)");
    const auto other = filesOf(root.filePath("other"));
    ASSERT_EQ(other.size(), 3u);
    EXPECT_EQ(other.at("Ж_Маша_1.bmp"), sampleBytes(20));
    EXPECT_EQ(other.at("Ж_Маша_2.bmp"), sampleBytes(2));
    EXPECT_EQ(other.at("Ш_Петя_1.bmp"), sampleBytes(8));
    EXPECT_EQ(readAll(net).size(), 8192);
}

// A damaged or foreign file is refused with its reason, and neither the
// folder nor the status line changes.
TEST_F(ClassFileCommandsTest, RefusedFileLeavesTheFolderAsItWas)
{
    writeBytes(root.filePath("own/Ж_Маша_1.bmp"), sampleBytes(2));
    TClassFileContent content;
    content.samples = {{"Ш_Петя_1.bmp", sampleBytes(8)}, {"Щ.bmp", sampleBytes(9)}};
    QByteArray damaged = EncodeClassFile(content);
    // The last 32 bytes are the SHA-256 sum, so this is 8 bytes before it, inside the stored data.
    // One flipped bit there leaves the lengths valid and only the sum wrong.
    damaged[damaged.size() - 40] = char(damaged[damaged.size() - 40] ^ 1);
    writeBytes(root.filePath("damaged.vclass"), damaged);
    writeBytes(root.filePath("foreign.vclass"), sampleBytes(1));
    const auto before = filesOf(root.filePath("own"));
    const QString statusBefore = status();
    for (const char *name : {"damaged.vclass", "foreign.vclass"}) {
        choose(commands->OpenDialog, root.filePath(name));
        commands->AddItem->trigger();
    }
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Файл образцов класса не принят: файл повреждён")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith("Файл образцов класса не принят: это не файл образцов класса")) << errors[1].toStdString();
    EXPECT_EQ(filesOf(root.filePath("own")), before);
    EXPECT_EQ(status(), statusBefore);
    // SetUp only names this folder, so its absence shows that a refused file did not even get it
    // created.
    EXPECT_FALSE(QDir(form->Session().Locations.NetFolder()).exists());

    // Nothing to pack is said before any dialog opens.
    form->Session().SampleFolder = root.filePath("other");
    commands->SaveDialog.setRunner([](QFileDialog &) -> bool { ADD_FAILURE() << "dialog shown"; return false; });
    commands->SaveItem->trigger();
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[2].startsWith("Своих образцов класса нет")) << errors[2].toStdString();
}

} // namespace
