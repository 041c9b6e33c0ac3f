#include "MainFormFixture.h"

#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <cstdlib>

// Inside the deep network on a real X server (xvfb-run, QT_QPA_PLATFORM=xcb):
// its filters and feature maps for a Д, and its approximate "why" beside the
// whole-glyph network's exact one, into VELMIK_SHOTS. VELMIK_DEEP_NET and
// VELMIK_WHOLE_NET are taught network files (velmikocr-cli teach). Not a test
// of its own: it checks only that the views show without an error.

namespace {

QString env(const char *name)
{
    return QString::fromLocal8Bit(std::getenv(name));
}

class XvfbDeepShots : public MainFormTest {};

QImage whyPage(TMainForm &form, const QString &net, const QString &sample)
{
    form.Session().LoadNetwork(net);
    form.OpenSample(sample);
    form.Views().Lessons().ShowWhy();
    form.Views().Flush();
    QTest::qWait(300);
    TNetworkView *views = form.Views().NetworkView();
    views->resize(490, 900);
    QTest::qWait(300);
    return views->grab().toImage();
}

TEST_F(XvfbDeepShots, Screenshots)
{
    const QString folder = env("VELMIK_SHOTS"), deep = env("VELMIK_DEEP_NET"), whole = env("VELMIK_WHOLE_NET");
    if (folder.isEmpty() || deep.isEmpty() || whole.isEmpty())
        GTEST_SKIP() << "VELMIK_SHOTS, VELMIK_DEEP_NET and VELMIK_WHOLE_NET name the shots' folder and networks";
    QDir().mkpath(folder);
    const QString sample = QStringLiteral(VELMIK_SOURCE_DIR "/Images/Д_dejavu_sans.bmp");
    form->show();
    form->Session().LoadNetwork(deep);
    form->OpenSample(sample);
    form->NetworkViewItem->trigger();
    TNetworkView *views = form->Views().NetworkView();
    views->ShowPage(0);
    views->resize(490, 1000);
    form->Views().Flush();
    QTest::qWait(500);
    views->grab().save(folder + QStringLiteral("/deep-filters-and-feature-maps.png"));

    const QImage approximate = whyPage(*form, deep, sample);
    const QImage exact = whyPage(*form, whole, sample);
    QImage both(approximate.width() + exact.width() + 12, std::max(approximate.height(), exact.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, approximate);
    painter.drawImage(approximate.width() + 12, 0, exact);
    painter.end();
    both.save(folder + QStringLiteral("/deep-why-beside-whole-why.png"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
