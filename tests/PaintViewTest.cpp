#include "FileTestSupport.h"
#include "GlyphSupport.h"
#include "MainFormFixture.h"

#include "letters/Alphabet.h"
#include "views/LessonViews.h"
#include "views/NetworkView.h"
#include "views/NeuronPaintView.h"
#include "views/PaintController.h"
#include "views/ViewsController.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstring>

namespace {

// The main window over a folder of its own: two taught samples of "Ш", a
// test folder of one, and a whole-glyph network whose every weight is 0.
class PaintViewTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(root.filePath("app/Images"));
        QDir().mkpath(root.filePath("test"));
        form->Session().Locations = TLocations(root.filePath("app"), root.filePath("data"));
        form->Session().SampleFolder = root.filePath("own/");
        writeBmp(root.filePath("app/Images/Ш_1.bmp"), BoxGlyph(2, 12, 30, 18));
        writeBmp(root.filePath("app/Images/Ш_2.bmp"), BoxGlyph(12, 2, 18, 30));
        writeBmp(root.filePath("test/Ш_1.bmp"), BoxGlyph(2, 12, 30, 18));
        form->Views().SetTestFolder(root.filePath("test/"));
        paint = &form->Views().Paint();
        form->SelectKind(TNetKind::Whole);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->Session().Network().SetAllWeights(std::vector<double>(33 * 1024, 0.0));
        paint->PaintItem()->trigger();
        view = paint->PaintView();
        ASSERT_NE(view, nullptr);
        view->LetterChoice()->setCurrentIndex(LetterToClass(u'Ш') - 1);
    }

    // Drags across the canvas with button from cell (x0, y) to cell (x1, y).
    void drag(Qt::MouseButton button, int x0, int x1, int y)
    {
        TWeightCanvas *canvas = view->Canvas();
        auto at = [](int x, int y) { return QPoint(1 + x * TWeightCanvas::Cell + 3, 1 + y * TWeightCanvas::Cell + 3); };
        QTest::mousePress(canvas, button, {}, at(x0, y));
        QMouseEvent move(QEvent::MouseMove, at(x1, y), canvas->mapToGlobal(at(x1, y)), Qt::NoButton, button, {});
        QCoreApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, button, {}, at(x1, y));
    }

    double weight(int x, int y) const
    {
        return form->Session().Network().AllWeights()[std::size_t(LetterToClass(u'Ш') - 1) * 1024 + std::size_t(y * 32 + x)];
    }

    QTemporaryDir root;
    TPaintController *paint = nullptr;
    TNeuronPaintView *view = nullptr;
};

// A drag paints every cell on its way with the brush chosen, the right
// button with the other; each stroke is undone as one, and the network is
// changed until the taught weights are back.
TEST_F(PaintViewTest, StrokesPaintTheLetterAndAreUndoneOneByOne)
{
    EXPECT_TRUE(form->ViewMenu->actions().contains(paint->PaintItem()));
    EXPECT_TRUE(form->ViewMenu->actions().contains(paint->SheetItem()));
    ASSERT_TRUE(view->isVisible());
    EXPECT_FALSE(view->UndoButton()->isEnabled());
    view->WidthChoice()->setCurrentIndex(0);
    view->StrengthChoice()->setValue(2.5);
    drag(Qt::LeftButton, 2, 9, 5);
    for (int x = 2; x <= 9; ++x)
        EXPECT_EQ(weight(x, 5), 2.5) << x;
    EXPECT_EQ(weight(10, 5), 0.0);
    EXPECT_EQ(weight(2, 4), 0.0);
    EXPECT_TRUE(view->UndoButton()->isEnabled());
    EXPECT_TRUE(view->RestoreButton()->isEnabled());
    EXPECT_EQ(view->Canvas()->Weights()[5 * 32 + 9], 2.5) << "the canvas shows the weights held";

    drag(Qt::RightButton, 4, 4, 5);
    EXPECT_EQ(weight(4, 5), -2.5);
    QTest::mouseClick(view->UndoButton(), Qt::LeftButton);
    EXPECT_EQ(weight(4, 5), 2.5);
    EXPECT_TRUE(form->Session().NetworkUnsaved());

    // Thrown away, a painted network asks first; cancelled, it stays.
    saveAnswer = TSaveAnswer::Cancel;
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_EQ(saveQuestions, 1);
    EXPECT_EQ(weight(4, 5), 2.5);

    QTest::mouseClick(view->RestoreButton(), Qt::LeftButton);
    EXPECT_EQ(weight(4, 5), 0.0);
    EXPECT_FALSE(view->RestoreButton()->isEnabled());
    EXPECT_FALSE(form->Session().NetworkUnsaved());
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_EQ(saveQuestions, 1) << "the taught weights back, nothing is lost";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// "Со среднего рисунка" makes the letter its template; "Проверить" reads the
// test folder with it and with the taught weights, side by side.
TEST_F(PaintViewTest, TemplateCheckedAgainstTheTaughtWeights)
{
    view->StrengthChoice()->setValue(4.0);
    QTest::mouseClick(view->AverageButton(), Qt::LeftButton);
    paint->WaitForWork();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    double most = 0.0;
    for (int i = 0; i < 1024; ++i)
        most = std::max(most, weight(i % 32, i / 32));
    EXPECT_EQ(most, 4.0) << "where both samples have ink";

    QTest::mouseClick(view->CheckButton(), Qt::LeftButton);
    paint->WaitForWork();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    const QString lines = view->CheckLines()->text();
    EXPECT_TRUE(lines.contains("Нарисованная сеть: верно 100,0%. Ш: верно 1 из 1")) << lines.toStdString();
    // Every output of the taught network is 1/2: the tie goes to "А".
    EXPECT_TRUE(lines.contains("Обученная сеть: верно 0,0%. Ш: верно 0 из 1; прочитаны как А — 1")) << lines.toStdString();

    paint->SheetItem()->trigger();
    TTemplateSheet *sheet = paint->Sheet();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_FALSE(form->Views().NetworkView()->MapsWidget()->isVisible()) << "the sheet stands in for the maps";
    EXPECT_EQ(sheet->LikenessText(LetterToClass(u'Ш')), "сходство 1,00, образцов 2");
    EXPECT_EQ(sheet->LikenessText(1), "сходство —, образцов 0");
}

// The averages and "Проверить" read their folders on the job: the press
// returns at once with the tools saying what is read, a second press while
// it reads starts nothing, and the end lands once, however the views were
// closed meanwhile.
TEST_F(PaintViewTest, AveragesAndTheCheckAreReadWhileTheViewsAnswer)
{
    const std::vector<double> zero(33 * 1024, 0.0);
    view->StrengthChoice()->setValue(4.0);
    QTest::mouseClick(view->AverageButton(), Qt::LeftButton);
    ASSERT_TRUE(paint->Working());
    EXPECT_EQ(form->Session().Network().AllWeights(), zero) << "painted only once the averages are read";
    EXPECT_FALSE(view->AverageButton()->isEnabled());
    EXPECT_FALSE(view->CheckButton()->isEnabled());
    EXPECT_TRUE(view->CheckLines()->text().startsWith("Читаются обучающие образцы")) << view->CheckLines()->text().toStdString();
    view->StrengthChoice()->setValue(1.0);
    paint->StartFromAverage();
    paint->Check();
    paint->WaitForWork();
    EXPECT_FALSE(paint->Working());
    EXPECT_TRUE(view->CheckButton()->isEnabled());
    EXPECT_EQ(view->CheckLines()->text(), "");
    double most = 0.0;
    for (int i = 0; i < 1024; ++i)
        most = std::max(most, weight(i % 32, i / 32));
    EXPECT_EQ(most, 4.0) << "the strength of the first press, applied once";
    EXPECT_EQ(form->Session().Painting().Changes(), 1);

    // Closed while it reads, the views get the check's lines all the same.
    QTest::mouseClick(view->CheckButton(), Qt::LeftButton);
    EXPECT_TRUE(view->CheckLines()->text().startsWith("Читается папка проверки")) << view->CheckLines()->text().toStdString();
    form->Views().NetworkView()->close();
    paint->WaitForWork();
    EXPECT_TRUE(view->CheckLines()->text().contains("Нарисованная сеть: верно 100,0%")) << view->CheckLines()->text().toStdString();

    // A check of a network thrown away since says nothing of the new one.
    QTest::mouseClick(view->CheckButton(), Qt::LeftButton);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    paint->WaitForWork();
    EXPECT_EQ(view->CheckLines()->text(), "");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    // The window goes while a check reads: nothing of it is delivered.
    QTest::mouseClick(view->CheckButton(), Qt::LeftButton);
    EXPECT_TRUE(paint->Working());
    form.reset();
}

// A folder that cannot be read ends the reading with its message and
// changes no weight; the tools work again afterwards.
TEST_F(PaintViewTest, FailedReadingIsToldAndChangesNothing)
{
    const std::vector<double> zero(33 * 1024, 0.0);
    form->Views().SetTestFolder(root.filePath("none/"));
    QTest::mouseClick(view->CheckButton(), Qt::LeftButton);
    paint->WaitForWork();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("В папке проверки нет образцов")) << errors[0].toStdString();
    EXPECT_EQ(view->CheckLines()->text(), "");
    EXPECT_TRUE(view->CheckButton()->isEnabled());

    QFile broken(root.filePath("app/Images/Ш_3.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM not a picture");
    broken.close();
    QTest::mouseClick(view->AverageButton(), Qt::LeftButton);
    paint->WaitForWork();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].startsWith("Образец ") && errors[1].contains("Ш_3.bmp")) << errors[1].toStdString();
    EXPECT_EQ(form->Session().Network().AllWeights(), zero);
    EXPECT_FALSE(form->Session().NetworkUnsaved());
    // The sheet says why it is empty; a stroke does not read the folder again.
    paint->SheetItem()->trigger();
    paint->WaitForWork();
    ASSERT_EQ(errors.size(), 3);
    drag(Qt::LeftButton, 1, 1, 1);
    EXPECT_FALSE(paint->Working());
    EXPECT_EQ(errors.size(), 3);
}

// Ctrl+Z in the views window, with the paint tools in sight, takes back the
// last stroke, not the glyph's change; with no stroke left it does nothing.
TEST_F(PaintViewTest, CtrlZUndoesTheLastStroke)
{
    form->show();
    TNetworkView *views = form->Views().NetworkView();
    views->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(views));
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(4, 4));
    auto inked = [this] { return form->Image->picture().Canvas().Pixel(4, 4) != clWhite; };
    ASSERT_TRUE(inked());
    view->WidthChoice()->setCurrentIndex(0);
    drag(Qt::LeftButton, 2, 3, 5);
    drag(Qt::RightButton, 3, 3, 5);
    ASSERT_LT(weight(3, 5), 0.0);

    QTest::keyClick(views, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_GT(weight(3, 5), 0.0);
    QTest::keyClick(views, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(weight(2, 5), 0.0);
    EXPECT_FALSE(form->Session().Painting().Painting());
    QTest::keyClick(views, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(inked()) << "nothing left to undo on the page";

    // Without the paint tools, Ctrl+Z is the glyph's again; and so it is
    // where the tools say they cannot paint the network held.
    paint->PaintButton()->setChecked(false);
    QTest::keyClick(views, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(inked());
    QTest::keyClick(views, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(inked());
    form->SelectKind(TNetKind::Pixel);
    paint->PaintButton()->setChecked(true);
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(views, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(inked());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The pixel and the deep networks have no letter maps to paint: the tools
// say so and hide, and the sheet says so too.
TEST_F(PaintViewTest, OtherKindsAreToldThePaintingServesTheWholeGlyphKind)
{
    paint->SheetButton()->setChecked(true);
    for (const TNetKind kind : {TNetKind::Pixel, TNetKind::Deep}) {
        form->SelectKind(kind);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->Views().Flush();
        EXPECT_TRUE(view->Message()->isVisible());
        EXPECT_TRUE(view->Message()->text().startsWith(
            "Рисовать нейрон и сравнивать его с шаблоном можно только у сети «Нейроны букв видят весь рисунок»"))
            << view->Message()->text().toStdString();
        EXPECT_FALSE(view->CheckButton()->isVisible());
        EXPECT_FALSE(paint->Sheet()->Tiles().front()->isVisible());
    }
    // Back from the deep network's maps, the sheet still stands in for the
    // letter maps.
    form->SelectKind(TNetKind::Whole);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->Views().Flush();
    QCoreApplication::processEvents();
    EXPECT_TRUE(paint->Sheet()->Tiles().front()->isVisible());
    EXPECT_FALSE(form->Views().NetworkView()->MapsWidget()->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

} // namespace
