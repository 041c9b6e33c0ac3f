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

const char *const NetworkControls[] = {"RecognizeButton", "ArrayTeachButton", "StopButton",   "SaveNetButton",
                                       "LoadNetButton",   "ResultEdit",       "Label1",       "Label3",
                                       "BitBtn1",         "BitBtn2",          "ArrTeachEdit", "TeachLabel",
                                       "TeachProgressBar"};

class NetKindFormTest : public MainFormTest {
protected:
    void expectControlsEnabled(bool enabled)
    {
        for (const char *name : NetworkControls)
            EXPECT_EQ(control<QWidget>(name)->isEnabled(), enabled) << name;
    }
    void drawBar()
    {
        form->N2->trigger();
        TBitmap &glyph = form->Image->picture().Canvas();
        for (int y = 4; y < 28; ++y)
            glyph.SetPixel(15, y, clBlack);
        form->Image->changed();
    }
};

TEST_F(NetKindFormTest, ThePixelKindIsCheckedAtFirstStart)
{
    EXPECT_TRUE(form->PixelKindItem->isChecked());
    EXPECT_FALSE(form->WholeKindItem->isChecked());
    EXPECT_EQ(form->Session().Network().Kind(), TNetKind::Pixel);
    expectControlsEnabled(false);
}

TEST_F(NetKindFormTest, ChoosingTheOtherKindDiscardsTheNetworkAndCreateMakesOneOfIt)
{
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    ASSERT_TRUE(form->Net.Exists());

    form->WholeKindItem->trigger();
    EXPECT_TRUE(form->WholeKindItem->isChecked());
    EXPECT_FALSE(form->PixelKindItem->isChecked());
    EXPECT_FALSE(form->Net.Exists());
    expectControlsEnabled(false);
    EXPECT_EQ(form->CreateNetLabel->text(), "Размер сети = 0 байт.");

    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    expectControlsEnabled(true);
    EXPECT_TRUE(form->Session().WholeNetwork().Exists());
    EXPECT_FALSE(form->Net.Exists());
    const QString caption = QStringLiteral("Размер сети = %1 байт.").arg(33 * sizeof(TNeuron));
    EXPECT_EQ(form->CreateNetLabel->text(), caption);
    const QLabel *label = form->CreateNetLabel;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(caption));
    EXPECT_LE(label->x() + label->width(), form->GroupBox2->width());

    form->PixelKindItem->trigger();
    EXPECT_FALSE(form->Session().WholeNetwork().Exists());
    expectControlsEnabled(false);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_TRUE(form->Net.Exists());
    EXPECT_EQ(form->CreateNetLabel->text(), QString("Размер сети = %1 байт.").arg(1024 * sizeof(TNeuron)));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(NetKindFormTest, ChoosingTheCheckedKindAgainKeepsTheNetwork)
{
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->PixelKindItem->trigger();
    EXPECT_TRUE(form->PixelKindItem->isChecked());
    EXPECT_TRUE(form->Net.Exists());
    expectControlsEnabled(true);
}

TEST_F(NetKindFormTest, TheChosenKindIsRememberedForTheNextStart)
{
    form->WholeKindItem->trigger();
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
    int offered = -1;
    form->AskVariations = [&offered](int current) -> std::optional<int> {
        offered = current;
        return 3;
    };
    form->VariationsItem->trigger();
    EXPECT_EQ(offered, TWholeNetwork::DefaultVariations);
    EXPECT_EQ(form->Session().WholeNetwork().Variations(), 3);

    form->AskVariations = [](int) -> std::optional<int> { return std::nullopt; };
    form->VariationsItem->trigger();
    EXPECT_EQ(form->Session().WholeNetwork().Variations(), 3);

    form.reset();
    form = std::make_unique<TMainForm>();
    EXPECT_EQ(form->Session().WholeNetwork().Variations(), 3);
}

TEST_F(NetKindFormTest, AnEmptyGlyphIsRefusedAndChangesNothing)
{
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->ResultEdit->setText("Ж");
    const double weight = form->Session().WholeNetwork().Net().Weight(5, 500);
    form->N2->trigger();
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    ASSERT_EQ(errors, QStringList{"Рисунок пуст: нарисуйте букву."});
    EXPECT_EQ(form->ResultEdit->text(), "Ж");

    form->RightAnswerEdit->setText("Т");
    EXPECT_THROW(form->Session().Network().Teach(form->Image->picture().Bitmap(), "Т"), Exception);
    EXPECT_EQ(form->Session().WholeNetwork().Net().Weight(5, 500), weight);
}

TEST_F(NetKindFormTest, WholeGlyphNetworkLearnsALetterInTheWindow)
{
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    drawBar();
    for (int i = 0; i < 30; ++i)
        form->Session().Network().Teach(form->Image->picture().Bitmap(), "т");
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    EXPECT_EQ(form->ResultEdit->text(), "Т");
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace

namespace {

// Loading reads the kind from the file and switches the window to it.
class NetKindFileTest : public NetKindFormTest {
protected:
    void answer(TFileDialog &dialog, const QString &path)
    {
        dialog.setRunner([path](QFileDialog &shown) {
            shown.selectFile(path);
            return true;
        });
    }
    QString path(const QString &name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
};

TEST_F(NetKindFileTest, LoadingAFileOfTheOtherKindSwitchesToIt)
{
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->Session().WholeNetwork().Net().SetWeight(7, 300, -1.75);
    answer(form->SaveDialog, path("letters.net"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    form->PixelKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    answer(form->SaveDialog, path("pixels.net"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);

    answer(form->OpenDialog, path("letters.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_TRUE(form->WholeKindItem->isChecked());
    EXPECT_EQ(form->Session().Network().Kind(), TNetKind::Whole);
    EXPECT_EQ(form->Session().WholeNetwork().Net().Weight(7, 300), -1.75);
    EXPECT_FALSE(form->Net.Exists());
    expectControlsEnabled(true);
    EXPECT_EQ(form->CreateNetLabel->text(), QStringLiteral("Размер сети = %1 байт.").arg(33 * sizeof(TNeuron)));

    answer(form->OpenDialog, path("pixels.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_TRUE(form->PixelKindItem->isChecked());
    EXPECT_TRUE(form->Net.Exists());
    EXPECT_FALSE(form->Session().WholeNetwork().Exists());
    expectControlsEnabled(true);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(NetKindFileTest, ABrokenFileOfTheOtherKindChangesNothing)
{
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    answer(form->SaveDialog, path("letters.net"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    QFile file(path("letters.net"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(1000);
    file.write("x");
    file.close();

    form->PixelKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    const double weight = form->Net.Weight(5, 9);
    answer(form->OpenDialog, path("letters.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{"Файл сети повреждён: контрольная сумма не сходится."});
    EXPECT_TRUE(form->PixelKindItem->isChecked());
    EXPECT_EQ(form->Net.Weight(5, 9), weight);
    EXPECT_FALSE(form->Session().WholeNetwork().Exists());

    // A short file of the pixel kind, loaded from the other kind.
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    const double letterWeight = form->Session().WholeNetwork().Net().Weight(1, 1);
    QFile shortFile(path("short.net"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(800, '\0'));
    shortFile.close();
    errors.clear();
    answer(form->OpenDialog, path("short.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{"Read beyond end of file."});
    EXPECT_TRUE(form->WholeKindItem->isChecked());
    EXPECT_EQ(form->Session().WholeNetwork().Net().Weight(1, 1), letterWeight);
    EXPECT_FALSE(form->Net.Exists());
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
    ASSERT_TRUE(form->LoadNetItem->isEnabled());
    EXPECT_EQ(form->NetworkDialog.nameFilters().value(0), QStringLiteral("Нейронные сети (*.net)"));

    writeBytes(path("broken.net"), QByteArray(100, 'x'));
    answer(form->NetworkDialog, path("broken.net"));
    form->LoadNetItem->trigger();
    EXPECT_EQ(errors, QStringList{"Read beyond end of file."});
    EXPECT_FALSE(form->Session().Network().Exists());
    expectControlsEnabled(false);
    EXPECT_EQ(form->CreateNetLabel->text(), QStringLiteral("Размер сети = 0 байт."));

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
