/*
 * Drives the main window as a user would, through menu items, buttons and dialogs, and checks that
 * the menu, the controls and the size caption agree with the network kind the session holds. The
 * form tests switch kinds, create networks and restart the window to see what is remembered. The
 * file tests build on the same fixture and add a temporary folder. They save networks of both
 * kinds, then load them, or damaged files, with dialog runners standing in for the user. Messages
 * gather in errors, which a test must clear before it expects a clean run after a failure.
 */
#include "FileTestSupport.h"
#include "MainFormFixture.h"

#include "network/WholeNet.h"
#include "platform/Exception.h"

#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Object names, looked up as strings at run time, of the widgets that are usable only while a
// network exists.
const char *const NetworkControls[] = {"RecognizeButton", "ArrayTeachButton", "StopButton",   "SaveNetButton",
                                       "LoadNetButton",   "ResultEdit",       "Label1",       "Label3",
                                       "BitBtn1",         "BitBtn2",          "ArrTeachEdit", "TeachLabel",
                                       "TeachProgressBar"};

class NetKindFormTest : public MainFormTest {
protected:
    // Expects one state for the whole list, so a single control left behind fails the test. The
    // name is streamed into the message because the comparison alone would show only two booleans.
    void expectControlsEnabled(bool enabled)
    {
        for (const char *name : NetworkControls)
            EXPECT_EQ(control<QWidget>(name)->isEnabled(), enabled) << name;
    }
};

TEST_F(NetKindFormTest, ThePixelKindIsCheckedAtFirstStart)
{
    // Nothing is created here, so a kind is already chosen while the controls stay disabled:
    // choosing a kind and having a network are separate things.
    EXPECT_TRUE(form->PixelKindItem->isChecked());
    EXPECT_FALSE(form->WholeKindItem->isChecked());
    EXPECT_EQ(form->Session().Network().Kind(), TNetKind::Pixel);
    expectControlsEnabled(false);
}

// The kind menu shows the kind the lesson holds, and the controls that need
// a network follow whether there is one; the caption states its size.
TEST_F(NetKindFormTest, TheKindMenuShowsTheKindHeldAndTheControlsFollowTheNetwork)
{
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    ASSERT_TRUE(form->Net.Exists());
    // Choosing the kind already held must not count as a switch, so the network just created
    // survives.
    form->PixelKindItem->trigger();
    EXPECT_TRUE(form->PixelKindItem->isChecked());
    EXPECT_TRUE(form->Net.Exists());
    expectControlsEnabled(true);

    // A real switch drops the network. It was never taught, so the switch goes through at once and
    // the caption falls back to 0 bytes.
    form->WholeKindItem->trigger();
    EXPECT_TRUE(form->WholeKindItem->isChecked());
    EXPECT_FALSE(form->PixelKindItem->isChecked());
    EXPECT_EQ(form->Session().Kind(), TNetKind::Whole);
    expectControlsEnabled(false);
    EXPECT_EQ(form->CreateNetLabel->text(), "Размер сети = 0 байт.");

    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    expectControlsEnabled(true);
    EXPECT_TRUE(form->Session().WholeNetwork().Exists());
    const QString caption = QStringLiteral("Размер сети = %1 байт.").arg(33 * sizeof(TNeuron));
    EXPECT_EQ(form->CreateNetLabel->text(), caption);
    // The longer caption must not be cut off: the label has to be at least as wide as its text,
    // and its right edge has to stay within the width of GroupBox2.
    const QLabel *label = form->CreateNetLabel;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(caption));
    EXPECT_LE(label->x() + label->width(), form->GroupBox2->width());

    // Going back does not revive the pixel network made at the start of the test: the controls
    // stay disabled until another one is created.
    form->PixelKindItem->trigger();
    expectControlsEnabled(false);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_EQ(form->CreateNetLabel->text(), QString("Размер сети = %1 байт.").arg(1024 * sizeof(TNeuron)));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(NetKindFormTest, TheChosenKindIsRememberedForTheNextStart)
{
    form->WholeKindItem->trigger();
    // The old window is destroyed before the new one is built. Assigning directly would construct
    // the second while the first still lived, which is not what a restart does.
    form.reset();
    form = std::make_unique<TMainForm>();
    EXPECT_TRUE(form->WholeKindItem->isChecked());
    EXPECT_EQ(form->Session().Network().Kind(), TNetKind::Whole);
    expectControlsEnabled(false);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_TRUE(form->Session().WholeNetwork().Exists());
}

TEST_F(NetKindFormTest, VariationsAreAskedAndRemembered)
{
    EXPECT_EQ(form->Session().WholeNetwork().Variations(), TWholeNetwork::DefaultVariations);
    // No answer can be mistaken for -1, so a question that was never asked would show in the check
    // below.
    int offered = -1;
    form->AskVariations = [&offered](int current) -> std::optional<int> {
        offered = current;
        return 3;
    };
    form->VariationsItem->trigger();
    EXPECT_EQ(offered, TWholeNetwork::DefaultVariations);
    EXPECT_EQ(form->Session().WholeNetwork().Variations(), 3);

    // An empty optional stands for a cancelled question, which must leave the 3 chosen before in
    // place.
    form->AskVariations = [](int) -> std::optional<int> { return std::nullopt; };
    form->VariationsItem->trigger();
    EXPECT_EQ(form->Session().WholeNetwork().Variations(), 3);

    // The second window can know the 3 only from what the first one stored, since the default is
    // asserted at the start of the test.
    form.reset();
    form = std::make_unique<TMainForm>();
    EXPECT_EQ(form->Session().WholeNetwork().Variations(), 3);
}

} // namespace

namespace {

// Loading reads the kind from the file and switches the window to it.
class NetKindFileTest : public NetKindFormTest {
protected:
    // Prepares the dialog's next showing and returns at once. The runner captures path by value
    // because it runs later, when a click opens the dialog. Returning true means the dialog was
    // confirmed.
    void answer(TFileDialog &dialog, const QString &path)
    {
        dialog.setRunner([path](QFileDialog &shown) {
            shown.selectFile(path);
            return true;
        });
    }
    QString path(const QString &name) const { return dir.path() + "/" + name; }

    // Removed with its contents when the fixture is destroyed, so each test starts with an empty
    // folder.
    QTemporaryDir dir;
};

// "Загрузить сеть" shows the kind of the file it loaded; one that fails to
// load shows its message and leaves the kind shown as it was.
TEST_F(NetKindFileTest, TheLoadButtonShowsTheKindOfTheFile)
{
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    answer(form->SaveDialog, path("letters.net"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The pixel network is created and saved second, so the window holds the pixel kind when
    // letters.net is loaded and the load itself has to switch it.
    form->PixelKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    answer(form->SaveDialog, path("pixels.net"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);

    answer(form->OpenDialog, path("letters.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_TRUE(form->WholeKindItem->isChecked());
    EXPECT_EQ(form->Session().Network().Kind(), TNetKind::Whole);
    expectControlsEnabled(true);
    EXPECT_EQ(form->CreateNetLabel->text(), QStringLiteral("Размер сети = %1 байт.").arg(33 * sizeof(TNeuron)));

    answer(form->OpenDialog, path("pixels.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_TRUE(form->PixelKindItem->isChecked());
    EXPECT_TRUE(form->Net.Exists());
    expectControlsEnabled(true);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // Overwrites one byte at offset 1000 and keeps the length, so the failure comes from the
    // checksum and not from a short file. ReadWrite matters here: WriteOnly alone would truncate
    // the file.
    QFile file(path("letters.net"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(1000);
    file.write("x");
    file.close();
    answer(form->OpenDialog, path("letters.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{"Файл сети повреждён: контрольная сумма не сходится."});
    // The damaged file is of the whole kind, yet the pixel network loaded before it is still held:
    // a failed load must not switch the kind halfway.
    EXPECT_TRUE(form->PixelKindItem->isChecked());
    EXPECT_TRUE(form->Net.Exists());
}

// At the start of a lesson, with no network yet, "Загрузить сеть…" (the
// menu's, in a dialog of its own that starts in the network folder with
// networks shown) loads a file of either kind: the controls and the caption
// follow as after "Создать сеть". A load that fails leaves no network.
TEST_F(NetKindFileTest, TheMenuLoadsANetworkBeforeAnyIsCreated)
{
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    answer(form->SaveDialog, path("letters.net"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    form->PixelKindItem->trigger();
    expectControlsEnabled(false);
    // The menu item has to work while the controls in the list are disabled, or a lesson could not
    // begin with a saved network.
    ASSERT_TRUE(form->LoadNetItem->isEnabled());
    EXPECT_EQ(form->NetworkDialog.nameFilters().value(0), QStringLiteral("Нейронные сети (*.net)"));

    // A hundred bytes of filler are too short for a network, so reading runs past the end.
    writeBytes(path("broken.net"), QByteArray(100, 'x'));
    answer(form->NetworkDialog, path("broken.net"));
    form->LoadNetItem->trigger();
    EXPECT_EQ(errors, QStringList{"Read beyond end of file."});
    EXPECT_FALSE(form->Session().Network().Exists());
    expectControlsEnabled(false);
    EXPECT_EQ(form->CreateNetLabel->text(), QStringLiteral("Размер сети = 0 байт."));

    // Messages add up over the test, so the expected one is removed before the next load is
    // checked for having none.
    errors.clear();
    answer(form->NetworkDialog, path("letters.net"));
    form->LoadNetItem->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(form->NetworkDialog.InitialDir, form->Session().Locations.NetFolder());
    EXPECT_TRUE(form->WholeKindItem->isChecked());
    EXPECT_TRUE(form->Session().Network().Exists());
    expectControlsEnabled(true);
    EXPECT_EQ(form->CreateNetLabel->text(), QStringLiteral("Размер сети = %1 байт.").arg(33 * sizeof(TNeuron)));
}

} // namespace
