/*
 * Plays one lesson in which a guess is typed into a window's guess field before the run, try or
 * step it speaks of, and then photographs the guesses beside the results. The fixture's form is
 * shared throughout: its network is created once, taught in short runs, tried under noise and at
 * last moved by single steps. The order of the calls carries the meaning, since a guess belongs to
 * whatever is started after it. Errors gathered by the fixture are checked at the end of each
 * stage, before its pictures are taken.
 */
#include "ShotsSupport.h"

#include "GlyphSupport.h"
#include "views/GuessField.h"
#include "views/LearningCurvesView.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/RobustnessWindow.h"
#include "views/ViewsController.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

// The class's guesses beside what came of them on a projector's 1280x800
// screen (xvfb-run with QT_QPA_PLATFORM=xcb): the robustness plot, the run
// list and the step page, grabbed into VELMIK_SHOTS as guess-*-ru.png or
// -en.png (VELMIK_TRANSLATIONS naming the English catalogue's folder). Not a
// test of its own: it checks only that the lesson runs without an error.

namespace {

class GuessShots : public TranslatedShots {
protected:
    // With no window given the whole screen is grabbed, otherwise that widget alone. Without
    // VELMIK_SHOTS it returns at once, so the lesson still runs and its checks still count. For
    // example, "runs-window" in Russian is saved as guess-runs-window-ru.png.
    void shoot(const QString &name, QWidget *window = nullptr)
    {
        const QString folder = ShotsEnv("VELMIK_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // The wait keeps the event loop running, so pending repaints are done before the grab.
        QTest::qWait(500);
        const QString file = folder + "/guess-" + name + "-" + Language() + ".png";
        (window ? window->grab() : QGuiApplication::primaryScreen()->grabWindow(0)).save(file);
    }
    bool english() const { return Language() == QLatin1String("en"); }
    // Creates no network itself: the test's calls of 2, 1 and 1 passes all go to the one made at
    // its start.
    void teach(int passes)
    {
        form->ArrTeachEdit->setText(QString::number(passes));
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
        form->Views().Flush();
    }
};

TEST_F(GuessShots, GuessesBesideTheirResults)
{
    form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
    // Named before the first run, because the first guess is about the share right on this folder.
    form->Views().SetTestFolder(QStringLiteral(VELMIK_SOURCE_DIR "/Images/проверка"));
    form->SelectKind(TNetKind::Whole);
    const QRect screen = form->screen()->availableGeometry();
    form->move(screen.left(), screen.top());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);

    // Three runs, the second without a guess.
    form->NetworkViewItem->trigger();
    TNetworkView &views = *form->Views().NetworkView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&views));
    views.ShowPage(2);
    TLearningCurvesView &curves = *views.Curves();
    curves.GuessField()->Edit()->setText(english() ? "above 90 % right on the test folder after 2 passes"
                                                   : "после 2 проходов на проверке верно больше 90 %");
    teach(2);
    // Nothing is typed between these two calls; the second run goes without a guess only if the
    // first has used up the text.
    teach(1);
    // The tags and the length matter here: the shot shows how the run list treats markup typed as
    // plain text, and a line this long.
    curves.GuessField()->Edit()->setText(english() ? "<b>no better</b>: the network already knows the shipped fonts, "
                                                     "so another pass changes little, or so the back row says"
                                                   : "<b>не лучше</b>: сеть уже знает шрифты образцов, ещё проход мало что "
                                                     "изменит — так считает задний ряд");
    teach(1);
    // No run follows this guess, so the shots show it still waiting in the field beside the
    // finished runs.
    curves.GuessField()->Edit()->setText(english() ? "the error halves" : "ошибка упадёт вдвое");
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    shoot("runs");
    shoot("runs-window", &views);

    // Two tries of noise, each with its guess.
    form->Views().ShowRobustnessWindow();
    TRobustnessWindow &robustness = *form->Views().RobustnessWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&robustness));
    robustness.GuessField()->Edit()->setText(english() ? "below half at 15 % noise" : "ниже половины при шуме 15 %");
    QTest::mouseClick(robustness.StartButton(), Qt::LeftButton);
    // The try has to end before the next guess is typed and the seed changed, so that both go with
    // the second try.
    robustness.WaitForTry();
    QTest::qWait(300);
    robustness.GuessField()->Edit()->setText(
        english() ? "seed 2: the same line within a few percent, since the noise differs only in which pixels it flips"
                  : "зерно 2: та же линия с разницей в несколько процентов — шум меняет лишь то, какие точки он переворачивает");
    robustness.SeedBox()->setValue(2);
    QTest::mouseClick(robustness.StartButton(), Qt::LeftButton);
    robustness.WaitForTry();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    robustness.GuessField()->Edit()->setText(english() ? "the pen's thickness hardly matters" : "толщина пера почти не важна");
    shoot("robustness");
    shoot("robustness-window", &robustness);

    // A step with its guess.
    robustness.hide();
    form->Image->setPicture(DrawnTe());
    // The same letter as the drawn glyph, as the guess about Т's output expects.
    form->RightAnswerEdit->setText(QStringLiteral("Т"));
    TLessonsController &lessons = form->Views().Lessons();
    form->Views().ShowNetworkView();
    // This step is taken before any guess is typed on the step page; the guess goes with the
    // second step, and the picture comes after that.
    lessons.TakeStep();
    lessons.StepView()->GuessField()->Edit()->setText(english() ? "Т's output rises, the others hardly move"
                                                                : "выход Т вырастет, остальные почти не сдвинутся");
    lessons.TakeStep();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    shoot("step-window", &views);
}

} // namespace
