#include "MainForm.h"

#include "AboutForm.h"
#include "HelpWindow.h"
#include "RunSettingsDialog.h"
#include "SampleLetterDialog.h"
#include "SaveNetworkQuestion.h"
#include "app/QtTranslations.h"
#include "drawing/GlyphHistory.h"
#include "drawing/MagnifiedDrawing.h"
#include "glyph/Glyph.h"
#include "letters/Alphabet.h"
#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "platform/FileIO.h"
#include "platform/Random.h"
#include "platform/SysUtils.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/OwnSamples.h"
#include "teaching/SampleTeaching.h"
#include "teaching/TeachingStatus.h"
#include "views/LessonsController.h"
#include "views/ScaleMenu.h"
#include "views/ViewsController.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {
QString OpenFilter()
{
    return QCoreApplication::translate(
        "TMainForm", "Точечные рисунки (*.bmp)|*.bmp|Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*");
}
QString SaveFilter()
{
    return QCoreApplication::translate("TMainForm", "Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*");
}
constexpr int StatusBarHeight = 19;
constexpr int StatusPanelWidth = 50;
constexpr int MaxVariations = 64;
} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent),
      OpenDialog(TFileDialog::Open, OpenFilter(), this),
      SaveDialog(TFileDialog::Save, SaveFilter(), this),
      Locations(TLocations::Current()),
      SampleFolder(Locations.OwnSampleFolder())
{
    InitResources();
    setupUi(this);
    ApplyLayoutFonts(this);
    DescribeGlyphViews();

    auto *panel = new QLabel(StatusBar1);
    panel->setObjectName(QStringLiteral("StatusPanel"));
    panel->setFixedWidth(StatusPanelWidth);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    StatusBar1->addWidget(panel);
    status_ = new QLabel(StatusBar1);
    status_->setObjectName(QStringLiteral("StatusText"));
    StatusBar1->addWidget(status_, 1);
    networkText_ = new QLabel(StatusBar1);
    networkText_->setObjectName(QStringLiteral("NetworkText"));
    networkText_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    networkText_->setContentsMargins(4, 0, 4, 0);
    StatusBar1->addPermanentWidget(networkText_);
    StatusBar1->setFixedHeight(StatusBarHeight);
    KeepTheLayoutsColours();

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
        const int count = QInputDialog::getInt(this, AppTitle, tr("Вариаций каждого образца при обучении:"),
                                               current, 0, MaxVariations, 1, &ok);
        return ok ? std::optional<int>(count) : std::nullopt;
    };
    AskSaveNetwork = [this] { return AskSaveNetworkQuestion(this); };
    AskRunSettings = [this](const TRunSettings &current, TNetKind kind) {
        return ::AskRunSettings(current, kind, this);
    };
    RunSettingsItem = new QAction(tr("Настройки обучения…"), this);
    RunSettingsItem->setObjectName(QStringLiteral("RunSettingsItem"));
    NetMenu->insertAction(VariationsSeparator, RunSettingsItem);
    AskSampleLetter = [this](const TBitmap &glyph, const QString &letter) {
        return ::AskSampleLetter(glyph, letter, this);
    };
    AskRoundStart = [this] { return ::AskRoundStart(this); };
    CollectSamplesItem = new QAction(tr("Собрать образцы…"), this);
    CollectSamplesItem->setObjectName(QStringLiteral("CollectSamplesItem"));
    A1->insertAction(DrawingSeparator, CollectSamplesItem);
    wholeNetwork_.SetVariations(std::clamp(settings_.Variations(), 0, MaxVariations));
    if (settings_.NetworkKind() == TNetKind::Whole)
        MakeCurrent(TNetKind::Whole);

    drawing_ = new TMagnifiedDrawing(BigImage, [this]() -> TBitmap & { return Image->picture().Canvas(); }, this);
    auto *pens = new QActionGroup(this);
    for (QAction *pen : {Pen1Item, Pen2Item, Pen3Item})
        pens->addAction(pen);
    const int pen = std::clamp(settings_.PenWidth(), 1, 3);
    drawing_->SetPenWidth(pen);
    QList<QAction *>{Pen1Item, Pen2Item, Pen3Item}[pen - 1]->setChecked(true);
    RecognizeWhileDrawingItem->setChecked(settings_.RecognizeWhileDrawing());

    glyphHistory_ = new TGlyphHistory(Image, this);
    AddEditMenu();

    views_ = new TViewsController(*this);
    views_->Lessons().InstallItems(*ViewMenu, ScaleMenu->menuAction(), *NetMenu, NetFileSeparator);
    ShowNetworkText();
    new TScaleMenu(*this, *ScaleMenu, {Scale100Item, Scale125Item, Scale150Item, Scale200Item}, *ScaleNoteItem);
    ConnectHandlers();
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
    connect(Image, &TImage::pictureChanged, this, &TMainForm::GlyphChanged);
    bind(RecognizeButton, &QPushButton::clicked, &TMainForm::RecognizeButtonClick);
    bind(CreateNetButton, &QPushButton::clicked, &TMainForm::CreateNetButtonClick);
    bind(SaveNetButton, &QPushButton::clicked, &TMainForm::SaveNetButtonClick);
    bind(LoadNetButton, &QPushButton::clicked, &TMainForm::LoadNetButtonClick);
    bind(ArrayTeachButton, &QPushButton::clicked, &TMainForm::ArrayTeachButtonClick);
    bind(StopButton, &QPushButton::clicked, &TMainForm::StopButtonClick);
    bind(N2, &QAction::triggered, &TMainForm::N2Click);
    bind(N4, &QAction::triggered, &TMainForm::N4Click);
    bind(GuideItem, &QAction::triggered, &TMainForm::GuideItemClick);
    // The menu's commands press the buttons, which a disabled button ignores.
    for (const auto &[item, button] : {std::pair{OpenItem, OpenButton}, std::pair{RecognizeItem, RecognizeButton},
                                       std::pair{TeachItem, ArrayTeachButton}, std::pair{StopItem, StopButton},
                                       std::pair{SaveNetItem, SaveNetButton}, std::pair{LoadNetItem, LoadNetButton}}) {
        connect(item, &QAction::triggered, button, &QAbstractButton::click);
        item->setEnabled(button->isEnabled());
    }
    RecognizeItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    bind(VariationsItem, &QAction::triggered, &TMainForm::VariationsItemClick);
    connect(RunSettingsItem, &QAction::triggered, this, [this] {
        Guard([this] {
            if (const auto settings = AskRunSettings(runSettings_, network_->Kind()))
                SetRunSettings(*settings);
        });
    });
    bind(SaveSampleItem, &QAction::triggered, &TMainForm::SaveSampleItemClick);
    bind(CollectSamplesItem, &QAction::triggered, &TMainForm::CollectSamplesItemClick);
    connect(drawing_, &TMagnifiedDrawing::glyphChanged, this, [this] { Guard([this] { MagnifiedGlyphChanged(); }); });
    // After the undo is done: recognising may itself record a step.
    connect(glyphHistory_, &TGlyphHistory::restored, this, [this] { Guard([this] { RecognizeWhileDrawing(); }); },
            Qt::QueuedConnection);
    connect(drawing_, &TMagnifiedDrawing::strokeEnded, this, [this] { Guard([this] { StrokeEnded(); }); });
    for (int width = 1; width <= 3; ++width)
        connect(QList<QAction *>{Pen1Item, Pen2Item, Pen3Item}[width - 1], &QAction::triggered, this, [this, width] {
            drawing_->SetPenWidth(width);
            settings_.SetPenWidth(width);
        });
    connect(RecognizeWhileDrawingItem, &QAction::toggled, this, [this](bool on) { settings_.SetRecognizeWhileDrawing(on); });
    connect(PixelKindItem, &QAction::triggered, this, [this] { Guard([this] { SelectKind(TNetKind::Pixel); }); });
    connect(WholeKindItem, &QAction::triggered, this, [this] { Guard([this] { SelectKind(TNetKind::Whole); }); });
    connect(Image, &TImage::mouseDown, this, [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool, int x, int y) {
        Guard([&] { ImageMouseDown(buttons, x, y); });
    });
    connect(NetworkViewItem, &QAction::triggered, this, [this] { Guard([this] { views_->ShowNetworkView(); }); });
    connect(TestFolderItem, &QAction::triggered, this, [this] { Guard([this] { views_->ChooseTestFolder(); }); });
    connect(TestOnFolderItem, &QAction::triggered, this, [this] { Guard([this] { views_->ChooseAndTestOnFolder(); }); });
    views_->AddSampleItems(*NetMenu);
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
    bool leave = false;
    Guard([&] { leave = MayDiscardNetwork(); });
    if (leave)
        event->accept();
    else
        event->ignore();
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

void TMainForm::GlyphChanged()
{
    // Whatever changed the glyph, the view shows it as it is now. A glyph
    // that is no bitmap shows as a white view here without a word: the
    // commands that repaint the view on purpose (a click, "Открыть") say why.
    if (Image->picture().IsBitmap())
        ShowBigImage(Image, BigImage);
    else {
        BigImage->picture().Bitmap().SetSize(BigImage->width(), BigImage->height());
        BigImage->changed();
    }
    if (views_)
        views_->GlyphChanged();
}

void TMainForm::KeepTheLayoutsColours()
{
    // The layout paints the form white, the status bar light grey and the
    // answer fields light yellow; on a desktop with a dark palette their
    // text would come out white on them. Every colour the layout leaves
    // open is the style's own light one, so the window looks as designed
    // on any desktop. Each control gets every colour set, as the styled
    // frames pass none of theirs on.
    const QPalette light = QApplication::style()->standardPalette();
    QList<QWidget *> widgets = findChildren<QWidget *>();
    widgets.prepend(this);
    for (QWidget *widget : widgets) {
        const QPalette designed = widget->palette();
        QPalette colours = light;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto r = QPalette::ColorRole(role);
                colours.setBrush(group, r, designed.isBrushSet(group, r) ? designed.brush(group, r) : light.brush(group, r));
            }
        widget->setPalette(colours);
    }
}

void TMainForm::DescribeGlyphViews()
{
    // What a screen reader says of the drawn controls, which have no text.
    Image->setAccessibleName(tr("Рисунок 32×32 точки"));
    Image->setAccessibleDescription(tr("Буква, которую распознаёт сеть. Левая кнопка ставит точку, правая стирает."));
    BigImage->setAccessibleName(tr("Увеличенное изображение"));
    BigImage->setAccessibleDescription(
        tr("Рисунок, увеличенный в девять раз: ведите мышью с левой кнопкой, чтобы рисовать, с правой — чтобы стирать."));
    ResultEdit->setAccessibleName(tr("Результат"));
    RightAnswerEdit->setAccessibleName(tr("Правильный ответ"));
    ArrTeachEdit->setAccessibleName(tr("Обучить раз"));
    TeachProgressBar->setAccessibleName(tr("Прогресс обучения"));
}

void TMainForm::AddEditMenu()
{
    auto *menu = new QMenu(tr("Правка"), MainMenu1);
    menu->setObjectName(QStringLiteral("EditMenu"));
    UndoItem = glyphHistory_->CreateUndoAction(this);
    UndoItem->setObjectName(QStringLiteral("UndoItem"));
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoItem = glyphHistory_->CreateRedoAction(this);
    RedoItem->setObjectName(QStringLiteral("RedoItem"));
    RedoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    menu->addAction(UndoItem);
    menu->addAction(RedoItem);
    MainMenu1->insertMenu(NetMenu->menuAction(), menu);
}

void TMainForm::ImageMouseDown(Qt::MouseButtons shift, int x, int y)
{
    TBitmap &glyph = Image->picture().Canvas();
    PressGlyphPixel(glyph, shift.testFlag(Qt::LeftButton), shift.testFlag(Qt::RightButton), x, y);
    Image->changed();
    glyphHistory_->Record(tr("точку"));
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
    glyphHistory_->Record(tr("новый рисунок"));
}

void TMainForm::OpenGlyph(const QString &path)
{
    Image->LoadFromFile(path);
    RightAnswerEdit->setText(QFileInfo(path).fileName().left(1));
}

void TMainForm::OpenButtonClick()
{
    OpenDialog.InitialDir = Locations.ShippedSampleFolder();
    if (OpenDialog.Execute()) {
        OpenGlyph(OpenDialog.FileName);
        glyphHistory_->Record(tr("открытие рисунка"));
    }
    ShowBigImage(Image, BigImage);
}

void TMainForm::OpenSample(const QString &path)
{
    OpenGlyph(path);
    glyphHistory_->Record(tr("образец"));
    PracticePage->setCurrentWidget(RecognitionPage);
}

const TBitmap *TMainForm::Glyph() const
{
    const TPicture &picture = Image->picture();
    return picture.IsBitmap() ? &picture.Canvas() : nullptr;
}

void TMainForm::CreateNetButtonClick()
{
    if (!MayDiscardNetwork())
        return;
    if (runSettings_.seed)
        RandSeed(*runSettings_.seed);
    SetNetCaption(network_->Create());
    EnableNetworkControls(true);
    NetworkRenewed();
    views_->NetworkReplaced();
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
    for (QAction *item : {RecognizeItem, TeachItem, StopItem, SaveNetItem, LoadNetItem})
        item->setEnabled(enabled);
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
    settings_.SetNetworkKind(kind);
}

void TMainForm::SelectKind(TNetKind kind)
{
    if (kind == network_->Kind()) {
        MakeCurrent(kind);
        return;
    }
    // Cancelled, the menu goes back to the kind held.
    if (!MayDiscardNetwork()) {
        MakeCurrent(network_->Kind());
        return;
    }
    network_->Discard();
    MakeCurrent(kind);
    SetNetCaption(tr("Размер сети = 0 байт."));
    EnableNetworkControls(false);
    NetworkRenewed();
    views_->NetworkReplaced();
}

void TMainForm::MagnifiedGlyphChanged()
{
    Image->changed();
}

void TMainForm::StrokeEnded()
{
    glyphHistory_->Record(tr("штрих"));
    RecognizeWhileDrawing();
}

void TMainForm::RecognizeWhileDrawing()
{
    if (RecognizeWhileDrawingItem->isChecked() && network_->Exists())
        RecognizeButtonClick();
}

void TMainForm::SaveSampleItemClick()
{
    // A picture that is no bitmap is no sample, and stays as it is.
    const TBitmap none;
    const TBitmap &glyph = Image->picture().IsBitmap() ? Image->picture().Canvas() : none;
    // A glyph that cannot be a sample is refused before its letter is asked.
    CheckOwnSampleGlyph(glyph);
    const std::optional<QString> letter = AskSampleLetter(glyph, RightAnswerEdit->text());
    if (!letter)
        return;
    const QString path = SaveOwnSample(glyph, *letter, SampleFolder);
    ShowStatus(tr("Образец сохранён: %1").arg(QFileInfo(path).fileName()));
}

void TMainForm::CollectSamplesItemClick()
{
    if (!round_) {
        const std::optional<TRoundStart> start = AskRoundStart();
        if (!start)
            return;
        // Not the classic generator: a round must not change the weights of
        // the networks created after it.
        auto round = std::make_unique<TCollectionRound>(SampleFolder, start->pupil, start->order,
                                                        QRandomGenerator::global()->generate());
        // Each letter of a round starts a glyph of its own: what was drawn
        // for the letter before is saved, not a step to go back to.
        round_ = new TCollectionRoundWindow(std::move(round), {[this] { return Glyph(); }, [this] {
                                                                   NewPicture();
                                                                   glyphHistory_->Forget();
                                                               }},
                                            *this, *RecognizeItem);
        TViewsController::PlaceBeside(*this, *round_, round_->size());
        PracticePage->setCurrentWidget(RecognitionPage);
        // The first letter is drawn on a blank glyph, as every later one is.
        NewPicture();
        glyphHistory_->Forget();
    }
    round_->show();
    round_->raise();
}

QStringList TMainForm::TaughtFolders() const
{
    return Locations.TaughtFolders(SampleFolder);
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

void TMainForm::ShowNetworkText()
{
    networkText_->setText(record_.Summary(network_->Kind(), network_->Exists()));
    networkText_->resize(networkText_->sizeHint().width(), networkText_->height());
}

void TMainForm::NetworkStepped(bool undone)
{
    if (undone)
        record_.StepUndone();
    else
        record_.StepTaken();
    ShowStatus(undone ? tr("Шаг обучения отменён: веса те же, что до него.")
                      : tr("Шаг обучения: рисунок выучен как «%1».").arg(LetterText(ClassOfText(RightAnswerEdit->text()))));
    ShowNetworkText();
}

void TMainForm::NetworkRenewed()
{
    record_.Created();
    ShowStatus(QString());
    ShowNetworkText();
}

bool TMainForm::MayDiscardNetwork()
{
    if (!network_->Exists() || !record_.Unsaved())
        return true;
    switch (AskSaveNetwork()) {
    case TSaveAnswer::Save:
        return SaveNetwork();
    case TSaveAnswer::DontSave:
        return true;
    case TSaveAnswer::Cancel:
        break;
    }
    return false;
}

void TMainForm::VariationsItemClick()
{
    if (const std::optional<int> count = AskVariations(wholeNetwork_.Variations())) {
        wholeNetwork_.SetVariations(std::clamp(*count, 0, MaxVariations));
        settings_.SetVariations(wholeNetwork_.Variations());
    }
}

void TMainForm::SetRunSettings(const TRunSettings &settings)
{
    wholeNetwork_.SetRate(settings.rate);
    runSettings_ = settings;
}

QString TMainForm::RunName(int samples) const
{
    return ::RunName(network_->Kind(), runPasses_, runSettings_, samples);
}

void TMainForm::GuideItemClick()
{
    if (!help_) {
        help_ = new THelpWindow(this);
        TViewsController::PlaceBeside(*this, *help_, help_->size());
    }
    help_->ShowGuide(InterfaceLanguage());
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
    // Only a picture of another kind changes here; it can be had back.
    glyphHistory_->Record(tr("замену рисунка"));
    ResultEdit->setText(network_->Recognize(glyph));
    views_->NetworkChanged();
}

// The window's part in a teaching run: each sample in the glyph, the
// magnified view and the right-answer field, the bar at the pass, the views
// and the status bar told, and the window's pending events let through after
// every sample, so that the window answers and "Стоп" gets through.
class TMainForm::TeachingRun : public TTeachingObserver {
public:
    // ownFolder: the taught folder of the class's own samples, counted apart.
    TeachingRun(TMainForm &form, const QString &ownFolder)
        : form_(form),
          ownFolder_(ownFolder),
          frame_(qint64(1000 / std::max(1.0, form.screen()->refreshRate()))),
          // The other network teaches faster still: its queued calls and
          // its right-answer field wait for the frame too.
          classicRun_(form.Network().Kind() == TNetKind::Pixel)
    {
        time_.start();
        form_.glyphHistory_->Forget();
    }

    // The samples shown are not the user's drawing: undo starts again from
    // the glyph the run left, however it ended.
    ~TeachingRun() override { form_.glyphHistory_->Forget(); }

    void PassStarted(int pass, int passes) override
    {
        progress_.pass = pass;
        progress_.passes = passes;
        progress_.samples = 0;
        right_ = known_ = 0;
        form_.ShowStatus(RunProgressText(progress_));
        form_.views_->PassStarted(pass);
    }

    void SampleShown(const TTeachingSample &sample) override
    {
        unreported_ = true;
        // The magnified view follows, drawn when the screen shows it (see ShowBigImage).
        form_.Image->setPicture(*sample.picture);
        // A sample that is no bitmap fails here, before the right-answer
        // field changes, with the message of the view's repaint.
        if (!sample.picture->IsBitmap())
            form_.ShowBigImage(form_.Image, form_.BigImage);
        // The pixel network's run sets the right-answer field at every
        // sample, as the classic run does. The other network's samples come
        // in shuffled order, nearly each with another letter, faster than a
        // screen shows them: its field takes the letter before anything else
        // can read it or the screen show it, when events run and when the
        // run ends, however it ends.
        letter_ = sample.letter;
        if (classicRun_)
            showLetter();
    }

    // The window answers while a run readies its samples.
    void SamplesReadied(int, int) override { letEventsRun(); }

    void SampleTaught(const TTeachingSample &sample, const TTaught &taught, int pass) override
    {
        unreported_ = false;
        if (!form_.record_.Unsaved()) {
            form_.record_.Taught();
            form_.ShowNetworkText();
        }
        form_.views_->SampleTaught(taught, sample.letter);
        if (sample.folder == ownFolder_)
            own_.insert(sample.name);
        ++progress_.samples;
        ++samples_;
        if (taught.known) {
            ++known_;
            right_ += taught.answerBefore == ClassOfText(sample.letter);
        }
        if (form_.StatusDue())
            form_.ShowStatus(RunProgressText(progress_));
        // Read afresh: a run nested in this one may have changed the range.
        TProgressRange bar = form_.TeachProgress();
        bar.SetPosition(pass);
        form_.SetTeachProgress(bar);
        letEventsRun();
    }

    void PassEnded(int pass) override
    {
        passEnded_ = pass;
        form_.record_.PassTaught();
        form_.ShowNetworkText();
        if (known_ > 0)
            progress_.lastPassRight = double(right_) / known_;
        form_.views_->PassEnded();
    }

    void RunEnded(TRunEnd end, int) override
    {
        showLetter();
        const double seconds = time_.elapsed() / 1000.0;
        // A sample that failed half-way may have changed some weights.
        if (unreported_) {
            form_.record_.Taught();
            form_.ShowNetworkText();
        }
        QString text = end == TRunEnd::Failed
                           ? RunEndText(end, progress_.pass, samples_, seconds)
                           : RunEndText(end, passEnded_, samples_, seconds, progress_.lastPassRight);
        if (!own_.isEmpty())
            text += QStringLiteral(" · ") + OwnSamplesTaughtText(int(own_.size()));
        form_.ShowStatus(text);
    }

private:
    // Pending events run after every sample: queued calls (for the pixel
    // network) every time; the window system's events (presses, timers, and
    // the repaint that sends the window to the X server, which costs more
    // than teaching a sample) once a frame, the most a screen shows.
    void letEventsRun()
    {
        if (!handled_.isValid() || handled_.elapsed() >= frame_) {
            showLetter();
            ProcessMessages();
            handled_.start();
        } else if (classicRun_) {
            ProcessQueuedCalls();
        }
    }

    // The letter of the sample shown last, not shown yet, into the
    // right-answer field. An unchanged text is not set again, as the classic
    // edit does: it keeps its selection and costs no repaint.
    void showLetter()
    {
        const QString letter = std::exchange(letter_, QString());
        if (!letter.isNull() && form_.RightAnswerEdit->text() != letter)
            form_.RightAnswerEdit->setText(letter);
    }

    TMainForm &form_;
    const QString ownFolder_;
    // The class's own sample files taught, each once however often.
    QSet<QByteArray> own_;
    const qint64 frame_;
    // A run of the pixel network, which does at every sample what the
    // classic run does.
    const bool classicRun_;
    QElapsedTimer handled_;
    QElapsedTimer time_;
    TRunProgress progress_;
    int passEnded_ = 0;
    // A sample was shown and its teaching has not come back.
    bool unreported_ = false;
    // The letter of the sample shown last, until the right-answer field
    // takes it.
    QString letter_;
    int samples_ = 0;
    int right_ = 0;
    int known_ = 0;
};

TProgressRange TMainForm::TeachProgress() const
{
    return TProgressRange(TeachProgressBar->minimum(), TeachProgressBar->maximum(), TeachProgressBar->value());
}

void TMainForm::SetTeachProgress(const TProgressRange &range)
{
    TeachProgressBar->setRange(range.Min(), range.Max());
    TeachProgressBar->setValue(range.Position());
}

void TMainForm::ArrayTeachButtonClick()
{
    stopRequest_ = false;
    TProgressRange bar = TeachProgress();
    bar.SetMin(1);
    bar.SetPosition(1);
    SetTeachProgress(bar);
    const int passes = StrToInt(ArrTeachEdit->text());
    bar.SetMax(passes);
    SetTeachProgress(bar);

    runPasses_ = passes;
    const QStringList folders = TaughtFolders();
    TeachingRun run(*this, folders.size() > 1 ? folders.last() : QString());
    TSampleSource samples(folders);
    samples.SetSeed(OrderSeed(runSettings_));
    TeachSamples(samples, passes, [this]() -> TLetterNetwork & { return *network_; }, run, stopRequest_);
}

void TMainForm::StopButtonClick()
{
    stopRequest_ = true;
}

void TMainForm::SaveNetButtonClick()
{
    SaveNetwork();
}

bool TMainForm::SaveNetwork()
{
    SaveDialog.InitialDir = Locations.NetFolder();
    Locations.MakeUserFolder(SaveDialog.InitialDir);
    if (!SaveDialog.Execute())
        return false;
    // The rule adds ".net" only to a path with no dot anywhere. Installed,
    // every network lies under ~/.local, whose dot would keep it from ever
    // applying: there the rule looks at the file's own name.
    const QFileInfo chosen(SaveDialog.FileName);
    const QString path = Locations.Installed() ? chosen.dir().filePath(NetFileName(chosen.fileName()))
                                               : NetFileName(SaveDialog.FileName);
    network_->Save(path);
    record_.Saved(path);
    ShowStatus(NetSavedText(network_->Kind(), path));
    ShowNetworkText();
    return true;
}

void TMainForm::LoadNetButtonClick()
{
    if (!MayDiscardNetwork())
        return;
    OpenDialog.InitialDir = Locations.NetFolder();
    if (!OpenDialog.Execute())
        return;
    const QString path = OpenDialog.FileName;
    // A name that is no file is refused with the classic missing-file
    // message: going on silently would leave the user with the old network.
    if (!FileExists(path))
        throw EInOutError(2);
    // The file tells its kind; loading one of the other kind switches to it.
    const TNetKind kind = NetFileKind(path) == TNetFileKind::Whole ? TNetKind::Whole : TNetKind::Pixel;
    TLetterNetwork &target = NetworkOf(kind);
    if (!target.Load(path))
        throw EInOutError(2);
    views_->NetworkReplaced();
    if (&target != network_) {
        network_->Discard();
        MakeCurrent(kind);
        SetNetCaption(target.Caption());
    }
    record_.Loaded(path);
    ShowStatus(NetLoadedText(kind, path));
    ShowNetworkText();
}
