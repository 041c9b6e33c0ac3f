#include "MainForm.h"

#include "AboutForm.h"
#include "drawing/MagnifiedDrawing.h"
#include "glyph/Glyph.h"
#include "letters/Alphabet.h"
#include "network/NetFile.h"
#include "network/WholeNetFile.h"
#include "platform/PictureCache.h"
#include "platform/Random.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/OwnSamples.h"
#include "teaching/SampleTeaching.h"
#include "teaching/TeachingStatus.h"
#include "views/ViewsController.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSettings>

namespace {
const QString OpenFilter = QStringLiteral(
    "Точечные рисунки (*.bmp)|*.bmp|Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*");
const QString SaveFilter = QStringLiteral("Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*");
constexpr int StatusBarHeight = 19;
constexpr int StatusPanelWidth = 50;
const QString KindKey = QStringLiteral("network/kind");
const QString VariationsKey = QStringLiteral("network/variations");
const QString PenKey = QStringLiteral("drawing/pen");
const QString RecognizeWhileDrawingKey = QStringLiteral("drawing/recognize");
constexpr int MaxVariations = 64;

// The user's settings, kept between runs.
QVariant setting(const QString &key, const QVariant &fallback)
{
    return QSettings(QStringLiteral("VelmikOCR"), QStringLiteral("VelmikOCR")).value(key, fallback);
}
void storeSetting(const QString &key, const QVariant &value)
{
    QSettings(QStringLiteral("VelmikOCR"), QStringLiteral("VelmikOCR")).setValue(key, value);
}

// A teaching run's view of the window. Every call reads the window afresh, so
// a network created, a glyph opened or a bar changed between two samples is
// what the run goes on with.
TTeachingHost teachingHost(TMainForm &form)
{
    TTeachingHost host;
    // A run visits every sample once a pass: each file is decoded once, and
    // again only when it changed.
    auto pictures = std::make_shared<TPictureCache>();
    host.LoadSample = [&form, pictures](const QString &path) {
        form.Image->setPicture(pictures->Load(path.toStdString()));
    };
    // The magnified view is drawn when the screen shows it (see ShowBigImage).
    host.ShowBigImage = [&form] { form.ShowBigImage(form.Image, form.BigImage); };
    // The text's loop lets pending events run after every sample. Queued calls
    // still do; the window system's events (presses, timers, and the repaint
    // that sends the window to the X server, which costs more than teaching a
    // sample) once a frame, the most a screen shows.
    const qint64 frame = qint64(1000 / std::max(1.0, form.screen()->refreshRate()));
    auto handled = std::make_shared<QElapsedTimer>();
    // The other network teaches faster still: its queued calls wait for the
    // frame too.
    const bool queuedEverySample = form.Network().Kind() == TNetKind::Pixel;
    host.ProcessMessages = [frame, handled, queuedEverySample] {
        if (!handled->isValid() || handled->elapsed() >= frame) {
            ProcessMessages();
            handled->start();
        } else if (queuedEverySample) {
            ProcessQueuedCalls();
        }
    };
    host.SetRightAnswer = [&form](const QString &letter) {
        // As the platform's edits do, an unchanged text is not set again: it
        // keeps its selection and costs no repaint.
        if (form.RightAnswerEdit->text() != letter)
            form.RightAnswerEdit->setText(letter);
    };
    host.ShuffledVisits = [&form] { return form.Network().ShuffledVisits(); };
    host.Progress = [&form] {
        const QProgressBar *bar = form.TeachProgressBar;
        return TProgressRange(bar->minimum(), bar->maximum(), bar->value());
    };
    host.SetProgress = [&form](const TProgressRange &range) {
        form.TeachProgressBar->setRange(range.Min(), range.Max());
        form.TeachProgressBar->setValue(range.Position());
    };
    host.StopTag = &form.StopButton->Tag;
    return host;
}
} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent),
      OpenDialog(TFileDialog::Open, OpenFilter, this),
      SaveDialog(TFileDialog::Save, SaveFilter, this),
      Locations(TLocations::Current()),
      SampleFolder(Locations.OwnSampleFolder())
{
    InitResources();
    setupUi(this);
    ApplyLayoutFonts(this);

    auto *panel = new QLabel(StatusBar1);
    panel->setObjectName(QStringLiteral("StatusPanel"));
    panel->setFixedWidth(StatusPanelWidth);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    StatusBar1->addWidget(panel);
    status_ = new QLabel(StatusBar1);
    status_->setObjectName(QStringLiteral("StatusText"));
    StatusBar1->addWidget(status_, 1);
    StatusBar1->setFixedHeight(StatusBarHeight);

    // A single fixed border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, MainMenu1->sizeHint().height() + ClientHeight);

    // Without its built-in picture the glyph starts blank, still drawable.
    if (!Image->picture().IsBitmap())
        NewPicture();

    auto *kinds = new QActionGroup(this);
    kinds->addAction(PixelKindItem);
    kinds->addAction(WholeKindItem);
    AskVariations = [this](int current) -> std::optional<int> {
        bool ok = false;
        const int count = QInputDialog::getInt(this, AppTitle, QStringLiteral("Вариаций каждого образца при обучении:"),
                                               current, 0, MaxVariations, 1, &ok);
        return ok ? std::optional<int>(count) : std::nullopt;
    };
    wholeNetwork_.SetVariations(
        std::clamp(setting(VariationsKey, TWholeNetwork::DefaultVariations).toInt(), 0, MaxVariations));
    if (setting(KindKey, QString()).toString() == NetKindName(TNetKind::Whole))
        MakeCurrent(TNetKind::Whole);

    drawing_ = new TMagnifiedDrawing(BigImage, [this]() -> TBitmap & { return Image->picture().Canvas(); }, this);
    auto *pens = new QActionGroup(this);
    for (QAction *pen : {Pen1Item, Pen2Item, Pen3Item})
        pens->addAction(pen);
    const int pen = std::clamp(setting(PenKey, 1).toInt(), 1, 3);
    drawing_->SetPenWidth(pen);
    QList<QAction *>{Pen1Item, Pen2Item, Pen3Item}[pen - 1]->setChecked(true);
    RecognizeWhileDrawingItem->setChecked(setting(RecognizeWhileDrawingKey, false).toBool());

    ConnectHandlers();
    views_ = new TViewsController(*this);
    Guard([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::ConnectHandlers()
{
    auto bind = [this](auto *sender, auto signal, void (TMainForm::*handler)()) {
        connect(sender, signal, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
    };
    bind(OpenButton, &QPushButton::clicked, &TMainForm::OpenButtonClick);
    bind(Image, &TImage::clicked, &TMainForm::ImageClick);
    bind(RecognizeButton, &QPushButton::clicked, &TMainForm::RecognizeButtonClick);
    bind(CreateNetButton, &QPushButton::clicked, &TMainForm::CreateNetButtonClick);
    bind(SaveNetButton, &QPushButton::clicked, &TMainForm::SaveNetButtonClick);
    bind(LoadNetButton, &QPushButton::clicked, &TMainForm::LoadNetButtonClick);
    bind(ArrayTeachButton, &QPushButton::clicked, &TMainForm::ArrayTeachButtonClick);
    bind(StopButton, &QPushButton::clicked, &TMainForm::StopButtonClick);
    bind(N2, &QAction::triggered, &TMainForm::N2Click);
    bind(N4, &QAction::triggered, &TMainForm::N4Click);
    bind(VariationsItem, &QAction::triggered, &TMainForm::VariationsItemClick);
    bind(SaveSampleItem, &QAction::triggered, &TMainForm::SaveSampleItemClick);
    connect(drawing_, &TMagnifiedDrawing::glyphChanged, this, [this] { Guard([this] { MagnifiedGlyphChanged(); }); });
    connect(drawing_, &TMagnifiedDrawing::strokeEnded, this, [this] { Guard([this] { StrokeEnded(); }); });
    for (int width = 1; width <= 3; ++width)
        connect(QList<QAction *>{Pen1Item, Pen2Item, Pen3Item}[width - 1], &QAction::triggered, this, [this, width] {
            drawing_->SetPenWidth(width);
            storeSetting(PenKey, width);
        });
    connect(RecognizeWhileDrawingItem, &QAction::toggled, this,
            [](bool on) { storeSetting(RecognizeWhileDrawingKey, on); });
    connect(PixelKindItem, &QAction::triggered, this, [this] { Guard([this] { SelectKind(TNetKind::Pixel); }); });
    connect(WholeKindItem, &QAction::triggered, this, [this] { Guard([this] { SelectKind(TNetKind::Whole); }); });
    connect(Image, &TImage::mouseDown, this, [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool, int x, int y) {
        Guard([&] { ImageMouseDown(buttons, x, y); });
    });
    // "Выход" has no handler of its own; closing the window is what it means.
    connect(N1, &QAction::triggered, this, &QWidget::close);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A handler that lets pending events run (a teaching run) may be below
    // us on the stack: the window stays until it has returned, then closes.
    if (GuardDepth() > 0) {
        event->ignore();
        if (!closeRequested_) {
            closeRequested_ = true;
            WhenIdle([window = QPointer<TMainForm>(this)] {
                if (window)
                    window->close();
            });
        }
        return;
    }
    closeRequested_ = false;
    event->accept();
}

void TMainForm::FormCreate()
{
    Randomize();
    ShowBigImage(Image, BigImage);
}

void TMainForm::ShowBigImage(TImage *source, TImage *target)
{
    // A glyph that is no bitmap leaves the view white, and Canvas() raises.
    if (!source->picture().IsBitmap()) {
        target->picture().Bitmap().SetSize(target->width(), target->height());
        target->changed();
    }
    // A teaching run shows samples faster than any screen: the glyph is
    // taken now, and its 288 by 288 cells drawn once a frame, over the same
    // pixels every time.
    bigGlyph_ = source->picture().Canvas();
    target->changeLater([this, width = source->width(), height = source->height(), viewWidth = target->width(),
                         viewHeight = target->height()](TPicture &view) {
        DrawMagnifiedGlyph(bigGlyph_, width, height, viewWidth, viewHeight, view.Bitmap());
    });
}

void TMainForm::ImageMouseDown(Qt::MouseButtons shift, int x, int y)
{
    TBitmap &glyph = Image->picture().Canvas();
    PressGlyphPixel(glyph, shift.testFlag(Qt::LeftButton), shift.testFlag(Qt::RightButton), x, y);
    Image->changed();
}

void TMainForm::ImageClick()
{
    ShowBigImage(Image, BigImage);
}

void TMainForm::NewPicture()
{
    Image->setPicture(TBitmap(Image->width(), Image->height()));
}

void TMainForm::N2Click()
{
    NewPicture();
}

void TMainForm::OpenButtonClick()
{
    OpenDialog.InitialDir = Locations.ShippedSampleFolder();
    if (OpenDialog.Execute()) {
        Image->LoadFromFile(OpenDialog.FileName);
        RightAnswerEdit->setText(QFileInfo(OpenDialog.FileName).fileName().left(1));
    }
    ShowBigImage(Image, BigImage);
}

void TMainForm::CreateNetButtonClick()
{
    SetNetCaption(network_->Create());
    EnableNetworkControls(true);
    views_->NetworkChanged();
}

void TMainForm::SetNetCaption(const QString &caption)
{
    CreateNetLabel->setText(caption);
    // Labels size themselves to their text; this is the one whose text changes.
    CreateNetLabel->resize(CreateNetLabel->sizeHint().width(), CreateNetLabel->height());
}

void TMainForm::EnableNetworkControls(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             RecognizeButton, ArrayTeachButton, StopButton, SaveNetButton, LoadNetButton, ResultEdit, Label1,
             Label3, BitBtn1, BitBtn2, ArrTeachEdit, TeachLabel, TeachProgressBar})
        control->setEnabled(enabled);
}

TLetterNetwork &TMainForm::NetworkOf(TNetKind kind)
{
    if (kind == TNetKind::Whole)
        return wholeNetwork_;
    return pixelNetwork_;
}

void TMainForm::MakeCurrent(TNetKind kind)
{
    network_ = &NetworkOf(kind);
    (kind == TNetKind::Whole ? WholeKindItem : PixelKindItem)->setChecked(true);
    storeSetting(KindKey, NetKindName(kind));
}

void TMainForm::SelectKind(TNetKind kind)
{
    if (kind == network_->Kind()) {
        MakeCurrent(kind);
        return;
    }
    network_->Discard();
    MakeCurrent(kind);
    SetNetCaption(QStringLiteral("Размер сети = 0 байт."));
    EnableNetworkControls(false);
    views_->NetworkChanged();
}

void TMainForm::MagnifiedGlyphChanged()
{
    Image->changed();
    ShowBigImage(Image, BigImage);
}

void TMainForm::StrokeEnded()
{
    if (RecognizeWhileDrawingItem->isChecked() && network_->Exists())
        RecognizeButtonClick();
}

void TMainForm::SaveSampleItemClick()
{
    // A picture that is no bitmap is no sample, and stays as it is.
    const TBitmap none;
    const TBitmap &glyph = Image->picture().IsBitmap() ? Image->picture().Canvas() : none;
    const QString path = SaveOwnSample(glyph, RightAnswerEdit->text(), SampleFolder);
    ShowStatus(QStringLiteral("Образец сохранён: %1").arg(QFileInfo(path).fileName()));
}

QStringList TMainForm::TaughtFolders() const
{
    QStringList folders{SampleFolder};
    if (Locations.Installed())
        folders.prepend(Locations.ShippedSampleFolder());
    return folders;
}

bool TMainForm::StatusDue() const
{
    // During a run the field changes with every sample; a screen shows no
    // more than one text a frame.
    constexpr qint64 Frame = 16;
    return !statusShown_.isValid() || statusShown_.elapsed() >= Frame;
}

void TMainForm::ShowStatus(const QString &text)
{
    status_->setText(text);
    statusShown_.start();
}

void TMainForm::VariationsItemClick()
{
    if (const std::optional<int> count = AskVariations(wholeNetwork_.Variations())) {
        wholeNetwork_.SetVariations(std::clamp(*count, 0, MaxVariations));
        storeSetting(VariationsKey, wholeNetwork_.Variations());
    }
}

void TMainForm::N4Click()
{
    if (!AboutForm)
        return;
    AboutForm->show();
    AboutForm->raise();
    AboutForm->activateWindow();
}

void TMainForm::RecognizeButtonClick()
{
    // Taking the glyph's bitmap turns a picture of another kind into an
    // empty bitmap, which the control then shows.
    const TBitmap &glyph = Image->picture().Bitmap();
    Image->changed();
    ResultEdit->setText(network_->Recognize(glyph));
    views_->NetworkChanged();
}

void TMainForm::ArrayTeachButtonClick()
{
    // What this run has done, for the status bar; a run started inside it
    // keeps its own.
    struct Run {
        TRunProgress progress;
        int passEnded = 0;
        int samples = 0;
        int right = 0;
        int known = 0;
        QElapsedTimer time;
    };
    auto run = std::make_shared<Run>();
    run->time.start();
    TTeachingHost host = teachingHost(*this);
    host.PassStarted = [this, run](int pass, int passes) {
        run->progress.pass = pass;
        run->progress.passes = passes;
        run->progress.samples = 0;
        run->right = run->known = 0;
        ShowStatus(RunProgressText(run->progress));
    };
    host.TeachImage = [this, run] {
        // Taking the bitmap turns a picture of another kind into an empty
        // bitmap, which the control then shows.
        const bool shown = Image->picture().IsBitmap();
        const TBitmap &glyph = Image->picture().Bitmap();
        if (!shown)
            Image->changed();
        TTaught taught;
        network_->Teach(glyph, RightAnswerEdit->text(), &taught);
        views_->SampleTaught(taught, RightAnswerEdit->text());
        ++run->progress.samples;
        ++run->samples;
        if (taught.known) {
            ++run->known;
            run->right += taught.answerBefore == ClassOfText(RightAnswerEdit->text());
        }
        if (StatusDue())
            ShowStatus(RunProgressText(run->progress));
    };
    host.PassEnded = [run](int pass) {
        run->passEnded = pass;
        if (run->known > 0)
            run->progress.lastPassRight = double(run->right) / run->known;
    };
    views_->Follow(host);
    try {
        RunSampleTeaching(host, TaughtFolders(), ArrTeachEdit->text());
    } catch (...) {
        if (run->progress.pass > 0)
            ShowStatus(RunEndText(TRunEnd::Failed, run->progress.pass, run->samples, run->time.elapsed() / 1000.0));
        throw;
    }
    const TRunEnd end = run->passEnded == run->progress.passes ? TRunEnd::Completed : TRunEnd::Stopped;
    ShowStatus(RunEndText(end, run->passEnded, run->samples, run->time.elapsed() / 1000.0,
                          run->progress.lastPassRight));
}

void TMainForm::StopButtonClick()
{
    StopButton->Tag = 1;
}

void TMainForm::SaveNetButtonClick()
{
    SaveDialog.InitialDir = Locations.NetFolder();
    Locations.MakeUserFolder(SaveDialog.InitialDir);
    if (!SaveDialog.Execute())
        return;
    // The rule adds ".net" only to a path with no dot anywhere. Installed,
    // every network lies under ~/.local, whose dot would keep it from ever
    // applying: there the rule looks at the file's own name.
    const QFileInfo chosen(SaveDialog.FileName);
    network_->Save(Locations.Installed() ? chosen.dir().filePath(NetFileName(chosen.fileName()))
                                         : NetFileName(SaveDialog.FileName));
}

void TMainForm::LoadNetButtonClick()
{
    OpenDialog.InitialDir = Locations.NetFolder();
    if (!OpenDialog.Execute())
        return;
    // The file tells its kind; loading one of the other kind switches to it.
    const TNetKind kind = NetFileKind(OpenDialog.FileName) == TNetFileKind::Whole ? TNetKind::Whole : TNetKind::Pixel;
    TLetterNetwork &target = NetworkOf(kind);
    if (!target.Load(OpenDialog.FileName))
        return;
    views_->NetworkChanged();
    if (&target == network_)
        return;
    network_->Discard();
    MakeCurrent(kind);
    SetNetCaption(target.Caption());
}
