#include "ShotsSupport.h"

#include "CollectionRoundWindow.h"
#include "app/QtTranslations.h"
#include "letters/Alphabet.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/LearningCurvesView.h"
#include "views/NetworkView.h"
#include "views/RobustnessWindow.h"
#include "views/SamplesWindow.h"
#include "views/ViewsController.h"
#include "views/WeightsExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

// What a person sees of the views and side windows in a lesson, grabbed from
// a real X server (xvfb-run with QT_QPA_PLATFORM=xcb) into VELMIK_SHOTS, the
// names ending in the screen's width. VELMIK_TRANSLATIONS, when set, is the
// folder of the English catalogue, and the run speaks English. Not a test
// of its own: it checks only that the lesson runs without an error.

namespace {

void shoot(const QString &name)
{
    ShootScreen(name + "-" + QString::number(QGuiApplication::primaryScreen()->geometry().width()));
}

// Runs act on the modal dialog that the next call opens, once it is shown.
void whenModal(std::function<void(QWidget &)> act)
{
    QTimer::singleShot(600, [act] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            act(*dialog);
    });
}

class LessonShots : public TranslatedShots {
protected:
    void SetUp() override
    {
        TranslatedShots::SetUp();
        form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
        form->Views().SetTestFolder(QStringLiteral(VELMIK_SOURCE_DIR "/Images/проверка/"));
        showCentred(*form);
    }
    static void showCentred(TMainForm &window)
    {
        const QRect screen = window.screen()->availableGeometry();
        window.move(std::max(screen.center().x() - window.width() / 2, screen.left()),
                    std::max(screen.center().y() - window.height() / 2, screen.top()));
        window.show();
        window.PracticePage->setCurrentWidget(window.RecognitionPage);
        QTest::qWaitForWindowExposed(&window);
    }
    void teach(double rate, int passes)
    {
        form->Session().SetRunSettings(TRunSettings{1, rate});
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->ArrTeachEdit->setText(QString::number(passes));
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    }
};

TEST_F(LessonShots, ViewsAndSideWindows)
{
    TViewsController &views = form->Views();
    form->SelectKind(TNetKind::Whole);
    teach(0.125, 4);
    form->NetworkViewItem->trigger();
    TNetworkView *view = views.NetworkView();
    QTest::qWaitForWindowExposed(view);
    view->ShowPage(0);
    shoot("06-views-first");

    // The next lesson: a main window centred again, the views at their place.
    view->hide();
    form->hide();
    {
        TMainForm again;
        answerQuestions(again);
        showCentred(again);
        again.NetworkViewItem->trigger();
        QTest::qWaitForWindowExposed(again.Views().NetworkView());
        shoot("06-views-next-lesson");
        again.Views().ShowSamplesWindow();
        QTest::qWait(500);
        shoot("06-two-side-windows");
    }
    showCentred(*form);
    form->NetworkViewItem->trigger();

    teach(0.5, 4);
    views.Flush();
    view->ShowPage(2);
    shoot("10-curves-fitted");
    view->Curves()->FullScale()->setChecked(true);
    shoot("10-curves-full-scale");
    view->Curves()->FullScale()->setChecked(false);
    if (!ShotsEnv("VELMIK_SHOTS").isEmpty())
        view->Curves()->ExportPicture().save(QStringLiteral("%1/10-curves-export-%2.png").arg(ShotsEnv("VELMIK_SHOTS")).arg(form->screen()->geometry().width()));

    // "Карта буквы в PNG…" proposes the letter the maps highlight; its save
    // dialog a named file in the documents folder.
    form->OpenSample(QStringLiteral(VELMIK_SOURCE_DIR "/Images/Ж_carlito.bmp"));
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    views.Flush();
    view->ShowPage(0);
    TWeightsExport *exporter = views.Lessons().Export();
    whenModal([](QWidget &dialog) {
        shoot("31-letter-proposed");
        static_cast<QDialog &>(dialog).accept();
    });
    const std::optional<int> letter = exporter->AskLetter();
    EXPECT_EQ(letter, std::optional<int>(LetterToClass(U'Ж')));
    whenModal([](QWidget &dialog) {
        shoot("09-save-dialog");
        static_cast<QDialog &>(dialog).reject();
    });
    exporter->AskLetter = [] { return std::optional<int>(LetterToClass(U'Ж')); };
    exporter->ExportLetterMap();

    // The step page, every letter at its place.
    form->RightAnswerEdit->setText(QStringLiteral("Ж"));
    views.Lessons().StepItem()->trigger();
    views.Flush();
    shoot("23-step-page");

    // Robustness: a plot per distortion; "Убрать линии" leaves nothing.
    views.ShowRobustnessWindow();
    TRobustnessWindow *robust = views.RobustnessWindow();
    QTest::qWaitForWindowExposed(robust);
    for (const TDistortion kind : {TDistortion::Noise, TDistortion::Shift}) {
        robust->DistortionBox()->setCurrentIndex(robust->DistortionBox()->findData(int(kind)));
        robust->StartButton()->click();
        robust->WaitForTry();
        QTest::qWait(200);
    }
    shoot("11-robustness-shift");
    robust->DistortionBox()->setCurrentIndex(robust->DistortionBox()->findData(int(TDistortion::Noise)));
    shoot("11-robustness-noise");
    robust->ClearButton()->click();
    shoot("32-robustness-cleared");
    robust->close();

    views.ShowSamplesWindow();
    QTest::qWaitForWindowExposed(views.SamplesWindow());
    views.SamplesWindow()->WaitForReading();
    QTest::qWait(300);
    views.SamplesWindow()->Pages()->setCurrentIndex(0);
    shoot("24-samples-worst");
    views.SamplesWindow()->Pages()->setCurrentIndex(2);
    shoot("24-samples-not-taken");
    views.SamplesWindow()->close();
    view->close();

    // A collection round keeps its size from the first letter to the end.
    QTemporaryDir own;
    form->Session().SampleFolder = own.filePath("own") + "/";
    form->AskRoundStart = [] { return std::optional<TRoundStart>(TRoundStart{QStringLiteral("Маша"), TCollectionRound::TOrder::Alphabet}); };
    form->CollectSamplesItem->trigger();
    TCollectionRoundWindow *round = form->RoundWindow();
    ASSERT_NE(round, nullptr);
    QTest::qWaitForWindowExposed(round);
    shoot("28-round-first");
    round->NextButton()->click();
    shoot("28-round-empty-drawing");
    round->FinishButton()->click();
    shoot("28-round-ended");
    round->close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
