/*
 * Exercises the glyph editor: drawing with the mouse, opening picture files, undo and redo, and
 * the magnified view that has to follow the glyph. The fixtures build on one another:
 * GlyphEditorTest starts from a shown form with a blank glyph, and GlyphOpenTest adds a temporary
 * folder and a played file dialog. Tests act through mouse events, menu items or open(), then
 * mostly compare whole bitmaps, with MagnifyGlyph of the expected glyph as the view's expected
 * picture. Messages raised on the way gather in errors, so a test clears it before counting those
 * of a later action.
 */
#include "MainFormFixture.h"

#include "GlyphSupport.h"
#include "drawing/GlyphHistory.h"
#include "platform/BmpCodec.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Image.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
// A glyph control's pixel as the magnified view shows it.
TColor cell(const TImage *view, int x, int y)
{
    // The 288 by 288 view gives each pixel of a 32 by 32 glyph a block of 9 by 9, and adding 4
    // reads the middle of the block. Glyph pixel (3, 30) is thus read at (31, 274).
    return view->picture().Canvas().Pixel(9 * x + 4, 9 * y + 4);
}
}

class GlyphEditorTest : public MainFormTest {
protected:
    // The base SetUp has to run first because it makes the form. The recognition page is then
    // brought forward and N2 gives a blank glyph, so tests may take a new TBitmap(32, 32) as their
    // starting picture.
    void SetUp() override
    {
        MainFormTest::SetUp();
        form->show();
        form->PracticePage->setCurrentWidget(form->RecognitionPage);
        form->N2->trigger();
        ShowView();
    }
    void ShowView() { form->ShowBigImage(form->Image, form->BigImage); }
    TColor glyphPixel(int x, int y) const { return form->Image->picture().Canvas().Pixel(x, y); }
    // Sets up a pixel without going through the mouse handlers. changed() has to follow the canvas
    // write: some tests read the magnified view straight afterwards without calling ShowView().
    void setGlyphPixel(int x, int y, TColor colour)
    {
        form->Image->picture().Canvas().SetPixel(x, y, colour);
        form->Image->changed();
    }
};

// One row of the button table: pixel (7, 9) starts as before, the buttons go down one after
// another with none released, and the pixel must then be after.
struct DrawCase {
    const char *name;
    std::vector<Qt::MouseButton> pressed; // held down in this order
    TColor before;
    TColor after;
};

void PrintTo(const DrawCase &c, std::ostream *out)
{
    *out << c.name;
}

class GlyphDrawTest : public GlyphEditorTest, public testing::WithParamInterface<DrawCase> {};

TEST_P(GlyphDrawTest, OnePressChangesOnePixelAndTheViewFollows)
{
    const DrawCase &c = GetParam();
    setGlyphPixel(7, 9, c.before);
    // Starting from the whole glyph and altering one pixel makes the comparison below fail as well
    // when a press touches a neighbouring pixel.
    TBitmap expected = form->Image->picture().Canvas();
    expected.SetPixel(7, 9, c.after);

    for (Qt::MouseButton button : c.pressed)
        QTest::mousePress(form->Image, button, {}, QPoint(7, 9));

    // These checks stand before the releases, so the view has to follow the press itself and can't
    // wait for the click that a release would complete.
    EXPECT_EQ(form->Image->picture().Canvas(), expected);
    EXPECT_EQ(form->BigImage->picture().Canvas(), MagnifyGlyph(expected, 32, 32, 288, 288));
    EXPECT_TRUE(errors.isEmpty());
    // Releasing in reverse order leaves no button held when the test ends.
    for (auto it = c.pressed.rbegin(); it != c.pressed.rend(); ++it)
        QTest::mouseRelease(form->Image, *it, {}, QPoint(7, 9));
}

// The two-button rows show that white wins in either order. Left then right blackens and then
// whitens; right then left whitens, and the left press adds no black while the right button is
// still held.
INSTANTIATE_TEST_SUITE_P(
    Buttons, GlyphDrawTest,
    testing::Values(DrawCase{"LeftBlackens", {Qt::LeftButton}, clWhite, clBlack},
                    DrawCase{"RightWhitens", {Qt::RightButton}, clBlack, clWhite},
                    DrawCase{"LeftThenRightLeavesWhite", {Qt::LeftButton, Qt::RightButton}, clWhite, clWhite},
                    DrawCase{"RightThenLeftLeavesWhite", {Qt::RightButton, Qt::LeftButton}, clBlack, clWhite},
                    DrawCase{"MiddleChangesNothingOnWhite", {Qt::MiddleButton}, clWhite, clWhite},
                    DrawCase{"MiddleChangesNothingOnBlack", {Qt::MiddleButton}, clBlack, clBlack}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GlyphEditorTest, LeftClickOverTheGlyphRepaintsTheView)
{
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(3, 30));
    EXPECT_EQ(glyphPixel(3, 30), clBlack);
    EXPECT_EQ(cell(form->BigImage, 3, 30), clBlack);
    EXPECT_EQ(form->BigImage->picture().Canvas(), MagnifyGlyph(form->Image->picture().Canvas(), 32, 32, 288, 288));
    // shownImage() is checked apart from the picture, so that a canvas updated without the widget
    // showing it doesn't pass.
    EXPECT_EQ(BitmapFromQImage(form->BigImage->shownImage()), form->BigImage->picture().Canvas());
}

TEST_F(GlyphEditorTest, ReleaseOutsideTheGlyphGivesNoClick)
{
    int clicks = 0;
    QObject::connect(form->Image, &TImage::clicked, form.get(), [&] { ++clicks; });
    QTest::mousePress(form->Image, Qt::LeftButton, {}, QPoint(3, 3));
    // x = 40 lies beyond the 32 columns of the glyph, so the release gives no clicked signal. The
    // pixel and the view must already be right from the press alone.
    QTest::mouseRelease(form->Image, Qt::LeftButton, {}, QPoint(40, 3));
    EXPECT_EQ(glyphPixel(3, 3), clBlack);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cell(form->BigImage, 3, 3), clBlack);
}

TEST_F(GlyphEditorTest, RightClickWhitensThePixelInTheView)
{
    setGlyphPixel(4, 4, clBlack);
    ASSERT_EQ(cell(form->BigImage, 4, 4), clBlack);
    QTest::mouseClick(form->Image, Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(glyphPixel(4, 4), clWhite);
    EXPECT_EQ(cell(form->BigImage, 4, 4), clWhite);
}

TEST_F(GlyphEditorTest, DraggingChangesOnlyThePressedPixel)
{
    QTest::mousePress(form->Image, Qt::LeftButton, {}, QPoint(10, 10));
    for (int x = 11; x < 20; ++x)
        QTest::mouseMove(form->Image, QPoint(x, 10));
    QTest::mouseRelease(form->Image, Qt::LeftButton, {}, QPoint(19, 10));
    // The glyph was blank before the press, so a blank bitmap with the one pressed pixel is the
    // full expected result, and a mark left by any of the moves from x = 11 to 19 would show up.
    TBitmap expected(32, 32);
    expected.SetPixel(10, 10, clBlack);
    EXPECT_EQ(form->Image->picture().Canvas(), expected);
}

TEST_F(GlyphEditorTest, NewPictureBlanksTheGlyphAndTheViewButNotTheAnswer)
{
    setGlyphPixel(1, 1, clBlack);
    ASSERT_EQ(cell(form->BigImage, 1, 1), clBlack);
    form->RightAnswerEdit->setText("Ж");
    form->N2->trigger();
    EXPECT_EQ(form->Image->picture().Canvas(), TBitmap(32, 32));
    EXPECT_EQ(cell(form->BigImage, 1, 1), clWhite);
    EXPECT_EQ(form->RightAnswerEdit->text(), "Ж");
}

// Opening files: the dialog is played by a runner that confirms a given
// path, or cancels when it is empty.
class GlyphOpenTest : public GlyphEditorTest {
protected:
    void SetUp() override
    {
        GlyphEditorTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        form->OpenDialog.setRunner([this](QFileDialog &dialog) {
            if (answer.isEmpty())
                return false;
            dialog.selectFile(answer);
            return true;
        });
    }
    // Returns the full path, ready for open(). The QFile closes when it goes out of scope, which
    // flushes the bytes before the caller gets to open the file.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString writeBitmap(const QString &name, const TBitmap &bitmap)
    {
        const std::vector<std::uint8_t> bytes = EncodeBmp24(bitmap);
        return write(name, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    }
    void open(const QString &path)
    {
        // The runner reads answer while the click is being handled, so it has to be set first. An
        // empty path makes the runner return false, which plays a cancelled dialog.
        answer = path;
        QTest::mouseClick(form->OpenButton, Qt::LeftButton);
    }

    QTemporaryDir dir;
    QString answer;
};

TEST_F(GlyphOpenTest, OpeningABitmapShowsItAndTakesTheAnswerFromTheName)
{
    TBitmap sample(32, 32);
    sample.FillRect(0, 0, 16, 32, clBlack);
    open(writeBitmap("жук.bmp", sample));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(form->Image->picture().Canvas(), sample);
    // Only the first letter of the file name is taken, in the case it is written in: "жук.bmp"
    // gives "ж", not "Ж".
    EXPECT_EQ(form->RightAnswerEdit->text(), "ж");
    EXPECT_EQ(form->BigImage->picture().Canvas(), MagnifyGlyph(sample, 32, 32, 288, 288));
    EXPECT_EQ(form->OpenDialog.InitialDir, AppDir() + "Images/");

    // The upper-case extension must be accepted too, and the blank bitmap has to replace the
    // half-black one completely.
    open(writeBitmap("7.BMP", TBitmap(32, 32)));
    EXPECT_EQ(form->RightAnswerEdit->text(), "7");
    EXPECT_EQ(form->Image->picture().Canvas(), TBitmap(32, 32));
}

TEST_F(GlyphOpenTest, ALargerBitmapLoadsWholeAndTheViewShowsItsCorner)
{
    TBitmap big(40, 40);
    // The view covers only the top left 32 by 32 pixels. (31, 31) is its last cell, while (35, 35)
    // has no cell at all and is seen only by comparing the loaded glyph with the whole 40 by 40
    // bitmap.
    big.SetPixel(31, 31, clBlack);
    big.SetPixel(35, 35, clBlack);
    open(writeBitmap("Б.bmp", big));
    EXPECT_EQ(form->Image->picture().Canvas(), big);
    EXPECT_EQ(cell(form->BigImage, 31, 31), clBlack);
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(glyphPixel(30, 30), clBlack);
}

TEST_F(GlyphOpenTest, CancellingRepaintsTheViewFromTheUnchangedGlyph)
{
    setGlyphPixel(2, 2, clBlack); // the view is stale now
    form->RightAnswerEdit->setText("Я");
    open(QString());
    EXPECT_EQ(cell(form->BigImage, 2, 2), clBlack);
    EXPECT_EQ(form->RightAnswerEdit->text(), "Я");
    EXPECT_TRUE(errors.isEmpty());
}

struct BrokenFileCase {
    const char *name;
    const char *fileName;   // written into the folder unless bytes is null
    const char *bytes;
    // Given apart from bytes because the data may hold zeros: "BM\x10\0\0" is 5 bytes long, but a
    // search for the terminator would stop at 3.
    int size;
    const char *message;    // %1 stands for the full path
};

void PrintTo(const BrokenFileCase &c, std::ostream *out)
{
    *out << c.name;
}

class GlyphOpenFailureTest : public GlyphOpenTest, public testing::WithParamInterface<BrokenFileCase> {};

TEST_P(GlyphOpenFailureTest, ShowsTheLoadersMessageAndChangesNothing)
{
    const BrokenFileCase &c = GetParam();
    setGlyphPixel(5, 6, clBlack);
    // Brings the view in line with the glyph before both are recorded, so that a repaint after the
    // failed load can't be mistaken for a change.
    ShowView();
    form->RightAnswerEdit->setText("Ю");
    const TBitmap glyph = form->Image->picture().Canvas();
    const TBitmap view = form->BigImage->picture().Canvas();

    // With null bytes no file is written and only the path is built, which gives the loader a name
    // that doesn't exist in the folder.
    const QString path = c.bytes ? write(QString::fromUtf8(c.fileName), QByteArray(c.bytes, c.size))
                                 : dir.filePath(QString::fromUtf8(c.fileName));
    open(path);

    const QString message = QString::fromUtf8(c.message);
    // arg() is called only where the message has a %1, because Qt prints a warning when there is
    // no marker to fill. Comparing whole lists also demands that exactly one message was shown.
    EXPECT_EQ(errors, QStringList{message.contains("%1") ? message.arg(path) : message});
    EXPECT_EQ(captions, QStringList{"VelmikOCR"});
    EXPECT_EQ(form->Image->picture().Canvas(), glyph);
    EXPECT_EQ(form->BigImage->picture().Canvas(), view);
    EXPECT_EQ(form->RightAnswerEdit->text(), "Ю");
}

// The first two rows start with the BM of a bitmap and are still refused by their extension, an
// empty one being reported as a bare dot. The last two get past the extension: one has the wrong
// opening bytes, the other ends before the 14 bytes of a bitmap file header.
INSTANTIATE_TEST_SUITE_P(
    Files, GlyphOpenFailureTest,
    testing::Values(
        BrokenFileCase{"NoExtension", "Ж", "BM", 2, "Unknown picture file extension (.)"},
        BrokenFileCase{"TextExtension", "Ж.txt", "BM", 2, "Unknown picture file extension (.txt)"},
        BrokenFileCase{"Missing", "Нет.bmp", nullptr, 0, "Cannot open file \"%1\". No such file or directory."},
        BrokenFileCase{"NotABitmap", "Ж.bmp", "GIF89a and then some more bytes", 31, "Bitmap image is not valid."},
        BrokenFileCase{"ShorterThanTheHeader", "Ж.bmp", "BM\x10\0\0", 5, "Stream read error."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GlyphOpenTest, AJpegLoadsButCannotBeDrawnOnUntilANewPicture)
{
    setGlyphPixel(1, 1, clBlack);
    ShowView();
    ASSERT_EQ(cell(form->BigImage, 1, 1), clBlack);
    open(QStringLiteral(VELMIK_TEST_DATA "/pictures/baseline_colour.jpg"));
    // The load itself succeeds, as the kind and the answer "b" from the file name show. The single
    // message comes from repainting the view, which needs a bitmap to magnify.
    EXPECT_EQ(errors, QStringList{"Can only modify an image if it contains a bitmap."});
    EXPECT_EQ(form->Image->picture().Kind(), TPictureKind::Jpeg);
    EXPECT_EQ(form->RightAnswerEdit->text(), "b");
    // The view must go blank and not keep the former glyph, whose cell (1, 1) was black just
    // before the file was opened.
    EXPECT_EQ(form->BigImage->picture().Canvas(), TBitmap(288, 288));
    EXPECT_EQ(BitmapFromQImage(form->BigImage->shownImage()), TBitmap(288, 288));

    errors.clear();
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(form->Image, Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_EQ(errors.size(), 3); // two presses and one click
    for (const QString &error : errors)
        EXPECT_EQ(error, "Can only modify an image if it contains a bitmap.");
    EXPECT_EQ(form->Image->picture().Kind(), TPictureKind::Jpeg);

    errors.clear();
    // A new picture puts a bitmap back in place of the JPEG, so the same left click that was
    // refused above now draws.
    form->N2->trigger();
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(cell(form->BigImage, 1, 1), clBlack);
}

TEST_F(GlyphOpenTest, RecognizingAJpegGlyphTurnsItIntoAnEmptyBitmap)
{
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    open(QStringLiteral(VELMIK_TEST_DATA "/pictures/baseline_colour.jpg"));
    // Opening the JPEG has already left a message; dropping it lets the next check speak for the
    // recognition alone.
    errors.clear();
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_TRUE(form->Image->picture().IsBitmap());
    // The picture turns into a bitmap with no pixels, not a converted copy of the JPEG, and
    // recognition still has to answer with one character.
    EXPECT_TRUE(form->Image->picture().Canvas().Empty());
    EXPECT_EQ(form->ResultEdit->text().size(), 1);
}

namespace {

// Plays a whole stroke with the button held during each move, and returns after the events are
// handled because sendEvent is synchronous. The list must hold at least one point, as first() and
// last() are taken. Points are in view pixels: (200, 250) on the magnified view falls on glyph
// pixel (22, 27).
void dragOn(QWidget *view, Qt::MouseButton button, const QList<QPoint> &points)
{
    auto send = [view](QEvent::Type type, Qt::MouseButton pressed, Qt::MouseButtons held, QPoint at) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), pressed, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, button, button, points.first());
    for (const QPoint &p : points.mid(1))
        send(QEvent::MouseMove, Qt::NoButton, button, p);
    send(QEvent::MouseButtonRelease, button, Qt::NoButton, points.last());
}

} // namespace

// Whatever changes the glyph, the magnified view shows it as it is, on screen
// too, with no repaint asked for.
TEST_F(GlyphOpenTest, TheViewEqualsTheGlyphAfterEveryChange)
{
    TBitmap letter(32, 32);
    letter.FillRect(4, 4, 20, 28, clBlack);
    const QString bitmapFile = writeBitmap("Л.bmp", letter);
    const QString jpegFile = QStringLiteral(VELMIK_TEST_DATA "/pictures/baseline_colour.jpg");
    // The sample gets a folder of its own so that the teaching run doesn't meet the other bitmap,
    // and the glyph it leaves can only be this sample.
    const QDir samples(dir.filePath("samples"));
    ASSERT_TRUE(QDir().mkpath(samples.path()));
    TBitmap sample(32, 32);
    sample.FillRect(10, 0, 12, 32, clBlack);
    const std::vector<std::uint8_t> sampleBytes = EncodeBmp24(sample);
    QFile sampleFile(samples.filePath("Т.bmp"));
    ASSERT_TRUE(sampleFile.open(QIODevice::WriteOnly));
    sampleFile.write(reinterpret_cast<const char *>(sampleBytes.data()), qsizetype(sampleBytes.size()));
    // Closing writes out buffered bytes; the file object lives until the end of the test, so
    // without this the teaching run could read an incomplete sample.
    sampleFile.close();

    // The rows run in order on the same form and each starts from the glyph the former one left.
    // The first leaves the button down and the second releases it, so they can't be reordered
    // freely.
    const struct {
        const char *name;
        std::function<void()> change;
    } rows[] = {
        {"left press", [&] { QTest::mousePress(form->Image, Qt::LeftButton, {}, QPoint(7, 9)); }},
        {"release of that press", [&] { QTest::mouseRelease(form->Image, Qt::LeftButton, {}, QPoint(7, 9)); }},
        {"right press", [&] { QTest::mouseClick(form->Image, Qt::RightButton, {}, QPoint(7, 9)); }},
        {"left press released outside",
         [&] {
             QTest::mousePress(form->Image, Qt::LeftButton, {}, QPoint(3, 3));
             QTest::mouseRelease(form->Image, Qt::LeftButton, {}, QPoint(40, 3));
         }},
        {"stroke on the view", [&] { dragOn(form->BigImage, Qt::LeftButton, {{4, 40}, {200, 40}, {200, 250}}); }},
        {"erasing stroke on the view", [&] { dragOn(form->BigImage, Qt::RightButton, {{100, 40}, {200, 40}}); }},
        {"new picture", [&] { form->N2->trigger(); }},
        {"open", [&] { open(bitmapFile); }},
        {"open cancelled", [&] { open(QString()); }},
        {"sample opened from a view", [&] { form->OpenSample(bitmapFile); }},
        {"sample of a teaching run",
         [&] {
             form->N2->trigger();
             form->Session().SampleFolder = samples.path() + "/";
             QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
             form->ArrTeachEdit->setText("1");
             QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
             // Proves that the run really showed the sample. A failure returns from this lambda
             // only, so the loop still checks the view and goes on to the next row.
             ASSERT_EQ(form->Image->picture().Canvas(), sample);
         }},
        {"open a jpeg", [&] { open(jpegFile); }},
        {"new picture over a jpeg", [&] { form->N2->trigger(); }},
        {"recognizing a jpeg", [&] {
             // Each of the two rows that open the JPEG adds one message and the recognition adds
             // none, which makes the two expected at the end.
             open(jpegFile);
             QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        const TPicture &glyph = form->Image->picture();
        // A picture that is no bitmap can't be magnified, so a blank view is expected for it.
        const TBitmap expected = glyph.IsBitmap() ? MagnifyGlyph(glyph.Canvas(), 32, 32, 288, 288) : TBitmap(288, 288);
        EXPECT_EQ(form->BigImage->picture().Canvas(), expected);
        EXPECT_EQ(BitmapFromQImage(form->BigImage->shownImage()), expected);
    }
    // Only the classic repaints of a picture that is no bitmap say so.
    EXPECT_EQ(errors, QStringList(2, "Can only modify an image if it contains a bitmap."));
}

// Every change of the glyph by the user is one step of "Правка", named in
// its menu item; undo and redo walk the steps and put back the exact pixels.
TEST_F(GlyphOpenTest, UndoAndRedoWalkTheGlyphsStepsExactly)
{
    TBitmap letter(32, 32);
    letter.FillRect(4, 4, 20, 28, clBlack);
    const QString bitmapFile = writeBitmap("Л.bmp", letter);
    TBitmap sample(32, 32);
    sample.FillRect(10, 0, 12, 32, clBlack);
    const QString sampleFile = writeBitmap("Т.bmp", sample);
    // The new picture made during set-up must not count as a step, or the first undo item would
    // not start disabled.
    form->GlyphHistory().Forget();
    form->show();
    QApplication::setActiveWindow(form.get());
    // Key sequences reach the menu shortcuts only in an active window, so the test waits for
    // activation before it sends any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    const struct {
        const char *undoText;
        std::function<void()> change;
    } steps[] = {
        {"Отменить штрих", [&] { dragOn(form->BigImage, Qt::LeftButton, {{4, 40}, {200, 40}, {200, 250}}); }},
        {"Отменить точку", [&] { QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(30, 2)); }},
        {"Отменить штрих", [&] { dragOn(form->BigImage, Qt::RightButton, {{100, 40}, {200, 40}}); }},
        {"Отменить новый рисунок", [&] { form->N2->trigger(); }},
        {"Отменить открытие рисунка", [&] { open(bitmapFile); }},
        {"Отменить образец", [&] { form->OpenSample(sampleFile); }},
    };
    // states[i] is the glyph before steps[i] and states[i + 1] the glyph after it, so six steps
    // give seven states.
    std::vector<TBitmap> states{form->Image->picture().Canvas()};
    EXPECT_FALSE(form->UndoItem->isEnabled());
    EXPECT_EQ(form->UndoItem->text(), "Отменить");
    for (const auto &step : steps) {
        step.change();
        states.push_back(form->Image->picture().Canvas());
        // A change that leaves the glyph as it was makes no step and would shift the indices
        // below. The erasing drag therefore follows part of the first stroke's path, from column
        // 11 to 22 on row 4.
        EXPECT_NE(states.back(), states[states.size() - 2]) << step.undoText;
        EXPECT_EQ(form->UndoItem->text(), step.undoText);
    }
    // Back to the start by Ctrl+Z, then forward again by Ctrl+Shift+Z.
    for (size_t i = std::size(steps); i-- > 0;) {
        SCOPED_TRACE(steps[i].undoText);
        ASSERT_TRUE(form->UndoItem->isEnabled());
        QTest::keySequence(form.get(), QKeySequence("Ctrl+Z"));
        // i runs from 5 down to 0 here, and undoing steps[i] must bring back states[i], the glyph
        // from before that step.
        EXPECT_EQ(form->Image->picture().Canvas(), states[i]);
        EXPECT_EQ(BitmapFromQImage(form->BigImage->shownImage()), MagnifyGlyph(states[i], 32, 32, 288, 288));
        EXPECT_EQ(form->RedoItem->text(), QString(steps[i].undoText).replace("Отменить", "Повторить"));
    }
    EXPECT_FALSE(form->UndoItem->isEnabled());
    for (size_t i = 0; i < std::size(steps); ++i) {
        ASSERT_TRUE(form->RedoItem->isEnabled());
        QTest::keySequence(form.get(), QKeySequence("Ctrl+Shift+Z"));
        EXPECT_EQ(form->Image->picture().Canvas(), states[i + 1]) << steps[i].undoText;
    }
    EXPECT_FALSE(form->RedoItem->isEnabled());
    // A new step after an undo drops the steps undone.
    form->UndoItem->trigger();
    form->UndoItem->trigger();
    dragOn(form->BigImage, Qt::LeftButton, {{4, 250}, {200, 250}});
    EXPECT_FALSE(form->RedoItem->isEnabled());
    form->UndoItem->trigger();
    // Two undos lead from states[6] to states[4], the blank glyph left by the fourth step. The new
    // stroke starts there, so undoing it has to return to that same state.
    EXPECT_EQ(form->Image->picture().Canvas(), states[std::size(steps) - 2]);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// What changes nothing is no step, and a teaching run's samples are none of
// the user's: the run leaves nothing to undo.
TEST_F(GlyphOpenTest, NoStepForNothingChangedNorForATeachingRun)
{
    form->GlyphHistory().Forget();
    // None of these three can alter a blank glyph: erasing finds only white, a new picture is
    // blank again, and the dialog is cancelled.
    dragOn(form->BigImage, Qt::RightButton, {{100, 40}, {200, 40}});
    form->N2->trigger();
    open(QString());
    EXPECT_FALSE(form->UndoItem->isEnabled());

    dragOn(form->BigImage, Qt::LeftButton, {{4, 40}, {200, 40}});
    // There has to be a user's step before the run, otherwise the disabled undo item afterwards
    // would prove nothing about the run dropping it.
    ASSERT_TRUE(form->UndoItem->isEnabled());
    TBitmap sample(32, 32);
    sample.FillRect(10, 0, 12, 32, clBlack);
    // QFile doesn't create missing folders, so this one must exist before writeBitmap() writes
    // into it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("samples")));
    writeBitmap("samples/Т.bmp", sample);
    form->Session().SampleFolder = dir.filePath("samples") + "/";
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->ArrTeachEdit->setText("1");
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    ASSERT_EQ(form->Image->picture().Canvas(), sample);
    // The stroke drawn before the run is gone from the history too, so undo can't step back over
    // the samples to the user's older drawing.
    EXPECT_FALSE(form->UndoItem->isEnabled());
    EXPECT_FALSE(form->RedoItem->isEnabled());
    // The next stroke undoes back to the run's last sample.
    dragOn(form->BigImage, Qt::LeftButton, {{4, 250}, {200, 250}});
    form->UndoItem->trigger();
    EXPECT_EQ(form->Image->picture().Canvas(), sample);
}
