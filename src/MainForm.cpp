#include "MainForm.h"

#include "AboutForm.h"
#include "ClassFileCommands.h"
#include "HelpWindow.h"
#include "ImportDialog.h"
#include "LessonKeys.h"
#include "NetworkCommands.h"
#include "RunView.h"
#include "WindowLook.h"
#include "app/QtTranslations.h"
#include "drawing/GlyphEditor.h"
#include "drawing/GlyphHistory.h"
#include "drawing/MagnifiedDrawing.h"
#include "letters/Alphabet.h"
#include "platform/Random.h"
#include "platform/SysUtils.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/OwnSamples.h"
#include "views/LessonsController.h"
#include "views/ScaleMenu.h"
#include "views/ViewsController.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>

namespace {
QString OpenFilter()
{
    return QCoreApplication::translate(
        "TMainForm", "Точечные рисунки (*.bmp)|*.bmp|Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*");
}
QString PictureFilter()
{
    return QCoreApplication::translate("TMainForm", "Картинки (*.bmp *.png *.jpg *.jpeg)|*.bmp *.png *.jpg *.jpeg|") + OpenFilter();
}
QString NetworkFilter()
{
    return QCoreApplication::translate("TMainForm", "Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*");
}
QString SaveFilter()
{
    return QCoreApplication::translate("TMainForm", "Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*");
}
constexpr int MaxVariations = 64;
} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent),
      session_(std::make_unique<TLessonSession>(TLocations::Current())),
      OpenDialog(TFileDialog::Open, OpenFilter(), this),
      SaveDialog(TFileDialog::Save, SaveFilter(), this),
      PictureDialog(TFileDialog::Open, PictureFilter(), this),
      NetworkDialog(TFileDialog::Open, NetworkFilter(), this),
      Net(session_->Net)
{
    InitResources();
    setupUi(this);
    ApplyLayoutFonts(this);
    DescribeGlyphViews(*this);
    BuildStatusBar(*StatusBar1, status_, networkText_);
    KeepTheLayoutsColours(*this);
    answerNote_ = AddAnswerNote(*this);

    // A single fixed border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, MainMenu1->sizeHint().height() + ClientHeight);

    editor_ = new TGlyphEditor(Image, BigImage, this);

    PixelKindItem->setText(NetKindLongName(TNetKind::Pixel));
    WholeKindItem->setText(NetKindLongName(TNetKind::Whole));
    // The deep network, the third kind, beside the two of the layout.
    DeepKindItem = new QAction(NetKindLongName(TNetKind::Deep), this);
    DeepKindItem->setObjectName(QStringLiteral("DeepKindItem"));
    DeepKindItem->setCheckable(true);
    NetMenu->insertAction(NetMenuSeparator, DeepKindItem);
    auto *kinds = new QActionGroup(this);
    kinds->addAction(PixelKindItem);
    kinds->addAction(WholeKindItem);
    kinds->addAction(DeepKindItem);
    static_cast<TLessonQuestions &>(*this) = Dialogs(this, MaxVariations);
    RunSettingsItem = new QAction(tr("Настройки обучения…"), this);
    RunSettingsItem->setObjectName(QStringLiteral("RunSettingsItem"));
    NetMenu->insertAction(VariationsSeparator, RunSettingsItem);
    CollectSamplesItem = new QAction(tr("Собрать образцы…"), this);
    CollectSamplesItem->setObjectName(QStringLiteral("CollectSamplesItem"));
    A1->insertAction(DrawingSeparator, CollectSamplesItem);
    InstallImportItem(*A1, DrawingSeparator, *this, [this] { return session_->SampleFolder; },
                      [this](const QString &text) { ShowStatus(text); });
    InstallClassFileItems(*A1, DrawingSeparator, *this, *session_, [this](const QString &text) { ShowStatus(text); });
    session_->WholeNetwork().SetVariations(std::clamp(settings_.Variations(), 0, MaxVariations));
    if (settings_.NetworkKind() != TNetKind::Pixel)
        session_->SelectKind(settings_.NetworkKind());
    network_ = std::make_unique<TNetworkCommands>(
        *session_, *this, settings_, OpenDialog, SaveDialog, NetworkDialog,
        TNetworkCommands::Controls{CreateNetLabel,
                                   {RecognizeButton, ArrayTeachButton, StopButton, SaveNetButton, LoadNetButton,
                                    ResultEdit, Label1, Label3, BitBtn1, BitBtn2, ArrTeachEdit, TeachLabel,
                                    TeachProgressBar},
                                   {RecognizeItem, TeachItem, StopItem, SaveNetItem},
                                   PixelKindItem,
                                   WholeKindItem,
                                   DeepKindItem});
    network_->ShowKind();

    editor_->InstallPenItems({Pen1Item, Pen2Item, Pen3Item}, std::clamp(settings_.PenWidth(), 1, 3),
                             [this](int width) { settings_.SetPenWidth(width); });
    RecognizeWhileDrawingItem->setChecked(settings_.RecognizeWhileDrawing());
    std::tie(UndoItem, RedoItem) = editor_->AddEditMenu(*MainMenu1, NetMenu->menuAction(), this);

    views_ = new TViewsController(*this);
    views_->Lessons().InstallItems(*ViewMenu, ScaleMenu->menuAction(), *NetMenu, NetFileSeparator);
    ShowNetworkText();
    new TScaleMenu(*this, *ScaleMenu, {Scale100Item, Scale125Item, Scale150Item, Scale200Item}, *ScaleNoteItem);
    ConnectHandlers();
    ConnectSession();
    QList<QAction *> commands;
    for (QAction *item : findChildren<QAction *>())
        if (!item->shortcuts().isEmpty())
            commands << item;
    new TLessonKeys(*this, commands, [this](QWidget *window) { return views_->Lessons().PageUndo(window); });
    Guard([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

TGlyphHistory &TMainForm::GlyphHistory()
{
    return editor_->History();
}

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
    bind(GuideItem, &QAction::triggered, &TMainForm::GuideItemClick);
    // Opening a picture and loading a network have commands of their own,
    // which work with or without a network; the menu's other commands press
    // the buttons, which a disabled button ignores.
    bind(OpenItem, &QAction::triggered, &TMainForm::OpenPictureItemClick);
    bind(LoadNetItem, &QAction::triggered, &TMainForm::LoadNetworkItemClick);
    LoadNetItem->setEnabled(true);
    for (const auto &[item, button] : {std::pair{RecognizeItem, RecognizeButton}, std::pair{TeachItem, ArrayTeachButton},
                                       std::pair{StopItem, StopButton}, std::pair{SaveNetItem, SaveNetButton}}) {
        connect(item, &QAction::triggered, button, &QAbstractButton::click);
        item->setEnabled(button->isEnabled());
    }
    RecognizeItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    bind(VariationsItem, &QAction::triggered, &TMainForm::VariationsItemClick);
    connect(RunSettingsItem, &QAction::triggered, this, [this] {
        Guard([this] {
            if (const auto settings = AskRunSettings(session_->RunSettings(), session_->Kind()))
                session_->SetRunSettings(*settings);
        });
    });
    bind(SaveSampleItem, &QAction::triggered, &TMainForm::SaveSampleItemClick);
    bind(CollectSamplesItem, &QAction::triggered, &TMainForm::CollectSamplesItemClick);
    // After the undo is done: recognising may itself record a step.
    connect(editor_, &TGlyphEditor::restored, this, [this] { Guard([this] { RecognizeWhileDrawing(); }); },
            Qt::QueuedConnection);
    connect(editor_, &TGlyphEditor::strokeEnded, this, [this] { Guard([this] { StrokeEnded(); }); });
    connect(RecognizeWhileDrawingItem, &QAction::toggled, this, [this](bool on) { settings_.SetRecognizeWhileDrawing(on); });
    connect(PixelKindItem, &QAction::triggered, this, [this] { Guard([this] { SelectKind(TNetKind::Pixel); }); });
    connect(WholeKindItem, &QAction::triggered, this, [this] { Guard([this] { SelectKind(TNetKind::Whole); }); });
    connect(DeepKindItem, &QAction::triggered, this, [this] { Guard([this] { SelectKind(TNetKind::Deep); }); });
    connect(Image, &TImage::mouseDown, this, [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool, int x, int y) {
        Guard([&] { ImageMouseDown(buttons, x, y); });
    });
    connect(NetworkViewItem, &QAction::triggered, this, [this] { Guard([this] { views_->ShowNetworkView(); }); });
    // "Проверить на папке…" chooses the test folder too: one item, not two
    // that are easily mixed up.
    TestFolderItem->setVisible(false);
    connect(TestOnFolderItem, &QAction::triggered, this, [this] { Guard([this] { views_->ChooseAndTestOnFolder(); }); });
    views_->AddSampleItems(*NetMenu);
    views_->AddPupilsItem(*NetMenu);
    // "Выход" has no handler of its own; closing the window is what it means.
    connect(N1, &QAction::triggered, this, &QWidget::close);
}

void TMainForm::ConnectSession()
{
    TLessonSession &session = *session_;
    connect(editor_, &TGlyphEditor::changed, &session, &TLessonSession::GlyphChanged);
    connect(&session, &TLessonSession::statusChanged, this, &TMainForm::ShowStatus);
    connect(&session, &TLessonSession::recordChanged, this, &TMainForm::ShowNetworkText);
    connect(&session, &TLessonSession::networkReplaced, this, [this] { network_->ShowKind(); });
    connect(&session, &TLessonSession::answerChanged, this, &TMainForm::ShowAnswerState);
    // A run shows its progress no more often than a screen shows a text.
    connect(&session, &TLessonSession::sampleTaught, this, [this](const TTaught &, const QString &, const TRunProgress &progress) {
        constexpr qint64 Frame = 16;
        if (!statusShown_.isValid() || statusShown_.elapsed() >= Frame)
            ShowStatus(RunProgressText(progress));
    });
    connect(RightAnswerEdit, &QLineEdit::textChanged, &session,
            [this](const QString &text) { session_->SetRightAnswer(text, answerSource_); });
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    bool leave = false;
    if (!CloseWaitsForHandlers(*this))
        Guard([&] { leave = network_->MayDiscard(); });
    event->setAccepted(leave);
}

void TMainForm::FormCreate()
{
    Randomize();
    ShowBigImage(Image, BigImage);
}

void TMainForm::ShowBigImage(TImage *source, TImage *target)
{
    editor_->ShowBigImage(source, target);
}

void TMainForm::ImageMouseDown(Qt::MouseButtons shift, int x, int y)
{
    editor_->Press(shift, x, y);
}

void TMainForm::ImageClick()
{
    ShowBigImage(Image, BigImage);
}

void TMainForm::NewPicture()
{
    editor_->NewPicture();
}

void TMainForm::N2Click()
{
    session_->GlyphReplaced();
    NewPicture();
    GlyphHistory().Record(tr("новый рисунок"));
}

void TMainForm::OpenGlyph(const QString &path)
{
    editor_->Open(path);
    GlyphOpened(path);
}

void TMainForm::GlyphOpened(const QString &path)
{
    session_->GlyphReplaced();
    answerSource_ = TRightAnswerSource::OpenedFile;
    RightAnswerEdit->setText(QFileInfo(path).fileName().left(1));
    answerSource_ = TRightAnswerSource::Typed;
}

void TMainForm::OpenButtonClick()
{
    OpenDialog.InitialDir = session_->Locations.ShippedSampleFolder();
    if (OpenDialog.Execute()) {
        OpenGlyph(OpenDialog.FileName);
        GlyphHistory().Record(tr("открытие рисунка"));
    }
    ShowBigImage(Image, BigImage);
}

void TMainForm::OpenPictureItemClick()
{
    if (PictureDialog.InitialDir.isEmpty())
        PictureDialog.InitialDir = session_->Locations.ShippedSampleFolder();
    if (!PictureDialog.Execute())
        return;
    const QString path = PictureDialog.FileName;
    PictureDialog.InitialDir = QFileInfo(path).absolutePath();
    if (!editor_->OpenAnyPicture(path, AskFitPicture))
        return;
    GlyphOpened(path);
    GlyphHistory().Record(tr("открытие рисунка"));
    ShowBigImage(Image, BigImage);
}

void TMainForm::OpenSample(const QString &path)
{
    OpenGlyph(path);
    GlyphHistory().Record(tr("образец"));
    PracticePage->setCurrentWidget(RecognitionPage);
}

void TMainForm::FlipGlyphPixels(const std::vector<int> &pixels, const QString &step)
{
    editor_->FlipPixels(pixels, step);
}

const TBitmap *TMainForm::Glyph() const
{
    return editor_->Bitmap();
}

void TMainForm::CreateNetButtonClick()
{
    network_->Create();
}

void TMainForm::ShowAnswerState()
{
    // The classic field keeps its answer as it stands.
    const QString note = session_->AnswerNote();
    answerNote_->setText(note);
    answerNote_->setVisible(!note.isEmpty() && !ResultEdit->text().isEmpty());
}

void TMainForm::SelectKind(TNetKind kind)
{
    network_->SelectKind(kind);
}

void TMainForm::StrokeEnded()
{
    GlyphHistory().Record(tr("штрих"));
    RecognizeWhileDrawing();
}

void TMainForm::RecognizeWhileDrawing()
{
    if (RecognizeWhileDrawingItem->isChecked() && session_->Network().Exists())
        RecognizeButtonClick();
}

void TMainForm::SaveSampleItemClick()
{
    // A picture that is no bitmap is no sample, and stays as it is.
    const TBitmap none;
    const TBitmap *bitmap = Glyph();
    const TBitmap &glyph = bitmap ? *bitmap : none;
    // A glyph that cannot be a sample is refused before its letter is asked.
    CheckOwnSampleGlyph(glyph);
    // The letter a round asks for, one typed for this glyph, or the
    // network's answer said as such; never a stale one.
    bool fromNetwork = false;
    const QString offered = round_ && !round_->Ended() ? LetterText(round_->Round().Letter())
                                                      : session_->OfferedSampleLetter(fromNetwork);
    const std::optional<QString> letter =
        AskSampleLetter(glyph, offered, fromNetwork ? tr("Предложен ответ сети: проверьте его.") : QString());
    if (!letter)
        return;
    const QString path = SaveOwnSample(glyph, *letter, session_->SampleFolder);
    ShowStatus(tr("Образец сохранён: %1").arg(QFileInfo(path).fileName()));
}

void TMainForm::CollectSamplesItemClick()
{
    if (!round_) {
        const std::optional<TRoundStart> start = AskRoundStart();
        if (!start)
            return;
        // Each letter of a round starts a glyph of its own: what was drawn
        // for the letter before is saved, not a step to go back to.
        auto blank = [this] {
            session_->GlyphReplaced();
            NewPicture();
            GlyphHistory().Forget();
        };
        round_ = TCollectionRoundWindow::Open(*start, session_->SampleFolder, {[this] { return Glyph(); }, blank}, *this,
                                              *RecognizeItem);
        PracticePage->setCurrentWidget(RecognitionPage);
        // The first letter is drawn on a blank glyph, as every later one is.
        blank();
    }
    round_->show();
    round_->raise();
}

void TMainForm::ShowStatus(const QString &text)
{
    status_->setText(text);
    // A line cut short shows whole under the mouse.
    status_->setToolTip(text);
    statusShown_.start();
}

void TMainForm::ShowNetworkText()
{
    networkText_->setText(session_->NetworkSummary());
    networkText_->resize(networkText_->sizeHint().width(), networkText_->height());
}

void TMainForm::VariationsItemClick()
{
    if (const std::optional<int> count = AskVariations(session_->WholeNetwork().Variations())) {
        session_->WholeNetwork().SetVariations(std::clamp(*count, 0, MaxVariations));
        settings_.SetVariations(session_->WholeNetwork().Variations());
    }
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
    GlyphHistory().Record(tr("замену рисунка"));
    ResultEdit->setText(session_->Recognize(glyph));
}

void TMainForm::ArrayTeachButtonClick()
{
    stopRequest_ = false;
    TProgressRange bar = ProgressOf(*TeachProgressBar);
    bar.SetMin(1);
    bar.SetPosition(1);
    SetProgress(*TeachProgressBar, bar);
    const int passes = StrToInt(ArrTeachEdit->text());
    bar.SetMax(passes);
    SetProgress(*TeachProgressBar, bar);

    TRunView view(*editor_, *RightAnswerEdit, *TeachProgressBar, screen()->refreshRate(),
                  session_->Network().Kind() == TNetKind::Pixel);
    // A run nested in this one gives the field back to this one as it ends.
    const auto restore = qScopeGuard([this, before = answerSource_] { answerSource_ = before; });
    answerSource_ = TRightAnswerSource::RunSample;
    session_->GlyphReplaced();
    session_->Teach(passes, view, stopRequest_);
}

void TMainForm::StopButtonClick()
{
    stopRequest_ = true;
}

void TMainForm::SaveNetButtonClick()
{
    network_->Save();
}

void TMainForm::LoadNetworkItemClick()
{
    network_->LoadFromMenu();
}

void TMainForm::LoadNetButtonClick()
{
    network_->LoadClassic();
}
