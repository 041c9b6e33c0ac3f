#include "MainFormFixture.h"

#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Image.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>

// Runs in the real window on a real X server (xvfb-run with
// QT_QPA_PLATFORM=xcb): what the window shows of the glyph, the network's
// file and the questions before work is lost, shot with ImageMagick's
// `import -window root` into the folder VELMIK_SHOTS names.

namespace {

QString shotsFolder()
{
    return QString::fromLocal8Bit(std::getenv("VELMIK_SHOTS"));
}

void shoot(const QString &name)
{
    QApplication::processEvents();
    QTest::qWait(300);
    QDir().mkpath(shotsFolder());
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), shotsFolder() + "/" + name + ".png"});
}

// Shoots while the modal dialog that action opens is up, then closes it.
void shootDialog(const QString &name, const std::function<void()> &action)
{
    bool shot = false;
    QTimer::singleShot(800, [&] {
        shoot(name);
        shot = true;
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    action();
    EXPECT_TRUE(shot) << name.toStdString();
}

class XvfbTruthTest : public MainFormTest {
protected:
    void SetUp() override
    {
        if (shotsFolder().isEmpty())
            GTEST_SKIP() << "VELMIK_SHOTS names no folder for the screenshots";
        MainFormTest::SetUp();
        // The window's own dialogs and error box, as the user meets them.
        SetErrorBoxHook({});
        form = std::make_unique<TMainForm>();
        form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
        form->move(0, 0);
        form->show();
        form->PracticePage->setCurrentWidget(form->RecognitionPage);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void stroke(Qt::MouseButton button, const QList<QPoint> &points)
    {
        auto send = [this](QEvent::Type type, Qt::MouseButton pressed, Qt::MouseButtons held, QPoint at) {
            QMouseEvent event(type, QPointF(at), form->BigImage->mapToGlobal(QPointF(at)), pressed, held,
                              Qt::NoModifier);
            QApplication::sendEvent(form->BigImage, &event);
        };
        send(QEvent::MouseButtonPress, button, button, points.first());
        for (const QPoint &p : points.mid(1))
            send(QEvent::MouseMove, Qt::NoButton, button, p);
        send(QEvent::MouseButtonRelease, button, Qt::NoButton, points.last());
    }

    QTemporaryDir dir;
};

TEST_F(XvfbTruthTest, Screenshots)
{
    // "Новый рисунок" over the initial letter, then one stroke: the large
    // view shows the stroke alone.
    form->N2->trigger();
    stroke(Qt::LeftButton, {{40, 40}, {140, 140}, {240, 40}});
    shoot("truth-stroke-after-new-picture");

    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->OpenDialog.setRunner([this](QFileDialog &dialog) {
        dialog.selectFile(dir.filePath("нет такой сети.net"));
        return true;
    });
    shootDialog("truth-missing-network-file", [&] { QTest::mouseClick(form->LoadNetButton, Qt::LeftButton); });

    form->RightAnswerEdit->setText("А");
    shootDialog("truth-sample-letter-dialog", [&] { form->SaveSampleItem->trigger(); });

    form->ArrTeachEdit->setText("1");
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    shoot("truth-network-taught-status");
    shootDialog("truth-question-before-create", [&] { QTest::mouseClick(form->CreateNetButton, Qt::LeftButton); });
    EXPECT_TRUE(form->Net.Exists());
    EXPECT_TRUE(form->Session().Record().Unsaved());

    form->SaveDialog.setRunner([this](QFileDialog &dialog) {
        dialog.selectFile(dir.filePath("урок.net"));
        return true;
    });
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    shoot("truth-network-saved-status");
}

} // namespace
