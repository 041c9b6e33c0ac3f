#include "FileTestSupport.h"
#include "MainFormFixture.h"

#include "glyph/Glyph.h"
#include "platform/BmpCodec.h"
#include "network/DeepNetwork.h"
#include "views/DeepViews.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/RobustnessWindow.h"
#include "views/ViewsController.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QFileDialog>
#include <QStatusBar>
#include <QTabWidget>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A lesson as a class goes through it, on the main window: the answer that
// no longer stands, the letter offered for a sample.
class LessonFlowTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        form->Session().SampleFolder = own.path() + "/";
        form->AskSampleLetter = [this](const TBitmap &, const QString &letter, const QString &note) {
            offered = letter;
            offeredNote = note;
            return std::optional<QString>();
        };
    }

    void wholeNetwork()
    {
        form->WholeKindItem->trigger();
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    }

    void press(int x, int y) { QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(x, y)); }

    // A 32×32 picture named name in a folder of its own, with a bar of ink.
    QString picture(const QString &name)
    {
        TBitmap glyph(32, 32);
        glyph.FillRect(10, 4, 14, 28, clBlack);
        const QString path = pictures.filePath(name);
        writeBmp(path, glyph);
        return path;
    }

    QTemporaryDir own, pictures;
    QString offered, offeredNote;
};

// "Результат" keeps its classic text; beside it, a note says when that
// answer is for an earlier glyph or an earlier network, and goes once the
// glyph is read again. Recognising while drawing keeps it live.
TEST_F(LessonFlowTest, AnAnswerForAnEarlierGlyphOrNetworkIsSaidToBeSo)
{
    wholeNetwork();
    press(12, 12);
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    const QString answer = form->ResultEdit->text();
    ASSERT_FALSE(answer.isEmpty());
    EXPECT_TRUE(form->AnswerNote()->isHidden());

    press(14, 14);
    EXPECT_EQ(form->ResultEdit->text(), answer);
    EXPECT_TRUE(!form->AnswerNote()->isHidden());
    EXPECT_TRUE(form->AnswerNote()->text().contains(QStringLiteral("прежнего рисунка")));

    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    EXPECT_TRUE(form->AnswerNote()->isHidden());

    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_EQ(form->ResultEdit->text(), answer);
    EXPECT_TRUE(!form->AnswerNote()->isHidden());
    EXPECT_TRUE(form->AnswerNote()->text().contains(QStringLiteral("прежняя сеть")));
    // The views say the same.
    form->NetworkViewItem->trigger();
    ASSERT_NE(form->Views().NetworkView(), nullptr);
    EXPECT_EQ(form->Views().NetworkView()->AnswerNote()->text(), form->AnswerNote()->text());
    EXPECT_FALSE(form->Views().NetworkView()->AnswerNote()->isHidden());

    form->RecognizeWhileDrawingItem->setChecked(true);
    QTest::mousePress(form->BigImage, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(form->BigImage, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(form->AnswerNote()->isHidden());
    EXPECT_TRUE(form->Views().NetworkView()->AnswerNote()->isHidden());
    EXPECT_EQ(form->ResultEdit->text(), form->Session().Answer());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // An empty glyph is refused in the window's box; "Результат" keeps its text.
    form->ResultEdit->setText("Ж");
    form->N2->trigger();
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    ASSERT_EQ(errors, QStringList{"Рисунок пуст: нарисуйте букву."});
    EXPECT_EQ(form->ResultEdit->text(), "Ж");
}

// "Сохранить рисунок как образец" offers a letter typed for this glyph, or
// the network's answer said as such, or none; never the letter an opened
// file or a run left in "Правильный ответ".
TEST_F(LessonFlowTest, TheLetterOfferedForASampleIsNeverAStaleOne)
{
    const QString latin = picture("b.bmp");
    struct Case {
        const char *name;
        std::function<void()> before;
        QString offered;
        bool fromNetwork;
    };
    const Case cases[] = {
        {"typed for the glyph drawn",
         [&] {
             form->N2->trigger();
             press(5, 5);
             form->RightAnswerEdit->clear();
             form->RightAnswerEdit->setText(QStringLiteral("Ж"));
             press(6, 6);
         },
         QStringLiteral("Ж"), false},
        {"typed, then a new drawing",
         [&] {
             form->RightAnswerEdit->clear();
             form->RightAnswerEdit->setText(QStringLiteral("Ж"));
             form->N2->trigger();
             press(5, 5);
         },
         QString(), false},
        {"an opened file's first character",
         [&] {
             form->PictureDialog.setRunner([&](QFileDialog &dialog) {
                 dialog.selectFile(latin);
                 return true;
             });
             form->OpenItem->trigger();
         },
         QString(), false},
        {"the network's answer for this glyph",
         [&] {
             wholeNetwork();
             QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
         },
         QStringLiteral("network"), true},
        {"the network's answer for an earlier glyph", [&] { press(20, 20); }, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        offered = QStringLiteral("not asked");
        form->SaveSampleItem->trigger();
        EXPECT_EQ(offered, c.offered == QStringLiteral("network") ? form->ResultEdit->text() : c.offered);
        EXPECT_EQ(offeredNote.isEmpty(), !c.fromNetwork);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// However long the line of what was just done, the status bar's field
// naming the network keeps its whole text; the line is cut short instead.
// Our own dialogs carry the window's name.
TEST_F(LessonFlowTest, TheStatusBarKeepsTheNetworksNameWhole)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    wholeNetwork();
    form->StatusText()->setText(QString(40, QChar(u'Ж')) + QStringLiteral(" образцов 123456 за 12,5 с"));
    QApplication::processEvents();
    QLabel *network = form->NetworkText();
    EXPECT_GE(network->width(), network->sizeHint().width()) << network->text().toStdString();
    EXPECT_LE(form->StatusText()->geometry().right(), network->geometry().left());
    EXPECT_LE(network->geometry().right(), form->statusBar()->width());

    EXPECT_EQ(TSampleLetterDialog(TBitmap(32, 32), QStringLiteral("Ж")).windowTitle(), form->windowTitle());
}

// The main window's keys act on the lesson from a side window too: Ctrl+N
// blanks the glyph, Esc asks a run to stop, Ctrl+Z undoes the glyph's last
// change, or on the step page that page's last step. A text field keeps its
// own undo.
TEST_F(LessonFlowTest, TheLessonsKeysWorkFromASideWindow)
{
    wholeNetwork();
    form->show();
    press(4, 4);
    form->NetworkViewItem->trigger();
    TNetworkView *views = form->Views().NetworkView();
    ASSERT_NE(views, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(views));
    auto inked = [this] { return form->Image->picture().Canvas().Pixel(4, 4) != clWhite; };
    ASSERT_TRUE(inked());

    QTest::keyClick(views, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(inked());
    QTest::keyClick(views, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(inked());
    QTest::keyClick(views, Qt::Key_Escape);
    EXPECT_TRUE(form->StopRequested());

    // On the step page, Ctrl+Z takes the step back, not the glyph's change.
    form->RightAnswerEdit->setText(QStringLiteral("Т"));
    TLessonsController &lessons = form->Views().Lessons();
    lessons.TakeStep();
    ASSERT_EQ(lessons.Steps(), 1);
    press(9, 9);
    QTest::keyClick(views, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lessons.Steps(), 0);
    EXPECT_NE(form->Image->picture().Canvas().Pixel(9, 9), clWhite);

    // A text field's own undo stays its own.
    form->Views().ShowRobustnessWindow();
    TRobustnessWindow *robustness = form->Views().RobustnessWindow();
    ASSERT_NE(robustness, nullptr);
    QTest::keyClick(robustness->StrengthsEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(form->Image->picture().Canvas().Pixel(9, 9), clWhite);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A deep network held by the window (loaded from its file) is read,
// taught and shown without a failure, on every page of the views.
TEST_F(LessonFlowTest, TheWindowHoldsADeepNetwork)
{
    form->Session().SelectKind(TNetKind::Deep);
    form->Session().CreateNetwork();
    const QString file = form->Session().SaveNetwork(pictures.filePath("deep.net"));
    form->Session().SelectKind(TNetKind::Pixel);
    form->NetworkDialog.setRunner([&](QFileDialog &dialog) {
        dialog.selectFile(file);
        return true;
    });
    form->LoadNetItem->trigger();
    ASSERT_EQ(form->Session().Kind(), TNetKind::Deep);
    EXPECT_TRUE(form->DeepKindItem->isChecked());
    EXPECT_EQ(form->DeepKindItem->text(), QStringLiteral("Глубокая сеть"));
    form->show();
    press(10, 10);
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    EXPECT_FALSE(form->ResultEdit->text().isEmpty());
    form->NetworkViewItem->trigger();
    TNetworkView *views = form->Views().NetworkView();
    ASSERT_NE(views, nullptr);
    for (int page = 0; page < views->Pages()->count(); ++page) {
        views->Pages()->setCurrentIndex(page);
        form->Views().Flush();
        QApplication::processEvents();
    }
    form->RightAnswerEdit->setText(QStringLiteral("Т"));
    form->Views().Lessons().ShowWhy();
    Guard([this] { form->Views().Lessons().TakeStep(); });
    form->Views().Flush();
    QApplication::processEvents();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Inside the deep network: the first layer's filters as the network holds
// them, feature maps that follow the drawing, the why labelled as an
// estimate, and a step that shows the last layer and is taken back.
TEST_F(LessonFlowTest, TheViewsShowInsideTheDeepNetwork)
{
    form->Session().SelectKind(TNetKind::Deep);
    // A seed of its own: drawn from the clock, a start could leave a channel
    // dead to every glyph.
    TRunSettings settings = form->Session().RunSettings();
    settings.seed = 7;
    form->Session().SetRunSettings(settings);
    form->Session().CreateNetwork();
    const auto &deep = dynamic_cast<const TDeepNetwork &>(form->Session().Network());
    form->show();
    press(10, 10);
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    form->NetworkViewItem->trigger();
    TNetworkView *views = form->Views().NetworkView();
    ASSERT_NE(views, nullptr);
    views->ShowPage(0);
    form->Views().Flush();
    TDeepMapsWidget *maps = views->DeepMaps();
    EXPECT_TRUE(maps->isVisible());
    EXPECT_FALSE(views->MapsWidget()->isVisible());
    ASSERT_EQ(maps->Filters().size(), 8u);
    for (int c = 0; c < 8; ++c)
        for (int k = 0; k < 9; ++k)
            ASSERT_EQ(maps->Filters()[std::size_t(c)]->Map().values[std::size_t(k)],
                      deep.Net().Parameters()[std::size_t(TDeepNet::Conv1Weights + k * 8 + c)]);
    ASSERT_EQ(maps->Layer2().size(), 16u);
    auto layer1 = [maps] {
        std::vector<double> values;
        for (const auto *tile : maps->Layer1())
            values.insert(values.end(), tile->Map().values.begin(), tile->Map().values.end());
        return values;
    };
    const std::vector<double> before = layer1();
    EXPECT_EQ(before.size(), 8u * 1024u);

    for (int x = 2; x < 30; ++x)
        press(x, 22);
    form->Views().Flush();
    EXPECT_NE(layer1(), before) << "the feature maps follow the drawing";
    const TDeepNet::TInputs drawn = deep.InputsOf(*form->Glyph());
    EXPECT_EQ(maps->Maps().input.values, std::vector<double>(drawn.begin(), drawn.end()));

    form->Views().Lessons().ShowWhy();
    TWhyView *why = form->Views().Lessons().WhyView();
    EXPECT_TRUE(why->findChild<QLabel *>("WhyHeading")->text().contains(QStringLiteral("приближённо")));
    EXPECT_TRUE(why->Tiles()[2]->isVisible());
    EXPECT_FALSE(why->Tiles()[3]->isVisible());
    EXPECT_TRUE(why->Text().contains(QStringLiteral("градиент × вход")));

    const std::vector<float> start = deep.Net().Parameters();
    form->RightAnswerEdit->setText(QStringLiteral("Д"));
    Guard([this] { form->Views().Lessons().TakeStep(); });
    TStepView *step = form->Views().Lessons().StepView();
    ASSERT_EQ(step->Tiles().size(), 1u);
    EXPECT_EQ(step->Tiles()[0]->Map().width, TDeepNet::Hidden);
    EXPECT_NE(deep.Net().Parameters(), start);
    Guard([this] { form->Views().Lessons().UndoStep(); });
    EXPECT_EQ(deep.Net().Parameters(), start);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The menu's "Открыть рисунок…" opens PNG too, and offers a picture of
// another size fitted to the glyph (its ink cut out, 30 pixels on its longer
// side, centred) or opened as it is; a 32×32 BMP opens as "Открыть" opens it.
TEST_F(LessonFlowTest, TheMenusOpenTakesAPngAndFitsAPictureOfAnotherSize)
{
    QImage wide(64, 48, QImage::Format_RGB32);
    wide.fill(Qt::white);
    for (int y = 8; y < 40; ++y)
        for (int x = 20; x < 28; ++x)
            wide.setPixel(x, y, qRgb(0, 0, 0));
    const QString png = pictures.filePath("Т.png"), bmp = pictures.filePath("Г.bmp");
    ASSERT_TRUE(wide.save(png));
    ASSERT_TRUE(wide.save(bmp));
    QString chosen;
    form->PictureDialog.setRunner([&](QFileDialog &dialog) {
        dialog.selectFile(chosen);
        return true;
    });
    struct Case {
        QString file;
        std::optional<bool> fit;
        QSize size;
    };
    const Case cases[] = {
        {png, true, {32, 32}}, {bmp, true, {32, 32}}, {png, false, {64, 48}}, {bmp, false, {64, 48}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.file + (c.fit.value_or(false) ? " fitted" : " as it is")).toStdString());
        chosen = c.file;
        fitPicture = c.fit;
        form->N2->trigger();
        form->OpenItem->trigger();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const TBitmap &glyph = form->Image->picture().Canvas();
        EXPECT_EQ(QSize(glyph.Width(), glyph.Height()), c.size);
        EXPECT_EQ(form->RightAnswerEdit->text(), QFileInfo(c.file).fileName().left(1));
        if (c.fit.value_or(false)) {
            // The bar, 8 by 32, fitted: 30 pixels tall, centred.
            int top = 32, bottom = -1;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (glyph.Pixel(x, y) != clWhite)
                        top = std::min(top, y), bottom = std::max(bottom, y);
            EXPECT_EQ(bottom - top + 1, 30);
            EXPECT_EQ(top, 1);
        }
    }
    // Cancelled, the glyph stays as it was.
    form->N2->trigger();
    fitPicture.reset();
    chosen = png;
    form->OpenItem->trigger();
    EXPECT_FALSE(HasInk(form->Image->picture().Canvas()));
}

} // namespace
