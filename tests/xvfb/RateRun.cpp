#include "MainFormFixture.h"

#include "teaching/RunSettings.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <cstdlib>

// Screenshots of the whole-glyph network's learning rate and of runs
// compared, in the real window on a real X server (xvfb-run with
// QT_QPA_PLATFORM=xcb). VELMIK_SHOTS names the folder, VELMIK_PASSES the
// passes (20), VELMIK_RATE the rate of the one-run shots (the default).

namespace {

QString env(const char *name)
{
    return QString::fromLocal8Bit(std::getenv(name));
}

class XvfbRateTest : public MainFormTest {
protected:
    void SetUp() override
    {
        if (env("VELMIK_SHOTS").isEmpty())
            GTEST_SKIP() << "VELMIK_SHOTS names no folder for the screenshots";
        MainFormTest::SetUp();
        form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
        form->Views().SetTestFolder(QString());
        form->move(0, 0);
        form->show();
        form->PracticePage->setCurrentWidget(form->RecognitionPage);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->SelectKind(TNetKind::Whole);
        form->NetworkViewItem->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Views().NetworkView()));
    }
    static int passes() { return env("VELMIK_PASSES").isEmpty() ? 20 : env("VELMIK_PASSES").toInt(); }
    void shoot(const QString &name)
    {
        form->Views().Flush();
        QTest::qWait(400);
        QGuiApplication::primaryScreen()->grabWindow(0).save(env("VELMIK_SHOTS") + "/" + name + ".png");
    }
    void run(const TRunSettings &settings, int passCount)
    {
        form->Session().SetRunSettings(settings);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->ArrTeachEdit->setText(QString::number(passCount));
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    }
    // A stroke on the magnified view, 9 screen pixels a glyph pixel.
    void stroke(const QList<QPoint> &cells)
    {
        auto send = [this](QEvent::Type type, Qt::MouseButton pressed, Qt::MouseButtons held, QPoint cell) {
            const QPointF at(cell.x() * 9 + 4, cell.y() * 9 + 4);
            QMouseEvent event(type, at, form->BigImage->mapToGlobal(at), pressed, held, Qt::NoModifier);
            QApplication::sendEvent(form->BigImage, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, cells.first());
        for (const QPoint &cell : cells.mid(1))
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, cell);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, cells.last());
    }
};

// The maps after a run, and the outputs for a Ж drawn by hand.
TEST_F(XvfbRateTest, MapsAndOutputsOfADrawnLetter)
{
    TRunSettings settings;
    if (!env("VELMIK_RATE").isEmpty()) {
        ASSERT_TRUE(ParseRate(env("VELMIK_RATE"), settings.rate));
    }
    run(settings, passes());
    const QString rate = RateText(settings.rate).replace(u'/', u'-');
    form->Views().NetworkView()->ShowPage(0);
    shoot("maps-rate-" + rate);
    form->N2->trigger();
    stroke({{16, 5}, {16, 16}, {16, 27}});
    stroke({{5, 5}, {10, 10}, {15, 16}});
    stroke({{27, 5}, {22, 10}, {17, 16}});
    stroke({{15, 16}, {10, 22}, {5, 27}});
    stroke({{17, 16}, {22, 22}, {27, 27}});
    form->RightAnswerEdit->setText(QString());
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    form->Views().NetworkView()->ShowPage(1);
    shoot("drawn-outputs-rate-" + rate);
}

// Three runs on one chart: two rates, and the default rate with another seed.
TEST_F(XvfbRateTest, ThreeRunsOverlaid)
{
    const int count = env("VELMIK_PASSES").isEmpty() ? 5 : passes();
    TRunSettings settings;
    run(settings, count);
    settings.rate = 0.5;
    run(settings, count);
    settings.rate = TWholeNet::DefaultRate;
    settings.seed = 2;
    run(settings, count);
    form->Views().NetworkView()->ShowPage(2);
    shoot("three-runs-overlaid");
}

} // namespace
