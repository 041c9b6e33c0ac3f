/*
 * Runs the collection round as a pupil meets it: started from the main window's menu, drawn on the
 * main window's glyph, and steered with the round window's buttons or Enter. The fixture answers
 * the start question itself and points the session at a temporary folder, which has to happen
 * before the round is opened. Tests then draw, press a button, and compare the prompt, the note
 * and the files on disk. Later tests cover the start dialog, the wording of sample counts, and the
 * window's size and layout.
 */
#include "GlyphSupport.h"
#include "MainFormFixture.h"

#include "CollectionRoundWindow.h"
#include "app/Locations.h"
#include "drawing/GlyphHistory.h"
#include "glyph/Glyph.h"
#include "platform/PictureLoader.h"
#include "teaching/OwnSamples.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The main window with its own samples in a fresh folder, and a collection
// round for "Маша" in the alphabet's order one menu click away.
class RoundWindowTest : public MainFormTest {
protected:
    // The base set-up comes first because the lines below already use form.
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The closing slash is needed: file names are appended straight to this string.
        form->Session().SampleFolder = dir.filePath("own") + "/";
        // Takes the place of asking the user. It reads start when called, so a test can change the
        // answer between two openings, and an empty one stands for a cancelled question.
        form->AskRoundStart = [this]() -> std::optional<TRoundStart> {
            ++starts;
            return start;
        };
    }

    // Goes through the menu item as a user would. The result is null when no round was started.
    TCollectionRoundWindow *open()
    {
        form->CollectSamplesItem->trigger();
        return form->RoundWindow();
    }
    // Puts a ready glyph in place of the pupil's strokes; x moves the bar, so saved drawings can
    // be told apart.
    void draw(int x = 10) { form->Image->setPicture(InkBarGlyph(x)); }
    QStringList files() const { return QDir(form->Session().SampleFolder).entryList(QDir::Files, QDir::Name); }
    bool glyphIsBlank() const { return !HasInk(*form->Glyph()); }
    // The letter the window asks for, as its prompt names it.
    static QString asked(const TCollectionRoundWindow &round) { return round.Prompt()->text().section(' ', -1); }

    QTemporaryDir dir;
    std::optional<TRoundStart> start = TRoundStart{QStringLiteral("Маша"), TCollectionRound::TOrder::Alphabet};
    // Counts how often the start question was asked, which shows whether a menu click began a
    // round or reused the open one.
    int starts = 0;
};

TEST_F(RoundWindowTest, SavesEachLetterDrawnClearsTheGlyphAndMovesOn)
{
    TCollectionRoundWindow *round = open();
    ASSERT_NE(round, nullptr);
    EXPECT_TRUE(round->isVisible());
    // It must not be modal, or the pupil could not draw in the main window while it is open.
    EXPECT_FALSE(round->isModal());
    EXPECT_EQ(round->Prompt()->text(), "Нарисуйте букву А");
    EXPECT_EQ(round->Progress()->text(), "1 из 33");
    EXPECT_FALSE(round->BackButton()->isEnabled());
    EXPECT_TRUE(glyphIsBlank()) << "the round starts on a blank glyph";

    draw();
    // Gives the history a step to undo. Without it the later check that undo is disabled would
    // prove nothing.
    form->GlyphHistory().Record(QStringLiteral("штрих"));
    ASSERT_TRUE(form->UndoItem->isEnabled());
    round->NextButton()->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(files(), QStringList{"А_Маша_1.bmp"});
    EXPECT_TRUE(glyphIsBlank());
    // The letter saved is no step to go back to.
    EXPECT_FALSE(form->UndoItem->isEnabled());
    EXPECT_EQ(round->Prompt()->text(), "Нарисуйте букву Б");
    EXPECT_EQ(round->Progress()->text(), "2 из 33");
    EXPECT_EQ(round->Note()->text(), "Сохранено: А_Маша_1.bmp");
    // Read back from disk to show that the glyph was written before it was cleared: the bar at 10
    // covers column 11 and leaves column 20 white.
    const TPicture saved = LoadPictureFromFile((form->Session().SampleFolder + "А_Маша_1.bmp").toStdString());
    ASSERT_TRUE(saved.IsBitmap());
    EXPECT_EQ(saved.Canvas().Pixel(11, 10), clBlack);
    EXPECT_EQ(saved.Canvas().Pixel(20, 10), clWhite);

    // A second click of the menu brings the same round forward.
    EXPECT_EQ(open(), round);
    // Still 1, so the second click did not ask for a name again.
    EXPECT_EQ(starts, 1);
}

TEST_F(RoundWindowTest, AnEmptyDrawingIsNotSavedAndTheLetterIsAskedAgain)
{
    TCollectionRoundWindow *round = open();
    ASSERT_NE(round, nullptr);
    // Two ways to have nothing drawn: the blank glyph the round starts with, then a picture
    // without a bitmap. Both must end in the window's note, not in an error message.
    for (const bool noBitmap : {false, true}) {
        if (noBitmap)
            form->Image->setPicture(TPicture());
        round->NextButton()->click();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(round->Note()->text(), "Рисунок пуст, ничего не сохранено: нарисуйте букву А.");
        EXPECT_EQ(round->Progress()->text(), "1 из 33");
        EXPECT_TRUE(files().isEmpty());
    }
}

TEST_F(RoundWindowTest, SkipAndBackDeleteOnlyTheFilesThisRoundWrote)
{
    // Another round of the same pupil left a "Б" before.
    SaveOwnSample(InkBarGlyph(4), QStringLiteral("Б"), form->Session().SampleFolder, QStringLiteral("Маша"));
    TCollectionRoundWindow *round = open();
    ASSERT_NE(round, nullptr);
    draw();
    round->NextButton()->click(); // А
    round->SkipButton()->click(); // Б
    draw();
    round->NextButton()->click(); // В
    draw(20);
    round->NextButton()->click(); // Г
    EXPECT_EQ(asked(*round), "Д");
    EXPECT_EQ(files(), (QStringList{"А_Маша_1.bmp", "Б_Маша_1.bmp", "В_Маша_1.bmp", "Г_Маша_1.bmp"}));

    // Each row is the state after one more press of back, starting from "Д" with four files in the
    // folder.
    const struct {
        const char *asked;
        QStringList files;
    } backs[] = {
        {"Г", {"А_Маша_1.bmp", "Б_Маша_1.bmp", "В_Маша_1.bmp"}},
        {"В", {"А_Маша_1.bmp", "Б_Маша_1.bmp"}},
        {"Б", {"А_Маша_1.bmp", "Б_Маша_1.bmp"}}, // skipped: the earlier round's file stays
        {"А", {"Б_Маша_1.bmp"}},
    };
    for (const auto &row : backs) {
        round->BackButton()->click();
        EXPECT_EQ(asked(*round), QString::fromUtf8(row.asked));
        EXPECT_EQ(files(), row.files) << row.asked;
    }
    // Back on the first letter, nothing lies behind it.
    EXPECT_FALSE(round->BackButton()->isEnabled());
    // Drawn again, "Б" goes beside the earlier round's file.
    round->SkipButton()->click();
    draw();
    round->NextButton()->click();
    EXPECT_EQ(files(), (QStringList{"Б_Маша_1.bmp", "Б_Маша_2.bmp"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(RoundWindowTest, TheEndSaysHowManyWereSavedAndWhere)
{
    TCollectionRoundWindow *round = open();
    ASSERT_NE(round, nullptr);
    // Odd letters are saved and even ones skipped, so 1, 3 and so on to 33 give 17 files. The
    // remainder by 28 keeps the bar within the glyph: letter 27 draws at 27, letter 29 at 1.
    for (int letter = 1; letter <= 33; ++letter) {
        if (letter % 2)
            draw(letter % 28);
        (letter % 2 ? round->NextButton() : round->SkipButton())->click();
    }
    EXPECT_TRUE(round->Ended());
    EXPECT_EQ(files().size(), 17);
    EXPECT_EQ(round->Prompt()->text(), "Сбор закончен");
    EXPECT_EQ(round->Note()->text(), "Сохранено: 17 образцов в папке\n" + QDir::toNativeSeparators(form->Session().SampleFolder));
    EXPECT_FALSE(round->NextButton()->isEnabled());
    EXPECT_FALSE(round->SkipButton()->isEnabled());
    EXPECT_EQ(round->FinishButton()->text(), "Закрыть");

    // "Закончить" early ends the round the same way; "Закрыть" closes it.
    round->BackButton()->click();
    EXPECT_FALSE(round->Ended());
    // The last letter, 33, was a saved one, so stepping back from the end deletes its file and
    // leaves 16.
    EXPECT_EQ(files().size(), 16);
    // The same button does two things in turn: this click ends the round and shows the count, the
    // next one closes the window.
    round->FinishButton()->click();
    EXPECT_EQ(round->Note()->text(), "Сохранено: 16 образцов в папке\n" + QDir::toNativeSeparators(form->Session().SampleFolder));
    round->FinishButton()->click();
    // The window is deleted later, through a posted event. No event loop runs here, so the event
    // is delivered by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->RoundWindow(), nullptr);
    EXPECT_EQ(files().size(), 16) << "closing keeps what was saved";
}

TEST_F(RoundWindowTest, CancelledOrUnnamedStartsNoRound)
{
    // An empty answer is a cancelled question. It must pass silently, which the single entry in
    // errors further down confirms.
    start.reset();
    EXPECT_EQ(open(), nullptr);
    // This name has characters, but none that survive cleaning, so it is refused with a message.
    start = TRoundStart{QStringLiteral("?!"), TCollectionRound::TOrder::Alphabet};
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(errors, QStringList{"Напишите имя: буквами или цифрами."});

    // The fixture bypasses the real start dialog, so it is tried here by itself.
    TRoundStartDialog dialog;
    QPushButton *ok = dialog.Buttons()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    dialog.NameEdit()->setText(QStringLiteral(" */ "));
    // Spaces and signs alone do not make a name, so OK stays disabled although the field is not
    // empty.
    EXPECT_FALSE(ok->isEnabled());
    dialog.NameEdit()->setText(QStringLiteral("Маша П."));
    EXPECT_TRUE(ok->isEnabled());
    dialog.ShuffledButton()->setChecked(true);
    // The dialog hands over the name as typed, with its space and full stop; cleaning it is not
    // its job.
    EXPECT_EQ(dialog.Start().pupil, "Маша П.");
    EXPECT_EQ(dialog.Start().order, TCollectionRound::TOrder::Shuffled);
}

// Enter is "Дальше" in the round's window and in the main one, where the
// pupil draws, and recognises again once the round is closed.
TEST_F(RoundWindowTest, EnterSavesWhileTheRoundIsOpen)
{
    // Recognition gets a network to work with, so that an empty result while the round is open
    // means Enter did not recognise.
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    // Remembered before the round opens, to compare with what closing it restores.
    const QList<QKeySequence> recognizeKeys = form->RecognizeItem->shortcuts();
    form->show();
    TCollectionRoundWindow *round = open();
    ASSERT_NE(round, nullptr);
    const struct {
        QWidget *window;
        Qt::Key key;
        const char *file;
    } rows[] = {
        {form.get(), Qt::Key_Return, "А_Маша_1.bmp"},
        {form.get(), Qt::Key_Enter, "Б_Маша_1.bmp"},
        {round, Qt::Key_Return, "В_Маша_1.bmp"},
    };
    for (const auto &row : rows) {
        // Key presses depend on which window is active, so the test waits for the switch before
        // typing.
        QApplication::setActiveWindow(row.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(row.window));
        // A fresh drawing is needed for each row because the save before it cleared the glyph.
        draw();
        QTest::keyClick(row.window, row.key);
        EXPECT_TRUE(files().contains(QString::fromUtf8(row.file))) << row.file;
    }
    EXPECT_EQ(form->ResultEdit->text(), "") << "Enter recognised while the round was open";

    round->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(form->RoundWindow(), nullptr);
    EXPECT_EQ(form->RecognizeItem->shortcuts(), recognizeKeys);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    draw();
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_NE(form->ResultEdit->text(), "");
    // Enter now recognises and saves nothing: the three files are those of the round.
    EXPECT_EQ(files().size(), 3);
}

TEST(OwnSamplesTaughtText, CountsWithTheNounsForm)
{
    // The noun follows the number's last digits: 1 and 21 take the singular, 2 and 33 the form for
    // a few, 5 the form for many. 11 ends in 1 but still takes the form for many.
    const struct {
        int count;
        const char *text;
    } rows[] = {
        {1, "1 свой образец"},     {2, "2 своих образца"},   {5, "5 своих образцов"},
        {11, "11 своих образцов"}, {21, "21 свой образец"}, {33, "33 своих образца"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(OwnSamplesTaughtText(row.count), QString::fromUtf8(row.text)) << row.count;
}

} // namespace

namespace {

// The window keeps its size whatever it says, so that its buttons stay
// under the pupil's mouse: a letter, an empty drawing's note, a saved
// sample, the end with a long folder.
TEST_F(RoundWindowTest, TheWindowKeepsItsSize)
{
    // Set before the round opens. The closing note names this folder, which makes it the longest
    // text the window has to hold.
    form->Session().SampleFolder = dir.filePath("own/a folder with a rather long name for the class's own samples") + "/";
    TCollectionRoundWindow *round = open();
    ASSERT_NE(round, nullptr);
    // Lets pending layout work finish, so the size and the button's place are measured once
    // settled.
    QApplication::processEvents();
    const QSize size = round->size();
    const QPoint next = round->NextButton()->pos();
    auto same = [&](const char *what) {
        QApplication::processEvents();
        EXPECT_EQ(round->size(), size) << what;
        EXPECT_EQ(round->NextButton()->pos(), next) << what;
    };
    round->NextButton()->click();
    same("empty drawing");
    draw();
    round->NextButton()->click();
    same("saved");
    round->SkipButton()->click();
    same("skipped");
    round->FinishButton()->click();
    ASSERT_TRUE(round->Ended());
    same("ended");
    // The tooltip repeats the whole note, so a long folder can be read there even if the label has
    // no room for it.
    EXPECT_EQ(round->Note()->toolTip(), round->Note()->text());
}

// On a 1024-pixel screen the room beside the main window is about 233
// pixels: the window narrows to it rather than cover the main window's menus
// and glyph, every button whole and clear of the others, the prompt whole,
// and that size holds through the round. Where there is room it stays as it is.
TEST_F(RoundWindowTest, NarrowsToTheRoomBesideTheMainWindow)
{
    TCollectionRoundWindow *round = open();
    ASSERT_NE(round, nullptr);
    const QSize usual = round->size();
    // More room than the window needs must not stretch it.
    round->FitWidth(usual.width() + 100);
    EXPECT_EQ(round->size(), usual);

    const int room = 233;
    round->FitWidth(room);
    QApplication::processEvents();
    EXPECT_LE(round->width(), room);
    // Equal minimum and maximum sizes mean the window is fixed at the narrowed size, and later
    // texts cannot resize it.
    EXPECT_EQ(round->minimumSize(), round->maximumSize());
    auto check = [&](const char *what) {
        SCOPED_TRACE(what);
        QApplication::processEvents();
        EXPECT_LE(round->width(), room);
        // Holds the buttons already checked. Each new one is compared with those before it, so the
        // four buttons make six pairs and no pair is missed.
        QList<QRect> placed;
        for (QPushButton *button : {round->BackButton(), round->SkipButton(), round->NextButton(), round->FinishButton()}) {
            SCOPED_TRACE(button->text().toStdString());
            // Mapped into the window's coordinates, so the places compare correctly even if the
            // buttons sit inside nested widgets.
            const QRect place(button->mapTo(round, QPoint(0, 0)), button->size());
            EXPECT_TRUE(round->rect().contains(place));
            // A button narrower than its size hint would cut off its text.
            EXPECT_GE(button->width(), button->sizeHint().width());
            for (const QRect &other : placed)
                EXPECT_FALSE(place.intersects(other));
            placed << place;
        }
        QLabel *prompt = round->Prompt();
        EXPECT_GE(prompt->width(), prompt->minimumSizeHint().width());
        // The prompt may wrap when narrow, so the height it needs at its present width must fit
        // the height it was given.
        EXPECT_LE(prompt->heightForWidth(prompt->width()), prompt->height());
        EXPECT_TRUE(round->rect().contains(QRect(prompt->mapTo(round, QPoint(0, 0)), prompt->size())));
    };
    check("a letter asked");
    const QSize narrow = round->size();
    // Written straight into the label to try this text without stepping the round to that letter.
    round->Prompt()->setText(QStringLiteral("Нарисуйте букву Ж"));
    check("the widest prompt");
    round->SkipButton()->click();
    check("the next letter");
    round->FinishButton()->click();
    check("ended");
    // Compared with the size taken after the first check, so neither the longer prompt, the skip
    // nor the closing note changed it.
    EXPECT_EQ(round->size(), narrow);
}

} // namespace
