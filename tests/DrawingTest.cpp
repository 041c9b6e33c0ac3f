/*
 * Checks drawing by hand, from the stroke routine to the form, and what follows from a drawing:
 * saving it as a sample and the status texts of a teaching run. Form tests send mouse events to
 * the magnified view and compare the set of inked pixels in the small glyph behind it, where one
 * pixel stands for a 9 by 9 cell of the view. Tests without a form call the stroke, sample and
 * text functions directly, mostly from tables of cases.
 */
#include "LanguageSupport.h"
#include "MainFormFixture.h"

#include "glyph/Strokes.h"
#include "platform/Exception.h"
#include "platform/PictureLoader.h"
#include "teaching/OwnSamples.h"
#include "teaching/TeachingStatus.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {

TBitmap blank(int width = 32, int height = 32)
{
    TBitmap bitmap(width, height);
    bitmap.FillRect(0, 0, width, height, clWhite);
    return bitmap;
}

// Any colour but white counts as ink. A set makes a failed comparison list the exact pixels and
// leaves drawing order out of it.
std::set<std::pair<int, int>> inked(const TBitmap &bitmap)
{
    std::set<std::pair<int, int>> result;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y) != clWhite)
                result.insert({x, y});
    return result;
}

TEST(StrokeTest, LinesBetweenDistantPointsHaveNoGaps)
{
    // The steep line has one pixel per row, its x being y / 3 rounded: 0, 0, 1, 1. A pen of two
    // grows right and down from its point, while a pen of three is centred on it, so at the corner
    // (0, 0) only 4 of its 9 pixels fall inside the glyph.
    const struct {
        const char *name;
        int x0, y0, x1, y1, pen;
        std::set<std::pair<int, int>> pixels;
    } rows[] = {
        {"dot", 3, 4, 3, 4, 1, {{3, 4}}},
        {"row", 1, 2, 4, 2, 1, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"diagonal backwards", 3, 3, 0, 0, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"steep", 0, 0, 1, 3, 1, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"clipped at the edge", 30, 5, 40, 5, 1, {{30, 5}, {31, 5}}},
        {"pen of two", 5, 5, 5, 5, 2, {{5, 5}, {6, 5}, {5, 6}, {6, 6}}},
        {"pen of three", 0, 0, 0, 0, 3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    };
    for (const auto &row : rows) {
        TBitmap glyph = blank();
        EXPECT_TRUE(DrawStroke(glyph, row.x0, row.y0, row.x1, row.y1, row.pen, clBlack)) << row.name;
        EXPECT_EQ(inked(glyph), row.pixels) << row.name;
    }
    // Far apart, every step of a long stroke touches the one before.
    TBitmap glyph = blank();
    DrawStroke(glyph, 0, 31, 31, 0, 1, clBlack);
    // One pixel in each of the 32 columns from corner to corner: a gap would give fewer, a doubled
    // step more.
    EXPECT_EQ(inked(glyph).size(), 32u);
    TBitmap off = blank();
    // False means that no pixel was touched. Even with a pen of three, which reaches one pixel
    // past its point, this stroke stays outside: its nearest row is -4.
    EXPECT_FALSE(DrawStroke(off, -5, -5, -1, -9, 3, clBlack));
    EXPECT_EQ(GlyphCoordinate(0), 0);
    EXPECT_EQ(GlyphCoordinate(8), 0);
    EXPECT_EQ(GlyphCoordinate(9), 1);
    // Rounds down, not towards zero. Plain integer division would turn -1 into 0, and a pointer
    // just outside the view would draw on the glyph's edge.
    EXPECT_EQ(GlyphCoordinate(-1), -1);
}

class DrawingFormTest : public MainFormTest {
protected:
    // Qt tells the button that caused an event from the buttons held during it, so a move has
    // NoButton for the first and the held button for the second. sendEvent handles the event
    // before it returns, which lets the event live on the stack.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at)
    {
        QMouseEvent event(type, QPointF(at), form->BigImage->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(form->BigImage, &event);
    }
    // Needs at least one point. With a single point there is no move, only a press and a release
    // in the same place, which draws a dot.
    void drag(Qt::MouseButton button, const QList<QPoint> &points)
    {
        mouse(QEvent::MouseButtonPress, button, button, points.first());
        for (const QPoint &p : points.mid(1))
            mouse(QEvent::MouseMove, Qt::NoButton, button, p);
        mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, points.last());
    }
    // Asks the form again at each call, so a test sees the present picture even after the form has
    // put another in its place.
    const TBitmap &glyph() { return form->Image->picture().Canvas(); }
};

TEST_F(DrawingFormTest, DraggingOnTheMagnifiedViewDrawsAndErasesStrokes)
{
    // N2 gives an empty glyph to start from. The second use further down relies on it too: the row
    // still drawn there must be gone for the count of 9 to hold.
    form->N2->trigger();
    // Cells are 9 view pixels: (4, 4) is in cell (0, 0), (290, 4) past the glyph.
    drag(Qt::LeftButton, {{4, 4}, {4 + 9 * 20, 4}});
    // The stroke ends at view x 184, and 184 / 9 is 20 in whole cells, so it covers the 21 cells
    // from 0 to 20.
    std::set<std::pair<int, int>> row;
    for (int x = 0; x <= 20; ++x)
        row.insert({x, 0});
    EXPECT_EQ(inked(glyph()), row);
    // The magnified view follows the glyph.
    EXPECT_EQ(form->BigImage->picture().Canvas().Pixel(9 * 20 + 4, 4), clBlack);

    // Erases from cell 5 (46 / 9) to cell 30 (270 / 9), beyond the end of the drawn row; the cells
    // 0 to 4 stay.
    drag(Qt::RightButton, {{9 * 5 + 1, 2}, {9 * 30, 2}});
    row.clear();
    for (int x = 0; x < 5; ++x)
        row.insert({x, 0});
    EXPECT_EQ(inked(glyph()), row);

    // A wider pen.
    form->N2->trigger();
    form->Pen3Item->trigger();
    // View point 94 lies in cell 10, away from the edges, so the whole 3 by 3 square of the pen
    // fits.
    drag(Qt::LeftButton, {{9 * 10 + 4, 9 * 10 + 4}});
    EXPECT_EQ(inked(glyph()).size(), 9u);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DrawingFormTest, MovingWithoutAPressedButtonDrawsNothing)
{
    form->N2->trigger();
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {40, 40});
    // A button is held during this drag, but not one that draws or erases, so a test for just any
    // held button would fail here.
    drag(Qt::MiddleButton, {{4, 4}, {100, 100}});
    EXPECT_TRUE(inked(glyph()).empty());
}

TEST_F(DrawingFormTest, RecognisesAtTheEndOfEachStrokeWhenAsked)
{
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->N2->trigger();
    // Emptied so that the text found after a stroke can only come from that stroke. The first is
    // drawn with the option off and must leave it empty, the second with it on.
    form->ResultEdit->setText("");
    drag(Qt::LeftButton, {{4, 4}, {40, 4}});
    EXPECT_EQ(form->ResultEdit->text(), "");
    form->RecognizeWhileDrawingItem->trigger();
    drag(Qt::LeftButton, {{4, 40}, {40, 40}});
    EXPECT_EQ(form->ResultEdit->text(), "А");
}

TEST_F(DrawingFormTest, SavedSampleIsABitmapNamedByItsLetterAndNeverReplacesAFile)
{
    QTemporaryDir dir;
    // The folder does not exist yet, so saving has to make it. The slash at the end matters
    // because the file name is simply appended to this text further down.
    form->Session().SampleFolder = dir.filePath("новая") + "/";
    form->N2->trigger();
    drag(Qt::LeftButton, {{4, 4}, {100, 100}});
    form->RightAnswerEdit->setText("ж");
    form->SaveSampleItem->trigger();
    form->SaveSampleItem->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QStringList files = QDir(form->Session().SampleFolder).entryList(QDir::Files, QDir::Name);
    // The lower-case answer gives a capital in the name, and the second save of the same drawing
    // takes the next number instead of the first file's name.
    EXPECT_EQ(files, (QStringList{"Ж_свой_1.bmp", "Ж_свой_2.bmp"}));
    EXPECT_EQ(form->StatusText()->text(), "Образец сохранён: Ж_свой_2.bmp");
    const TPicture saved = LoadPictureFromFile((form->Session().SampleFolder + files.first()).toStdString());
    ASSERT_TRUE(saved.IsBitmap());
    // Read back through the picture loader and compared pixel by pixel, so that a valid bitmap
    // with the wrong drawing does not pass.
    EXPECT_EQ(inked(saved.Canvas()), inked(glyph()));
}

// Makes a one-byte file where the test needs something that is not a folder. It returns void
// because ASSERT_TRUE leaves the function with a plain return.
void writeBytesTo(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(OwnSampleTest, RefusalsWriteNothing)
{
    // One black pixel is enough for a glyph not to be empty, so the rows about the answer and the
    // size cannot be refused for a missing drawing.
    TBitmap ink = blank();
    ink.SetPixel(3, 3, clBlack);
    TBitmap bigInk = blank(33, 32);
    bigInk.SetPixel(3, 3, clBlack);
    const struct {
        const char *name;
        TBitmap glyph;
        const char *answer;
        const char *message;
    } rows[] = {
        {"no answer", ink, "", "Образец не сохранён: не задан правильный ответ."},
        {"latin letter", ink, "A", "Образец не сохранён: правильный ответ должен начинаться с русской буквы."},
        {"digit", ink, "7", "Образец не сохранён: правильный ответ должен начинаться с русской буквы."},
        {"empty glyph", blank(), "Ж", "Образец не сохранён: рисунок пуст."},
        {"other size", bigInk, "Ж", "Образец не сохранён: нужен рисунок 32×32 точки."},
        {"no bitmap", TBitmap(), "Ж", "Образец не сохранён: нужен рисунок 32×32 точки."},
    };
    QTemporaryDir dir;
    const QString folder = dir.filePath("samples");
    for (const auto &row : rows) {
        try {
            SaveOwnSample(row.glyph, QString::fromUtf8(row.answer), folder);
            ADD_FAILURE() << row.name;
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), row.message) << row.name;
        }
    }
    // The folder itself must not appear either, so all these refusals have to come before it is
    // made.
    EXPECT_FALSE(QDir(folder).exists());

    // A folder that cannot be made is named, with what stands in its way.
    writeBytesTo(dir.filePath("file"));
    // A path that runs through a regular file, under which no folder can be made.
    const QString blocked = dir.filePath("file/samples");
    try {
        SaveOwnSample(ink, QStringLiteral("Ж"), blocked);
        ADD_FAILURE() << "saved under a file";
    } catch (const Exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Образец не сохранён: папку «%1» не создать: «%2» — файл, а не папка.")
                      .arg(blocked, dir.filePath("file")));
    }
}

// Every share right says how many samples it is of, during a run and at
// its end, in either language.
TEST(TeachingStatusTest, TextsOfARun)
{
    // Each text is whole, so the separators, the wording and the decimal sign, a comma in Russian
    // and a point in English, are all fixed here.
    const struct {
        const char *language, *starting, *passed, *completed, *stopped, *failed;
    } rows[] = {
        {"ru", "Проход 3 из 20 · образцов в этом проходе 41, всего 833",
         "Проход 3 из 20 · образцов в этом проходе 41, всего 833 · верно в прошлом проходе 87,5% из 392",
         "Обучение завершено · образцов всего 7920 за 3,2 с · верно в последнем проходе 99,0% из 396",
         "Обучение остановлено на проходе 4 · образцов всего 1584 за 0,5 с",
         "Обучение прервано на проходе 1 · образцов всего 0 за 0,0 с"},
        {"en", "Pass 3 of 20 · samples: 41 in this pass, 833 in all",
         "Pass 3 of 20 · samples: 41 in this pass, 833 in all · right in the previous pass 87.5% of 392",
         "Teaching finished · 7920 samples in all in 3.2 s · right in the last pass 99.0% of 396",
         "Teaching stopped at pass 4 · 1584 samples in all in 0.5 s",
         "Teaching interrupted at pass 1 · 0 samples in all in 0.0 s"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.language);
        // A named local, so that it lasts through all the checks of this row.
        const TSpokenLanguage spoken(QString::fromLatin1(row.language));
        // Pass 3 of 20, 41 samples in this pass, 833 in all. The empty field is the share right in
        // the previous pass; while it is empty the text leaves that part out.
        TRunProgress progress{3, 20, 41, {}, 833};
        EXPECT_EQ(RunProgressText(progress), row.starting);
        progress.lastPassRight = TPassRight{0.875, 392};
        EXPECT_EQ(RunProgressText(progress), row.passed);
        // Seconds and percentages are shown to one decimal: 3.21 becomes 3.2 and a share of 0.99
        // becomes 99.0%.
        EXPECT_EQ(RunEndText(TRunEnd::Completed, 20, 7920, 3.21, TPassRight{0.99, 396}), row.completed);
        // No share is passed for a run that was stopped or failed, and the text then ends at the
        // time.
        EXPECT_EQ(RunEndText(TRunEnd::Stopped, 4, 1584, 0.5), row.stopped);
        EXPECT_EQ(RunEndText(TRunEnd::Failed, 1, 0, 0.0), row.failed);
    }
}

// A run that found no sample teaches nothing, as the classic run does, and
// the status bar says so.
TEST(TeachingStatusTest, RunThatFoundNoSampleSaysSo)
{
    // With a count of 0 neither the 20 passes nor the time is mentioned.
    EXPECT_EQ(RunEndText(TRunEnd::Completed, 20, 0, 0.01), "Обучение завершено · образцы не найдены");
}

} // namespace
