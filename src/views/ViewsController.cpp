#include "views/ViewsController.h"

#include "MainForm.h"
#include "letters/Alphabet.h"
#include "network/Network.h"
#include "platform/Exception.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/Evaluation.h"
#include "teaching/SampleTeaching.h"
#include "views/ConfusionView.h"
#include "views/NetworkView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QSettings>

namespace {

const QString TestFolderKey = QStringLiteral("views/testFolder");

QSettings settings()
{
    return QSettings(QStringLiteral("VelmikOCR"), QStringLiteral("VelmikOCR"));
}

// Whether folder lists a sample that a test counts.
bool holdsSamples(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (IsSampleName(name) && ClassOfText(name) != 0)
            return true;
    return false;
}

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

TViewsController::TViewsController(TMainForm &form)
    : QObject(&form),
      NetworkViewItem(new QAction(QStringLiteral("Что видит сеть"), this)),
      TestFolderItem(new QAction(QStringLiteral("Папка для проверки…"), this)),
      TestOnFolderItem(new QAction(QStringLiteral("Проверить на папке…"), this)),
      form_(form)
{
    NetworkViewItem->setObjectName(QStringLiteral("NetworkViewItem"));
    TestFolderItem->setObjectName(QStringLiteral("TestFolderItem"));
    TestOnFolderItem->setObjectName(QStringLiteral("TestOnFolderItem"));
    auto *viewMenu = new QMenu(QStringLiteral("Вид"), form.MainMenu1);
    viewMenu->setObjectName(QStringLiteral("ViewMenu"));
    viewMenu->addAction(NetworkViewItem);
    form.MainMenu1->insertMenu(form.N3->menuAction(), viewMenu);
    form.NetMenu->addSeparator();
    form.NetMenu->addAction(TestFolderItem);
    form.NetMenu->addAction(TestOnFolderItem);

    AskFolder = [this](const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(&form_, title, start);
    };
    const QVariant stored = settings().value(TestFolderKey);
    testFolder_ = stored.isValid() ? stored.toString() : DefaultTestFolder(form.Locations.ShippedSampleFolder() + QStringLiteral("проверка/"));

    connect(NetworkViewItem, &QAction::triggered, this, [this] { Guard([this] { ShowNetworkView(); }); });
    connect(TestFolderItem, &QAction::triggered, this, [this] { Guard([this] { ChooseTestFolder(); }); });
    connect(TestOnFolderItem, &QAction::triggered, this, [this] {
        Guard([this] {
            const QString start = testFolder_.isEmpty() ? form_.Locations.ShippedSampleFolder() : testFolder_;
            const QString folder = AskFolder(QStringLiteral("Проверить на папке"), start);
            if (!folder.isEmpty())
                TestOnFolder(folder);
        });
    });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Guard([this] { refresh(); }); });
}

TViewsController::~TViewsController() = default;

QString TViewsController::DefaultTestFolder(const QString &heldOut)
{
    const QString folder = withSlash(heldOut);
    if (!QFileInfo(folder).isDir())
        return QString();
    if (holdsSamples(folder))
        return folder;
    for (const QString &sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (holdsSamples(folder + sub))
            return folder + sub + u'/';
    return QString();
}

void TViewsController::SetTestFolder(const QString &folder)
{
    testFolder_ = withSlash(folder);
    settings().setValue(TestFolderKey, testFolder_);
}

void TViewsController::ChooseTestFolder()
{
    const QString start = testFolder_.isEmpty() ? form_.Locations.ShippedSampleFolder() : testFolder_;
    const QString folder = AskFolder(QStringLiteral("Папка для проверки после каждого прохода"), start);
    if (!folder.isEmpty())
        SetTestFolder(folder);
}

void TViewsController::NetworkChanged()
{
    if (!networkView_ || !networkView_->isVisible() || timer_.isActive())
        return;
    const double rate = form_.screen() ? form_.screen()->refreshRate() : 60.0;
    const qint64 frame = qint64(1000 / std::max(1.0, rate));
    // A refresh may take at most a fortieth of the time: the views must not
    // slow a teaching run by more than a tenth, and the X server's share of
    // showing the repainted view, which the cost measured here leaves out,
    // is as large again on a small machine.
    const qint64 gap = std::max(frame, 39 * refreshCost_ / 1000);
    const qint64 since = sinceRefresh_.isValid() ? sinceRefresh_.elapsed() : gap;
    timer_.start(int(std::max<qint64>(0, gap - since)));
}

void TViewsController::Flush()
{
    if (timer_.isActive()) {
        timer_.stop();
        refresh();
    }
}

void TViewsController::refresh()
{
    if (!networkView_ || !networkView_->isVisible())
        return;
    QElapsedTimer cost;
    cost.start();
    networkView_->SetState(form_.Network().State());
    if (curveChanged_) {
        networkView_->SetCurve(curve_);
        curveChanged_ = false;
    }
    // Painted here, so that the cost that spaces refreshes includes it.
    networkView_->RepaintState();
    refreshCost_ = cost.nsecsElapsed() / 1000;
    sinceRefresh_.start();
}

void TViewsController::Follow(TTeachingHost &host)
{
    host.PassStarted = [this, before = host.PassStarted](int pass, int passes) {
        if (before)
            before(pass, passes);
        if (pass == 1)
            testFailed_ = false;
        curve_.PassStarted(pass);
    };
    host.PassEnded = [this, before = host.PassEnded](int pass) {
        if (before)
            before(pass);
        passEnded();
    };
}

void TViewsController::SampleTaught(const TTaught &taught, const QString &answerText)
{
    curve_.SampleTaught(taught, ClassOfText(answerText));
    NetworkChanged();
}

void TViewsController::passEnded()
{
    std::optional<double> tested;
    if (!testFolder_.isEmpty() && !testFailed_) {
        try {
            const TEvaluation evaluation = EvaluateFolder(form_.Network(), testFolder_);
            if (evaluation.Total() > 0)
                tested = evaluation.Accuracy();
        } catch (const Exception &error) {
            // A test folder that cannot be read must not end the teaching.
            testFailed_ = true;
            curve_.SetNote(QStringLiteral("Проверка на %1 не удалась: %2").arg(testFolder_, QString::fromUtf8(error.what())));
        }
        presentWindowGlyph();
    }
    curve_.PassEnded(tested);
    curveChanged_ = !networkView_ || !networkView_->isVisible();
    if (!curveChanged_)
        networkView_->SetCurve(curve_);
    NetworkChanged();
}

// A test gives the network the folder's glyphs one after another; the views
// and the network then go back to the window's glyph, the one last taught or
// recognised, so that what they show belongs to what the window shows.
void TViewsController::presentWindowGlyph()
{
    if (!form_.Network().Exists() || !form_.Image->picture().IsBitmap())
        return;
    try {
        form_.Network().Recognize(form_.Image->picture().Bitmap());
    } catch (const Exception &) {
        // A glyph the network refuses (an empty one) leaves the test's last.
    }
}

void TViewsController::ShowNetworkView()
{
    // Made when first asked for: a window that is never opened costs nothing.
    if (!networkView_) {
        networkView_ = new TNetworkView(&form_);
        networkView_->installEventFilter(this);
    }
    placeBeside(networkView_, QStringLiteral("views/networkView"));
    networkView_->SetCurve(curve_);
    curveChanged_ = false;
    refresh();
}

void TViewsController::TestOnFolder(const QString &folder)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TEvaluation evaluation;
    try {
        evaluation = EvaluateFolder(form_.Network(), withSlash(folder));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        presentWindowGlyph();
        throw;
    }
    QApplication::restoreOverrideCursor();
    presentWindowGlyph();
    if (!confusionView_) {
        confusionView_ = new TConfusionView(&form_);
        confusionView_->installEventFilter(this);
        connect(confusionView_, &TConfusionView::sampleChosen, this,
                [this](const QString &path) { Guard([this, &path] { OpenSample(path); }); });
    }
    confusionView_->SetEvaluation(withSlash(folder), evaluation);
    placeBeside(confusionView_, QStringLiteral("views/confusionView"));
    NetworkChanged();
}

void TViewsController::OpenSample(const QString &path)
{
    form_.Image->LoadFromFile(path);
    form_.RightAnswerEdit->setText(QFileInfo(path).fileName().left(1));
    form_.ShowBigImage(form_.Image, form_.BigImage);
    form_.PracticePage->setCurrentWidget(form_.RecognitionPage);
}

void TViewsController::placeBeside(QWidget *view, const QString &key)
{
    if (!view->isVisible()) {
        const QByteArray geometry = settings().value(key).toByteArray();
        if (geometry.isEmpty() || !view->restoreGeometry(geometry)) {
            view->resize(view->sizeHint());
            // Beside the main window, kept on its screen.
            const QRect screen = form_.screen() ? form_.screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
            const QRect main = form_.frameGeometry();
            const int x = std::min(main.right() + 8, screen.right() - view->width());
            view->move(std::max(screen.left(), x), std::max(screen.top(), main.top()));
        }
    }
    view->show();
    view->raise();
    view->activateWindow();
}

bool TViewsController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide || event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        auto *view = static_cast<QWidget *>(watched);
        if (view->isVisible() || event->type() == QEvent::Hide)
            settings().setValue(watched == networkView_ ? QStringLiteral("views/networkView") : QStringLiteral("views/confusionView"),
                                view->saveGeometry());
    }
    return QObject::eventFilter(watched, event);
}
