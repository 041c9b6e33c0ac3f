#include "FileTestSupport.h"
#include "MainFormFixture.h"

#include "GlyphSupport.h"
#include "views/GuessField.h"
#include "views/LearningCurvesView.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/RobustnessWindow.h"
#include "views/ViewsController.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QChart>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

// A guess as a class might type or paste it, and the one line kept of it.
struct OddGuess {
    const char *name;
    QString typed;
    QString kept;
};

const OddGuess OddGuesses[] = {
    {"markup", "<b>Ш</b> вырастет &amp; <i>Щ</i>", "<b>Ш</b> вырастет &amp; <i>Щ</i>"},
    {"lines", "ниже\nполовины\r\nпри 15 %", "ниже половины при 15 %"},
    {"very long", QString(3000, u'ы') + "!", QString(3000, u'ы') + "!"},
};

// The main window teaching a few shipped samples, with a test folder of
// its own, and the lesson windows it opens.
class GuessViewsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
        for (const QString name : {"А_carlito.bmp", "Б_carlito.bmp", "В_carlito.bmp"}) {
            ASSERT_TRUE(QFile::copy(images.filePath(name), samples.filePath(name))) << name.toStdString();
            ASSERT_TRUE(QFile::copy(images.filePath(name), tests.filePath(name))) << name.toStdString();
        }
        form->Session().SampleFolder = samples.path() + "/";
        form->Views().SetTestFolder(tests.path());
        form->Image->setPicture(DrawnTe());
        form->SelectKind(TNetKind::Whole);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        ASSERT_TRUE(form->Session().Network().Exists());
    }

    TRobustnessWindow &robustness()
    {
        form->Views().ShowRobustnessWindow();
        return *form->Views().RobustnessWindow();
    }
    // A try with the window's settings and guess typed, waited for.
    void tryWith(TRobustnessWindow &window, const QString &guess)
    {
        window.GuessField()->Edit()->setText(guess);
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        window.WaitForTry();
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    }
    TLearningCurvesView &curves()
    {
        form->NetworkViewItem->trigger();
        return *form->Views().NetworkView()->Curves();
    }
    // One pass of "Обучение выборкой".
    void teach()
    {
        form->ArrTeachEdit->setText("1");
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
        form->Views().Flush();
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    }
    // The whole views window closed, and opened again by its item.
    void closeAndReopenViews()
    {
        form->Views().NetworkView()->close();
        ASSERT_FALSE(form->Views().NetworkView()->isVisible());
        form->NetworkViewItem->trigger();
        ASSERT_TRUE(form->Views().NetworkView()->isVisible());
    }

    QTemporaryDir samples, tests;
};

// The guess typed before a try stands under the plot in its line's colour,
// kept with the try; the line empties for the next. A try without a guess
// adds no words; each distortion's plot shows only its own tries' guesses,
// closing the window loses none, and removing the lines removes them.
TEST_F(GuessViewsTest, ATryKeepsItsGuessUnderThePlot)
{
    TRobustnessWindow &window = robustness();
    EXPECT_TRUE(window.GuessLines().isEmpty());
    window.StrengthsEdit()->setText("0 15");
    ASSERT_NO_FATAL_FAILURE(tryWith(window, "  ниже половины\nпри 15 %  "));
    EXPECT_TRUE(window.GuessField()->Edit()->text().isEmpty());
    ASSERT_EQ(window.Tries().size(), 1u);
    EXPECT_EQ(window.Tries()[0].guess, "ниже половины при 15 %");
    ASSERT_EQ(window.GuessLines().size(), 1);
    const TElidedLine *line = window.GuessLines()[0];
    EXPECT_EQ(line->Text(), "№1 — прогноз класса: «ниже половины при 15 %»");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->Swatch(), window.ShownLines()[0]->color());

    ASSERT_NO_FATAL_FAILURE(tryWith(window, "   "));
    ASSERT_EQ(window.Tries().size(), 2u);
    EXPECT_TRUE(window.Tries()[1].guess.isEmpty());
    EXPECT_EQ(window.GuessLines().size(), 1) << "an empty guess shows nothing";

    window.DistortionBox()->setCurrentIndex(window.DistortionBox()->findData(int(TDistortion::Shift)));
    window.StrengthsEdit()->setText("0 2");
    ASSERT_NO_FATAL_FAILURE(tryWith(window, "сдвиг не страшен"));
    ASSERT_EQ(window.GuessLines().size(), 1);
    EXPECT_EQ(window.GuessLines()[0]->Text(), "№3 — прогноз класса: «сдвиг не страшен»");
    // Each guess is drawn in the colour of the line it speaks of.
    ASSERT_EQ(window.ShownLines().size(), 1);
    EXPECT_EQ(window.GuessLines()[0]->Swatch(), window.ShownLines()[0]->color());

    window.close();
    window.GuessField()->Edit()->setText("набрано, но не испытано");
    robustness();
    window.DistortionBox()->setCurrentIndex(window.DistortionBox()->findData(int(TDistortion::Noise)));
    ASSERT_EQ(window.GuessLines().size(), 1);
    EXPECT_EQ(window.GuessLines()[0]->Text(), "№1 — прогноз класса: «ниже половины при 15 %»");
    EXPECT_EQ(window.GuessField()->Edit()->text(), "набрано, но не испытано");

    QTest::mouseClick(window.ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(window.Tries().empty());
    EXPECT_TRUE(window.GuessLines().isEmpty());
}

// Odd guesses show as typed words on one line: markup is not drawn as
// markup, under the mouse either, and a line too long for its room ends in
// "…" while the whole of it stays kept.
TEST_F(GuessViewsTest, OddGuessesShowAsPlainWordsElidedWhereRoomIsShort)
{
    TRobustnessWindow &window = robustness();
    window.StrengthsEdit()->setText("0");
    for (const OddGuess &odd : OddGuesses) {
        SCOPED_TRACE(odd.name);
        QTest::mouseClick(window.ClearButton(), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(tryWith(window, odd.typed));
        EXPECT_EQ(window.Tries().back().guess, odd.kept);
        ASSERT_EQ(window.GuessLines().size(), 1);
        const TElidedLine *line = window.GuessLines()[0];
        EXPECT_EQ(line->Text(), "№1 — прогноз класса: «" + odd.kept + "»");
        EXPECT_FALSE(line->toolTip().contains("<b>Ш"));
        EXPECT_LE(line->width(), window.width());
        const QString shown = line->ShownText();
        if (line->fontMetrics().horizontalAdvance(line->Text()) > line->width()) {
            EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
            EXPECT_LT(shown.size(), line->Text().size());
        } else {
            EXPECT_EQ(shown, line->Text());
        }
    }
    EXPECT_TRUE(window.GuessLines()[0]->ShownText().endsWith(u'…')) << "the very long one is the last";
}

// The guess typed on the step page is kept with the step it came before and
// shown beside the outputs before and after; the field empties for the
// next step. Undoing a step shows the one before with its own guess, and a
// step without a guess shows none. The views window closed and opened
// again shows the step's guess still.
TEST_F(GuessViewsTest, AStepKeepsItsGuessBesideTheOutputs)
{
    TLessonsController &lessons = form->Views().Lessons();
    form->RightAnswerEdit->setText("Т");
    lessons.TakeStep();
    TStepView *page = lessons.StepView();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GuessLine()->isVisible()) << "no guess, no words";

    page->GuessField()->Edit()->setText("выход Т\nвырастет");
    lessons.TakeStep();
    EXPECT_TRUE(page->GuessField()->Edit()->text().isEmpty());
    ASSERT_TRUE(page->GuessLine()->isVisible());
    EXPECT_EQ(page->GuessLine()->Text(), "Прогноз класса: «выход Т вырастет»");
    // Beside the taught letter's output before and after, at the top of the page.
    const QLabel *lines = page->findChild<QLabel *>("StepLines");
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->text().contains("Выход Т: был")) << lines->text().toStdString();
    EXPECT_LT(page->GuessLine()->geometry().bottom(), lines->geometry().top());

    page->GuessField()->Edit()->setText(OddGuesses[0].typed);
    lessons.TakeStep();
    EXPECT_EQ(page->GuessLine()->Text(), "Прогноз класса: «" + OddGuesses[0].kept + "»");
    ASSERT_NO_FATAL_FAILURE(closeAndReopenViews());
    EXPECT_EQ(page->GuessLine()->Text(), "Прогноз класса: «" + OddGuesses[0].kept + "»");

    lessons.UndoStep();
    EXPECT_EQ(page->GuessLine()->Text(), "Прогноз класса: «выход Т вырастет»");
    lessons.UndoStep();
    EXPECT_FALSE(page->GuessLine()->isVisible());
    lessons.UndoStep();
    EXPECT_FALSE(page->GuessLine()->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The guess for the next run is the session's: typed in the curves page, a
// run begun from the main window takes it and empties the line; it stands
// in the run list beside its run, shortened there, whole under the mouse and
// in the export's column, and goes when its run is removed. The views
// window closed before the run begins loses nothing.
TEST_F(GuessViewsTest, ARunKeepsItsGuessInTheListAndTheExport)
{
    TLearningCurvesView &view = curves();
    view.GuessField()->Edit()->setText("больше половины\nк концу прохода");
    EXPECT_EQ(form->Session().NextRunGuess(), "больше половины к концу прохода");
    form->Views().NetworkView()->close();
    ASSERT_NO_FATAL_FAILURE(teach());
    EXPECT_TRUE(form->Session().NextRunGuess().isEmpty());
    EXPECT_EQ(form->Session().RunGuess(), "больше половины к концу прохода");
    ASSERT_NO_FATAL_FAILURE(closeAndReopenViews());
    EXPECT_TRUE(view.GuessField()->Edit()->text().isEmpty());

    ASSERT_NO_FATAL_FAILURE(teach());
    view.GuessField()->Edit()->setText(OddGuesses[2].typed);
    ASSERT_NO_FATAL_FAILURE(teach());
    const QList<TKeptRun> &runs = view.Runs().Runs();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].curve.Guess(), "больше половины к концу прохода");
    EXPECT_TRUE(runs[1].curve.Guess().isEmpty());
    EXPECT_EQ(runs[2].curve.Guess(), OddGuesses[2].kept);

    QListWidget *list = view.RunList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().endsWith("\n    прогноз: «больше половины к концу прохода»"))
        << list->item(0)->text().toStdString();
    EXPECT_FALSE(list->item(1)->text().contains("прогноз"));
    const QString shortened = list->item(2)->text();
    EXPECT_TRUE(shortened.endsWith("…»")) << shortened.toStdString();
    EXPECT_LT(shortened.size(), runs[2].curve.Name().size() + MaxShortGuess + 20);
    EXPECT_TRUE(list->item(2)->toolTip().contains(OddGuesses[2].kept));

    QTemporaryDir out;
    view.Export(out.filePath("curve.csv"));
    QFile table(out.filePath("curve-runs.csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(table.readAll());
    EXPECT_TRUE(csv.startsWith("run,settings,pass,samples,mean_squared_error,taught_right,test_right,guess\n"));
    EXPECT_TRUE(csv.contains(",\"больше половины к концу прохода\"\n"));
    EXPECT_TRUE(csv.contains(",\"" + OddGuesses[2].kept + "\"\n"));

    view.RemoveRun(0);
    EXPECT_FALSE(view.Runs().Csv().contains("больше половины"));
    EXPECT_FALSE(list->item(0)->text().contains("прогноз"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// At the views window's opening width, a few runs with long guesses read in
// the list without a sideways scroll: each line ends elided within the list,
// the whole guess under the mouse, and three runs with their guesses are in
// sight without scrolling.
TEST_F(GuessViewsTest, TheRunListFitsItsWidthAndAFewRuns)
{
    TLearningCurvesView &view = curves();
    TNetworkView *views = form->Views().NetworkView();
    views->resize(TNetworkView::OpeningSize(QSize(1280, 800)));
    // A page that is not shown is laid out only when it is.
    views->ShowPage(2);
    const QString guess = "к концу прохода больше половины букв, а Ш и Щ всё ещё путаются между собой";
    for (int run = 0; run < 3; ++run) {
        view.GuessField()->Edit()->setText(guess + QString::number(run));
        ASSERT_NO_FATAL_FAILURE(teach());
    }
    QListWidget *list = view.RunList();
    ASSERT_EQ(list->count(), 3);
    QCoreApplication::processEvents();
    ASSERT_GT(QFontMetrics(list->font()).horizontalAdvance(list->item(2)->text().section(u'\n', 1)), list->viewport()->width())
        << "a guess too long for the list";
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "three runs in sight";
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_LE(list->visualItemRect(list->item(row)).right(), list->viewport()->width());
        const QString tip = QTextDocumentFragment::fromHtml(list->item(row)->toolTip()).toPlainText();
        EXPECT_TRUE(tip.contains(guess + QString::number(row))) << tip.toStdString();
    }
    // Narrower still, the list follows.
    views->resize(views->minimumSizeHint().width(), views->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The tries' names stand under the plot, each by its line's colour, whole
// at the width the window has beside the main window on a screen 1280
// wide; the plot's own legend, which cut them, is hidden.
TEST_F(GuessViewsTest, TheTriesNamesReadWholeUnderThePlot)
{
    TRobustnessWindow &window = robustness();
    window.StrengthsEdit()->setText("0 30");
    window.resize(1280 - TMainForm::ClientWidth - 8, window.height());
    ASSERT_NO_FATAL_FAILURE(tryWith(window, ""));
    window.SeedBox()->setValue(2);
    ASSERT_NO_FATAL_FAILURE(tryWith(window, "зерно не важно"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.Chart()->legend()->isVisible());
    const QList<TElidedLine *> names = window.NameLines();
    ASSERT_EQ(names.size(), 2);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(names[i]->Text(), window.TryNames()[i]);
        EXPECT_EQ(names[i]->ShownText(), names[i]->Text());
        EXPECT_EQ(names[i]->Swatch(), window.ShownLines()[i]->color());
    }
    // Another distortion's plot names its own tries only, and none yet.
    window.DistortionBox()->setCurrentIndex(1);
    EXPECT_TRUE(window.NameLines().isEmpty());
    window.DistortionBox()->setCurrentIndex(0);
    EXPECT_EQ(window.NameLines().size(), 2);
    QTest::mouseClick(window.ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(window.NameLines().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
