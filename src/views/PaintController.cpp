/*
 * Shows two panels above the weight maps, a canvas for painting one letter's weights and a sheet
 * comparing letters with their average glyphs, and carries their requests to the lesson session.
 * Edits go one way: a handler calls the session, the session signals a change, and follow()
 * redraws whichever panel is in sight from the weights held. Slow reading goes through a single
 * background job; working_ records what it reads, so its end reaches the right handler. The panels
 * exist only after Attach, while the undo action exists from construction.
 */
#include "views/PaintController.h"

#include "lessons/PaintCheck.h"
#include "network/NetworkCopy.h"
#include "platform/Exception.h"
#include "platform/widgets/ErrorBox.h"
#include "views/NetworkView.h"
#include "views/NeuronPaintView.h"
#include "views/ViewsHost.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One sentence serves two uses: the panels show it as their message, and Check and
// StartFromAverage throw it when the network is of another kind.
QString wholeOnly()
{
    return QCoreApplication::translate("NeuronPaint", "Рисовать нейрон и сравнивать его с шаблоном можно только у сети «%1»: "
                                                      "у неё каждая буква — один нейрон, и его веса — карта 32×32.")
        .arg(NetKindLongName(TNetKind::Whole));
}

QString noNetwork()
{
    return QCoreApplication::translate("NeuronPaint", "Сети нет: создайте её кнопкой «Создать сеть» или загрузите из файла.");
}

QString readingAverages()
{
    return QCoreApplication::translate("NeuronPaint", "Читаются обучающие образцы, чтобы найти средние рисунки букв…");
}

} // namespace

// The undo action is made here and not in Attach, so follow() can switch it on and off before the
// views window exists. It starts disabled because no stroke has been painted yet.
TPaintController::TPaintController(TViewsHost &host, std::function<TNetworkView &()> openView,
                                   std::function<QString()> testFolder)
    : host_(host), openView_(std::move(openView)), testFolder_(std::move(testFolder))
{
    undoItem_ = new QAction(QCoreApplication::translate("NeuronPaint", "Отменить мазок"), this);
    undoItem_->setObjectName(QStringLiteral("PaintUndoItem"));
    undoItem_->setEnabled(false);
    connect(undoItem_, &QAction::triggered, this, [this] { Guard([this] { Undo(); }); });
    connect(&job_, &TBackgroundJob::ended, this, &TPaintController::ended);
    TLessonSession &session = host_.Session();
    // Every change of the weights changes the record too: painting,
    // teaching, a step; another network is a network replaced.
    connect(&session, &TLessonSession::recordChanged, this, [this] { follow(); });
    // Averages survive a replaced network, since they depend on the folders and not on the
    // weights. A pending start from the average does not: it was asked for the network now gone.
    connect(&session, &TLessonSession::networkReplaced, this, [this] {
        // A check begun while this is 3 keeps 3 in checked_; after the step to 4 the two differ,
        // and checkEnded drops the result.
        ++network_;
        startPending_.reset();
        if (paint_)
            paint_->SetCheckLines({});
        follow();
    });
}

TPaintController::~TPaintController() = default;

// The items only ever switch a panel on, as both pass true. Hiding one is left to its checkable
// button, whose toggled signal carries either state.
void TPaintController::InstallItems(QMenu &viewMenu, QAction *before)
{
    paintItem_ = new QAction(QCoreApplication::translate("NeuronPaint", "Рисовать нейрон"), &viewMenu);
    paintItem_->setObjectName(QStringLiteral("PaintNeuronItem"));
    sheetItem_ = new QAction(QCoreApplication::translate("NeuronPaint", "Шаблон или разность?"), &viewMenu);
    sheetItem_->setObjectName(QStringLiteral("TemplateSheetItem"));
    viewMenu.insertActions(before, {paintItem_, sheetItem_});
    connect(paintItem_, &QAction::triggered, this, [this] { Guard([this] { ShowPainting(true); }); });
    connect(sheetItem_, &QAction::triggered, this, [this] { Guard([this] { ShowTemplates(true); }); });
}

// Must run before a handler that reads paint_ unchecked, such as Check or ClearLetter. Both panels
// start hidden, so the closing follow() only settles the undo action; their contents are filled
// when they are first shown.
void TPaintController::Attach(TNetworkView &view)
{
    view_ = &view;
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("PaintPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    paintButton_ = new QToolButton;
    paintButton_->setObjectName(QStringLiteral("PaintNeuronButton"));
    paintButton_->setText(QCoreApplication::translate("NeuronPaint", "Рисовать нейрон"));
    sheetButton_ = new QToolButton;
    sheetButton_->setObjectName(QStringLiteral("TemplateSheetButton"));
    sheetButton_->setText(QCoreApplication::translate("NeuronPaint", "Шаблон или разность?"));
    sheetButton_->setToolTip(QCoreApplication::translate("NeuronPaint", "Рядом с весами каждой буквы — средний рисунок её образцов и их разность"));
    for (QToolButton *button : {paintButton_, sheetButton_}) {
        button->setCheckable(true);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    paint_ = new TNeuronPaintView;
    paint_->hide();
    layout->addWidget(paint_);
    sheet_ = new TTemplateSheet;
    sheet_->hide();
    layout->addWidget(sheet_);
    view.AddMapsPanel(panel);
    view.MapsWidget()->installEventFilter(this);

    connect(paintButton_, &QToolButton::toggled, this, [this](bool on) { Guard([this, on] { ShowPainting(on); }); });
    connect(sheetButton_, &QToolButton::toggled, this, [this](bool on) { Guard([this, on] { ShowTemplates(on); }); });
    paint_->Canvas()->StrokeEnded = [this](const TPaintStroke &stroke) {
        Guard([this, &stroke] {
            // A refused stroke leaves the canvas showing it: show the weights held.
            const auto shown = qScopeGuard([this] { showPaint(); });
            host_.Session().PaintStroke(stroke);
        });
    };
    // The lines under the canvas belong to the letter checked, so choosing another letter clears
    // them before its weights are shown.
    connect(paint_->LetterChoice(), &QComboBox::currentIndexChanged, this, [this] {
        paint_->SetCheckLines({});
        showPaint();
    });
    auto bind = [this](QPushButton *button, void (TPaintController::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
    };
    bind(paint_->ClearButton(), &TPaintController::ClearLetter);
    bind(paint_->AverageButton(), &TPaintController::StartFromAverage);
    bind(paint_->UndoButton(), &TPaintController::Undo);
    bind(paint_->RestoreButton(), &TPaintController::Restore);
    bind(paint_->CheckButton(), &TPaintController::Check);
    follow();
}

// openView_ comes first because it may make the window and so attach the panels; testing paint_
// before it would lose the first request. The panel is made visible before showPaint, which
// returns at once for a hidden one.
void TPaintController::ShowPainting(bool on)
{
    if (on)
        openView_().ShowPage(0);
    if (!paint_)
        return;
    // setChecked emits toggled when the state changes, which would call ShowPainting again from
    // within itself.
    const QSignalBlocker blocked(paintButton_);
    paintButton_->setChecked(on);
    paint_->setVisible(on);
    showPaint();
}

void TPaintController::ShowTemplates(bool on)
{
    if (on)
        openView_().ShowPage(0);
    if (!sheet_)
        return;
    {
        const QSignalBlocker blocked(sheetButton_);
        sheetButton_->setChecked(on);
    }
    // Switched before the maps, so that the event filter already finds the sheet's new state when
    // the maps receive their Show event.
    sheet_->setVisible(on);
    // The sheet stands in for the maps, whose weights it shows.
    view_->MapsWidget()->setVisible(!on && host_.Session().Kind() != TNetKind::Deep);
    if (!on)
        return;
    // Asked again, averages that failed are read again.
    if (!job_.Running())
        failure_.clear();
    // With the failure cleared above, readAverages(false) no longer holds back and the folders are
    // read once more.
    showSheet();
}

// The hiding is queued so that it happens after the code now showing the maps has finished. The
// sheet may be closed in between, hence the second look at it inside the queued call. The event
// itself is passed on and not swallowed.
bool TPaintController::eventFilter(QObject *watched, QEvent *event)
{
    if (view_ && watched == view_->MapsWidget() && event->type() == QEvent::Show && sheet_->isVisible())
        QMetaObject::invokeMethod(this, [this] {
            if (sheet_->isVisible())
                view_->MapsWidget()->hide();
        }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// The action is returned even when there is nothing to undo; whether it is enabled is settled in
// follow().
QAction *TPaintController::PageUndo(const QWidget *window) const
{
    // Tools that say they cannot paint this kind leave Ctrl+Z to the glyph.
    if (view_ && window == view_ && paint_->isVisible() && host_.Session().Kind() == TNetKind::Whole)
        return undoItem_;
    return nullptr;
}

// The undo action is updated before the test of view_, since it exists without the window. Panels
// out of sight are skipped.
void TPaintController::follow()
{
    const TLessonSession &session = host_.Session();
    undoItem_->setEnabled(session.Kind() == TNetKind::Whole && session.Painting().Changes() > 0);
    if (!view_)
        return;
    if (paint_->isVisible())
        showPaint();
    if (sheet_->isVisible())
        showSheet();
}

// isHidden asks only whether the panel itself was hidden, unlike isVisible, which needs its
// parents visible too. A panel switched on in a window not yet on screen is therefore still
// filled.
void TPaintController::showPaint()
{
    if (!paint_ || paint_->isHidden())
        return;
    TLessonSession &session = host_.Session();
    if (session.Kind() != TNetKind::Whole) {
        paint_->SetPaintable(false, wholeOnly());
        return;
    }
    if (!session.WholeNetwork().Exists()) {
        paint_->SetPaintable(false, noNetwork());
        return;
    }
    paint_->SetPaintable(true);
    const int letter = paint_->Letter();
    const TNeuronPainting &painting = session.Painting();
    std::vector<double> taught;
    if (painting.Painting()) {
        // Taught weights lie letter after letter, GlyphPixels each, and letters count from 1. With
        // 1024 pixels, letter 3 starts at (3 - 1) * 1024 = 2048 and ends before 3072.
        const auto first = painting.TaughtWeights().begin() + std::ptrdiff_t((letter - 1) * GlyphPixels);
        taught.assign(first, first + GlyphPixels);
    }
    paint_->SetWeights(TNeuronPainting::LetterWeights(session.WholeNetwork(), letter), taught);
    paint_->SetCanUndo(painting.Changes() > 0, painting.Painting());
}

// Either draws the rows or says why it cannot. When the averages are lacking it starts their
// reading and leaves a message; ended() calls follow(), which comes back here with the averages or
// the failure.
void TPaintController::showSheet()
{
    TLessonSession &session = host_.Session();
    if (session.Kind() != TNetKind::Whole) {
        sheet_->SetMessage(wholeOnly());
        return;
    }
    if (!session.WholeNetwork().Exists()) {
        sheet_->SetMessage(noNetwork());
        return;
    }
    // During a run the weights change with every sample: the sheet waits
    // for the pass's end.
    if (session.Teaching() && averages_)
        return;
    const TGlyphAverages *read = averages();
    if (!read) {
        // Must come before working_ is read: it sets working_ to Averages if it starts the job. If
        // a check holds the job, the reading message is shown as well, because the averages are
        // asked for again when the check ends.
        readAverages(false);
        sheet_->SetMessage(working_ == TWork::Averages || working_ == TWork::Check ? readingAverages() : failure_);
        return;
    }
    const TGlyphAverages &glyphs = *read;
    std::vector<TTemplateRow> rows;
    for (int k = 1; k <= LetterCount; ++k)
        rows.push_back(TemplateRow(k, TNeuronPainting::LetterWeights(session.WholeNetwork(), k), glyphs));
    sheet_->SetRows(rows, QCoreApplication::translate("NeuronPaint", "Шаблон или разность? У каждой буквы: её веса, средний рисунок её "
                                                                     "образцов (%1, подготовленных, как их видит сеть) и разность — веса "
                                                                     "минус шаблон, каждое по своей шкале. Оранжевое в разности — то, "
                                                                     "что нейрон ценит больше шаблона; синее — штрихи, общие с другими "
                                                                     "буквами, которые ничего не решают.")
                              .arg(glyphs.Total()));
}

// Comparing folders makes old averages count as unread without clearing them. The pointer leads
// into averages_, so it must not be kept past the next reading, which overwrites them.
const TGlyphAverages *TPaintController::averages() const
{
    return averages_ && averagedFolders_ == host_.Session().TaughtFolders() ? &*averages_ : nullptr;
}

void TPaintController::readAverages(bool again)
{
    const QStringList folders = host_.Session().TaughtFolders();
    // Without the test of failure_, a failed reading would repeat endlessly while the sheet is
    // open: ended() calls follow(), that calls showSheet(), and that asks for the averages again.
    if (job_.Running() || (!again && !failure_.isEmpty() && folders == readingFolders_))
        return;
    failure_.clear();
    // Remembered because the session's folders can change while the job reads. If A is read and B
    // is taught by the end, the result is filed under A, averages() gives null, and an open sheet
    // asks for B.
    readingFolders_ = folders;
    job_.Start([folders](TJobControl &) { return QVariant::fromValue(AverageTaughtGlyphs(folders)); });
    working_ = TWork::Averages;
    setWorking(true);
}

// Everything the job needs is gathered here, on the calling thread: the copies, the folder and the
// letter. Choosing another letter during the reading does not alter which one is checked.
void TPaintController::Check()
{
    TLessonSession &session = host_.Session();
    if (session.Kind() != TNetKind::Whole)
        throw Exception(wholeOnly().toStdString());
    if (!session.Network().Exists())
        throw Exception(noNetwork().toStdString());
    if (job_.Running())
        return;
    // The job reads copies: painting and teaching go on meanwhile.
    std::shared_ptr<TLetterNetwork> painted = CopyOfNetwork(session.Network());
    const std::vector<double> taught = session.Painting().TaughtWeights();
    const QString folder = testFolder_();
    const int letter = paint_->Letter();
    job_.Start([painted, taught, folder, letter](TJobControl &) {
        return QVariant::fromValue(CheckPainting(*painted, taught, folder, letter));
    });
    working_ = TWork::Check;
    checked_ = network_;
    paint_->SetCheckLines({QCoreApplication::translate("NeuronPaint", "Читается папка проверки: %1…").arg(folder)});
    setWorking(true);
}

// Only the two buttons that need the job are disabled; clearing, undoing and restoring stay
// available while it reads.
void TPaintController::setWorking(bool working)
{
    if (!paint_)
        return;
    paint_->CheckButton()->setEnabled(!working);
    paint_->AverageButton()->setEnabled(!working);
}

void TPaintController::ended(const QVariant &result, const QString &error)
{
    // Cleared before the handlers run, since follow() below may start the next reading and set it
    // anew.
    const TWork work = std::exchange(working_, TWork::None);
    setWorking(false);
    if (work == TWork::Averages)
        averagesEnded(result, error);
    else if (work == TWork::Check)
        checkEnded(result, error);
    // The sheet may have waited for the job.
    follow();
}

void TPaintController::averagesEnded(const QVariant &result, const QString &error)
{
    // Taken out before the error is looked at, so a failed reading drops the request too and a
    // later one made for the sheet cannot carry it out.
    const std::optional<std::pair<int, double>> start = std::exchange(startPending_, std::nullopt);
    if (!error.isEmpty()) {
        failure_ = error;
        // The box appears only if someone waits for the averages, by the button or with the sheet
        // open. Otherwise the failure is just kept for the sheet.
        if (start || (sheet_ && sheet_->isVisible()))
            ShowErrorBox(error);
        return;
    }
    averages_ = result.value<TGlyphAverages>();
    averagedFolders_ = readingFolders_;
    if (start && paint_)
        paint_->SetCheckLines({});
    // Asked for while the views were open; closed since, it is not wanted.
    if (start && paint_ && paint_->isVisible() && averages())
        Guard([this, &start] { startFrom(start->first, start->second, *averages_); });
}

void TPaintController::checkEnded(const QVariant &result, const QString &error)
{
    // Comes before the error test, so a failure of a check on a replaced network is dropped
    // silently as well.
    if (checked_ != network_ || !paint_)
        return;
    if (!error.isEmpty()) {
        paint_->SetCheckLines({});
        ShowErrorBox(error);
        return;
    }
    paint_->SetCheckLines(PaintCheckLines(result.value<TPaintCheck>()));
}

// The canvas is not touched here: the session signals the changed record and follow() redraws it.
// Undo and Restore rely on the same path.
void TPaintController::ClearLetter()
{
    host_.Session().ClearLetter(paint_->Letter());
}

// With averages at hand the letter changes at once. Otherwise the request waits in startPending_
// and averagesEnded carries it out.
void TPaintController::StartFromAverage()
{
    TLessonSession &session = host_.Session();
    if (session.Kind() != TNetKind::Whole)
        throw Exception(wholeOnly().toStdString());
    const int letter = paint_->Letter();
    if (const TGlyphAverages *glyphs = averages()) {
        startFrom(letter, paint_->Strength(), *glyphs);
        return;
    }
    if (job_.Running())
        return;
    // Letter and strength are fixed at the click, so moving either control during the reading
    // changes nothing. Reading with true retries folders that failed before.
    startPending_.emplace(letter, paint_->Strength());
    readAverages(true);
    paint_->SetCheckLines({readingAverages()});
}

// Letters count from 1 and the arrays from 0: letter 33 is at index 32. A letter with no samples
// has no average to start from, so it is refused before the session is touched.
void TPaintController::startFrom(int letter, double strength, const TGlyphAverages &glyphs)
{
    if (glyphs.counts[std::size_t(letter - 1)] == 0)
        throw Exception(QCoreApplication::translate("NeuronPaint", "У буквы «%1» нет обучающих образцов: среднего рисунка нет.")
                            .arg(LetterText(letter))
                            .toStdString());
    host_.Session().StartLetterFromAverage(letter, glyphs.averages[std::size_t(letter - 1)], strength);
}

void TPaintController::Undo()
{
    host_.Session().UndoPaint();
}

void TPaintController::Restore()
{
    host_.Session().RestoreTaughtWeights();
}
