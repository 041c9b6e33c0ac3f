#include "ShotsSupport.h"

#include "drawing/GlyphEditor.h"
#include "views/HiddenUnitsView.h"
#include "views/LearningCurvesView.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/RobustnessWindow.h"
#include "views/ViewsController.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Inside the deep network and beside the other two kinds, on a real X server
// (xvfb-run, QT_QPA_PLATFORM=xcb), into VELMIK_SHOTS, each name ending in the
// language ("-ru", "-en"; VELMIK_TRANSLATIONS, when set, is the folder of the
// English catalogue): the filters and feature maps of a Д drawn with the
// mouse; its approximate "why" beside the whole-glyph network's exact one;
// every other page of the views window as it serves the deep network; the
// hidden units' strongest glyphs; one robustness plot of all three kinds; and the learning chart comparing a run of each. VELMIK_PIXEL_NET,
// VELMIK_WHOLE_NET and VELMIK_DEEP_NET are taught network files
// (velmikocr-cli teach); VELMIK_PASSES the passes of each run compared
// (default 3). Not a test of its own: it checks only that the views show
// without an error.

namespace {

class XvfbDeepShots : public TranslatedShots {
protected:
    void SetUp() override
    {
        TranslatedShots::SetUp();
        folder = ShotsEnv("VELMIK_SHOTS");
        nets = {ShotsEnv("VELMIK_PIXEL_NET"), ShotsEnv("VELMIK_WHOLE_NET"), ShotsEnv("VELMIK_DEEP_NET")};
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        form->Session().Locations = TLocations(QStringLiteral(VELMIK_SOURCE_DIR), user.path());
        form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
        form->Views().SetTestFolder(QStringLiteral(VELMIK_SOURCE_DIR "/Images/проверка/печать"));
        const QRect screen = form->screen()->availableGeometry();
        form->move(screen.left(), screen.top());
        form->PracticePage->setCurrentWidget(form->RecognitionPage);
        form->show();
        QTest::qWaitForWindowExposed(form.get());
    }
    bool ready() const { return !folder.isEmpty() && !nets[0].isEmpty() && !nets[1].isEmpty() && !nets[2].isEmpty(); }
    QString shot(const QString &name) const { return folder + u'/' + name + u'-' + Language() + QStringLiteral(".png"); }

    // Loads net as "Загрузить сеть" does, so the window shows it as loaded.
    void load(const QString &net)
    {
        form->NetworkDialog.setRunner([net](QFileDialog &dialog) {
            dialog.selectFile(net);
            return true;
        });
        form->LoadNetItem->trigger();
    }
    void press(int x, int y) { QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(x, y)); }
    void line(int x0, int y0, int x1, int y1)
    {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = x0 + (x1 - x0) * s / std::max(1, steps), y = y0 + (y1 - y0) * s / std::max(1, steps);
            press(x, y);
            press(x + 1, y);
        }
    }
    // A Д as a pupil draws it: a slanted left side, an upright right one, a
    // roof, a base wider than both and two feet.
    void drawDe()
    {
        form->GlyphEditor().NewPicture();
        line(12, 4, 22, 4);
        line(12, 4, 8, 23);
        line(22, 4, 22, 23);
        line(5, 24, 26, 24);
        line(5, 24, 5, 29);
        line(26, 24, 26, 29);
        QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    }
    TNetworkView *views()
    {
        form->NetworkViewItem->trigger();
        TNetworkView *shown = form->Views().NetworkView();
        shown->move(form->frameGeometry().right() + 8, form->geometry().top());
        return shown;
    }
    void showPageTitled(TNetworkView &view, const QString &title)
    {
        for (int i = 0; i < view.Pages()->count(); ++i)
            if (view.Pages()->tabText(i) == title)
                view.ShowPage(i);
    }
    QImage whyPage(const QString &net)
    {
        load(net);
        drawDe();
        form->Views().Lessons().ShowWhy();
        form->Views().Flush();
        TNetworkView *view = views();
        view->resize(490, 760);
        QTest::qWait(400);
        return view->grab().toImage();
    }

    QString folder;
    QStringList nets;
    QTemporaryDir user;
};

TEST_F(XvfbDeepShots, Screenshots)
{
    if (!ready())
        GTEST_SKIP() << "VELMIK_SHOTS, VELMIK_PIXEL_NET, VELMIK_WHOLE_NET and VELMIK_DEEP_NET name the shots' folder and networks";
    load(nets[2]);
    drawDe();
    TNetworkView *view = views();
    view->ShowPage(0);
    view->resize(490, 760);
    form->Views().Flush();
    QTest::qWait(500);
    view->grab().save(shot(QStringLiteral("deep-filters-and-feature-maps")));
    QGuiApplication::primaryScreen()->grabWindow(0).save(shot(QStringLiteral("deep-drawn-de-desktop")));
    // Every page as it serves the deep network.
    for (int page = 1; page < view->Pages()->count(); ++page) {
        view->ShowPage(page);
        form->Views().Flush();
        QTest::qWait(300);
        view->grab().save(shot(QStringLiteral("deep-page-%1").arg(page + 1)));
    }

    const QImage approximate = whyPage(nets[2]);
    const QImage exact = whyPage(nets[1]);
    QImage both(approximate.width() + exact.width() + 12, std::max(approximate.height(), exact.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, approximate);
    painter.drawImage(approximate.width() + 12, 0, exact);
    painter.end();
    both.save(shot(QStringLiteral("deep-why-beside-whole-why")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The hidden units of the deep network taught on the shipped samples, found
// among those samples.
TEST_F(XvfbDeepShots, HiddenUnits)
{
    if (!ready())
        GTEST_SKIP() << "VELMIK_SHOTS and the three networks are not named";
    load(nets[2]);
    drawDe();
    TNetworkView *view = views();
    showPageTitled(*view, QCoreApplication::translate("TViewsController", "Скрытый слой"));
    view->resize(490, 760);
    form->Views().Flush();
    THiddenUnitsPage *page = form->Views().HiddenUnits();
    page->SourceBox()->setCurrentIndex(0);
    page->Start();
    page->Wait();
    QTest::qWait(400);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    view->grab().save(shot(QStringLiteral("deep-hidden-units")));
}

// One robustness plot holding a try of each kind on the test folder.
TEST_F(XvfbDeepShots, ThreeKindsOnOneRobustnessPlot)
{
    if (!ready())
        GTEST_SKIP() << "VELMIK_SHOTS and the three networks are not named";
    for (const QString &net : std::as_const(nets)) {
        load(net);
        form->Views().ShowRobustnessWindow();
        TRobustnessWindow &window = *form->Views().RobustnessWindow();
        window.SourceBox()->setCurrentIndex(0);
        window.Start();
        window.WaitForTry();
    }
    TRobustnessWindow &window = *form->Views().RobustnessWindow();
    QTest::qWaitForWindowExposed(&window);
    // Wide enough for the plot's legend to name each kind in full.
    window.resize(1180, 640);
    QTest::qWait(500);
    EXPECT_EQ(window.ShownLines().size(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    window.grab().save(shot(QStringLiteral("robustness-three-kinds")));
}

// A run of each kind on the shipped samples, compared on the learning chart.
TEST_F(XvfbDeepShots, ThreeCurvesCompared)
{
    if (!ready())
        GTEST_SKIP() << "VELMIK_SHOTS and the three networks are not named";
    const QString passes = ShotsEnv("VELMIK_PASSES").isEmpty() ? QStringLiteral("3") : ShotsEnv("VELMIK_PASSES");
    TNetworkView *view = views();
    view->resize(490, 760);
    for (const TNetKind kind : {TNetKind::Pixel, TNetKind::Whole, TNetKind::Deep}) {
        form->SelectKind(kind);
        TRunSettings settings = form->Session().RunSettings();
        settings.seed = 1;
        form->Session().SetRunSettings(settings);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->ArrTeachEdit->setText(passes);
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    }
    view->ShowPage(2);
    form->Views().Flush();
    QTest::qWait(600);
    EXPECT_EQ(view->Curves()->Runs().Runs().size(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    view->grab().save(shot(QStringLiteral("curves-three-kinds")));
    view->Curves()->ExportPicture().save(shot(QStringLiteral("curves-three-kinds-export")));
}

} // namespace
