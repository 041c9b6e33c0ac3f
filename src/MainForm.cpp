/*
 * Sets up the main window and turns its controls' signals into calls on the objects that do the
 * work: the editor for the glyph, TNetworkCommands for the network, TGlyphCommands for pictures
 * and samples, and the views controller for side windows. The commands and the views share one
 * lesson session, so the constructor makes it first, then the editor and the commands, and
 * connects the signals near the end. Most handlers only forward; what is decided here is the order
 * of recording an undo step, recognising and telling the session.
 */
#include "MainForm.h"

#include "AboutForm.h"
#include "ClassFileCommands.h"
#include "HelpWindow.h"
#include "ImportDialog.h"
#include "LessonKeys.h"
#include "RightAnswerField.h"
#include "StatusLine.h"
#include "WindowLook.h"
#include "app/QtTranslations.h"
#include "drawing/GlyphEditor.h"
#include "drawing/GlyphHistory.h"
#include "platform/Random.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "views/LessonsController.h"
#include "views/PaintController.h"
#include "views/ScaleMenu.h"
#include "views/ViewsController.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>

namespace {
QString OpenFilter()
{
    return QCoreApplication::translate(
        "TMainForm", "Точечные рисунки (*.bmp)|*.bmp|Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*");
}
// The trailing bar joins the added entry to OpenFilter's pairs of name and pattern, giving four
// entries: pictures, bitmaps, networks and all files. Without that bar the pairs would shift.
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
    statusLine_ = new TStatusLine(*this, *session_, this);
    KeepTheLayoutsColours(*this);

    // A single fixed border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The 620 pixels of the client area lie under the menu bar, so its height is added: a bar of
    // 22 gives a window 777 by 642.
    setFixedSize(ClientWidth, MainMenu1->sizeHint().height() + ClientHeight);

    editor_ = new TGlyphEditor(Image, BigImage, this);
    rightAnswer_ = std::make_unique<TRightAnswerField>(*RightAnswerEdit, *session_);
    // Fills the base part of this form with the real dialogs. TNetworkCommands keeps a reference
    // to that part, so a function replaced on the form later is the one it calls.
    static_cast<TLessonQuestions &>(*this) = Dialogs(this, MaxVariations);
    auto status = [this](const QString &text) { statusLine_->Show(text); };
    // Added before network_ is made, since its Controls copy this pointer and would otherwise hold
    // null.
    DeepKindItem = AddKindItems(*this, this);
    RunSettingsItem = AddMenuItem(*NetMenu, VariationsSeparator, tr("Настройки обучения…"), "RunSettingsItem", this);
    CollectSamplesItem = AddMenuItem(*A1, DrawingSeparator, tr("Собрать образцы…"), "CollectSamplesItem", this);
    InstallImportItem(*A1, DrawingSeparator, *this, [this] { return session_->SampleFolder; }, status);
    InstallClassFileItems(*A1, DrawingSeparator, *this, *session_, status);
    // A stored count may lie outside the range: 100 becomes 64 and -3 becomes 0.
    session_->WholeNetwork().SetVariations(std::clamp(settings_.Variations(), 0, MaxVariations));
    // Goes straight to the session, because network_ does not exist yet; ShowKind below then
    // brings the menu in step.
    if (settings_.NetworkKind() != TNetKind::Pixel)
        session_->SelectKind(settings_.NetworkKind());
    // LoadNetItem is left out of the items that need a network, so it stays enabled while the load
    // button is disabled.
    network_ = std::make_unique<TNetworkCommands>(
        *session_, *this, settings_, OpenDialog, SaveDialog, NetworkDialog,
        TNetworkCommands::Controls{CreateNetLabel,
                                   {RecognizeButton, ArrayTeachButton, StopButton, SaveNetButton, LoadNetButton,
                                    ResultEdit, Label1, Label3, BitBtn1, BitBtn2, ArrTeachEdit, TeachLabel,
                                    TeachProgressBar},
                                   {RecognizeItem, TeachItem, StopItem, SaveNetItem},
                                   PixelKindItem, WholeKindItem, DeepKindItem,
                                   editor_, rightAnswer_.get(), TeachProgressBar, ArrTeachEdit});
    network_->ShowKind();
    glyph_ = std::make_unique<TGlyphCommands>(TGlyphCommands::Parts{
        *this, *this, *session_, *editor_, *rightAnswer_, *this, OpenDialog, PictureDialog, status});

    editor_->InstallPenItems({Pen1Item, Pen2Item, Pen3Item}, std::clamp(settings_.PenWidth(), 1, 3),
                             [this](int width) { settings_.SetPenWidth(width); });
    // Set before ConnectHandlers connects toggled, so restoring the choice does not write it back.
    RecognizeWhileDrawingItem->setChecked(settings_.RecognizeWhileDrawing());
    std::tie(UndoItem, RedoItem) = editor_->AddEditMenu(*MainMenu1, NetMenu->menuAction(), this);

    views_ = new TViewsController(*this);
    views_->Lessons().InstallItems(*ViewMenu, ScaleMenu->menuAction(), *NetMenu, NetFileSeparator);
    views_->Paint().InstallItems(*ViewMenu, ScaleMenu->menuAction());
    new TScaleMenu(*this, *ScaleMenu, {Scale100Item, Scale125Item, Scale150Item, Scale200Item}, *ScaleNoteItem);
    ConnectHandlers();
    // Comes after ConnectHandlers, which gives RecognizeItem its shortcuts, and after the menu
    // items above are added, so that the list taken here can include them.
    new TLessonKeys(*this, ItemsWithKeys(*this), [this](QWidget *window) { return views_->PageUndo(window); });
    Guard([this] { FormCreate(); });
}

// Defined here, where the types held by unique_ptr are complete; the header only declares
// TRightAnswerField.
TMainForm::~TMainForm() = default;

TGlyphHistory &TMainForm::GlyphHistory()
{
    return editor_->History();
}

QLabel *TMainForm::AnswerNote() const
{
    return statusLine_->AnswerNote();
}

QLabel *TMainForm::StatusText() const
{
    return statusLine_->Status();
}

QLabel *TMainForm::NetworkText() const
{
    return statusLine_->Network();
}

TCollectionRoundWindow *TMainForm::RoundWindow() const
{
    return glyph_->Round();
}

bool TMainForm::StopRequested() const
{
    return network_->StopRequested();
}

void TMainForm::ConnectHandlers()
{
    // Every handler runs inside the error guard.
    auto bind = [this](auto *sender, auto signal, auto handler) {
        // The outer lambda takes no arguments, so whatever the signal carries, such as the checked
        // flag of clicked, is dropped. The handler is copied into the connection.
        connect(sender, signal, this, [this, handler] { Guard(handler); });
    };
    bind(OpenButton, &QPushButton::clicked, [this] { OpenButtonClick(); });
    bind(Image, &TImage::clicked, [this] { ImageClick(); });
    bind(RecognizeButton, &QPushButton::clicked, [this] { RecognizeButtonClick(); });
    bind(CreateNetButton, &QPushButton::clicked, [this] { CreateNetButtonClick(); });
    bind(SaveNetButton, &QPushButton::clicked, [this] { SaveNetButtonClick(); });
    bind(LoadNetButton, &QPushButton::clicked, [this] { LoadNetButtonClick(); });
    bind(ArrayTeachButton, &QPushButton::clicked, [this] { ArrayTeachButtonClick(); });
    bind(StopButton, &QPushButton::clicked, [this] { StopButtonClick(); });
    bind(N2, &QAction::triggered, [this] { N2Click(); });
    bind(N4, &QAction::triggered, [this] { N4Click(); });
    bind(GuideItem, &QAction::triggered, [this] { GuideItemClick(); });
    // Opening a picture and loading a network have commands of their own,
    // which work with or without a network; the menu's other commands press
    // the buttons, which a disabled button ignores.
    bind(OpenItem, &QAction::triggered, [this] { glyph_->OpenPicture(); });
    bind(LoadNetItem, &QAction::triggered, [this] { network_->LoadFromMenu(); });
    LoadNetItem->setEnabled(true);
    for (const auto &[item, button] : {std::pair{RecognizeItem, RecognizeButton}, std::pair{TeachItem, ArrayTeachButton},
                                       std::pair{StopItem, StopButton}, std::pair{SaveNetItem, SaveNetButton}}) {
        // The item clicks the button instead of calling a handler, so it needs no guard of its
        // own: the button's clicked signal is bound above.
        connect(item, &QAction::triggered, button, &QAbstractButton::click);
        item->setEnabled(button->isEnabled());
    }
    // Return is on the main keyboard and Enter on the keypad; Qt tells them apart, so both are
    // listed.
    RecognizeItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    bind(VariationsItem, &QAction::triggered, [this] { VariationsItemClick(); });
    bind(RunSettingsItem, &QAction::triggered, [this] {
        // The name means the field inherited from TLessonQuestions, not the free function; an
        // empty answer leaves the settings alone.
        if (const auto settings = AskRunSettings(session_->RunSettings(), session_->Kind()))
            session_->SetRunSettings(*settings);
    });
    bind(SaveSampleItem, &QAction::triggered, [this] { glyph_->SaveSample(); });
    bind(CollectSamplesItem, &QAction::triggered, [this] { glyph_->CollectSamples(); });
    // After the undo is done: recognising may itself record a step.
    connect(editor_, &TGlyphEditor::restored, this, [this] { Guard([this] { RecognizeWhileDrawing(); }); },
            Qt::QueuedConnection);
    bind(editor_, &TGlyphEditor::strokeEnded, [this] { StrokeEnded(); });
    connect(editor_, &TGlyphEditor::changed, session_.get(), &TLessonSession::GlyphChanged);
    connect(session_.get(), &TLessonSession::networkReplaced, this, [this] { network_->ShowKind(); });
    connect(RecognizeWhileDrawingItem, &QAction::toggled, this, [this](bool on) { settings_.SetRecognizeWhileDrawing(on); });
    bind(PixelKindItem, &QAction::triggered, [this] { SelectKind(TNetKind::Pixel); });
    bind(WholeKindItem, &QAction::triggered, [this] { SelectKind(TNetKind::Whole); });
    bind(DeepKindItem, &QAction::triggered, [this] { SelectKind(TNetKind::Deep); });
    // Connected without bind, which would drop the buttons and the position that the press needs.
    connect(Image, &TImage::mouseDown, this, [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool, int x, int y) {
        Guard([&] { ImageMouseDown(buttons, x, y); });
    });
    bind(NetworkViewItem, &QAction::triggered, [this] { views_->ShowNetworkView(); });
    // "Проверить на папке…" chooses the test folder too: one item, not two
    // that are easily mixed up.
    TestFolderItem->setVisible(false);
    bind(TestOnFolderItem, &QAction::triggered, [this] { views_->ChooseAndTestOnFolder(); });
    views_->AddSampleItems(*NetMenu);
    views_->AddPupilsItem(*NetMenu);
    // "Выход" has no handler of its own; closing the window is what it means.
    connect(N1, &QAction::triggered, this, &QWidget::close);
}

// Starts from refusal: the window closes only when MayDiscard ran and said yes. While handlers are
// waited for, nothing is asked, and an error caught by the guard leaves the window open, so a
// failed save does not lose the network.
void TMainForm::closeEvent(QCloseEvent *event)
{
    bool leave = false;
    if (!CloseWaitsForHandlers(*this))
        Guard([&] { leave = network_->MayDiscard(); });
    event->setAccepted(leave);
}

// Runs as the constructor's last step, because ShowBigImage goes through editor_.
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

void TMainForm::NewPicture()
{
    editor_->NewPicture();
}

// The session is told first, then the picture changes, and the step is recorded last, once the new
// picture is in place.
void TMainForm::N2Click()
{
    session_->GlyphReplaced();
    NewPicture();
    GlyphHistory().Record(tr("новый рисунок"));
}

void TMainForm::OpenSample(const QString &path)
{
    glyph_->OpenSample(path);
}

void TMainForm::FlipGlyphPixels(const std::vector<int> &pixels, const QString &step)
{
    editor_->FlipPixels(pixels, step);
}

const TBitmap *TMainForm::Glyph() const
{
    return editor_->Bitmap();
}

void TMainForm::SelectKind(TNetKind kind)
{
    network_->SelectKind(kind);
}

// Recorded before recognising, because RecognizeButtonClick records a step too and the stroke
// could end up under that name.
void TMainForm::StrokeEnded()
{
    GlyphHistory().Record(tr("штрих"));
    RecognizeWhileDrawing();
}

void TMainForm::RecognizeWhileDrawing()
{
    // Calls the handler directly, past the button whose disabled state would stop it, so the
    // network's existence is tested here.
    if (RecognizeWhileDrawingItem->isChecked() && session_->Network().Exists())
        RecognizeButtonClick();
}

void TMainForm::VariationsItemClick()
{
    if (const std::optional<int> count = AskVariations(session_->WholeNetwork().Variations())) {
        // Clamped although the dialog has the same limit, since the question can be replaced. The
        // settings then take the count back from the network, so both hold the same number.
        session_->WholeNetwork().SetVariations(std::clamp(*count, 0, MaxVariations));
        settings_.SetVariations(session_->WholeNetwork().Variations());
    }
}

void TMainForm::GuideItemClick()
{
    // Made once and placed beside this window only then; later calls reuse it and pass the current
    // language again.
    if (!help_) {
        help_ = new THelpWindow(this);
        TViewsController::PlaceBeside(*this, *help_, help_->size());
    }
    help_->ShowGuide(InterfaceLanguage());
}

// Does nothing until SetAboutForm has been given a window. Raising and activating matter when that
// window is already shown behind another.
void TMainForm::N4Click()
{
    if (!AboutForm)
        return;
    AboutForm->show();
    AboutForm->raise();
    AboutForm->activateWindow();
}

// Reached from the button, from the menu item through it, and from RecognizeWhileDrawing. The
// first two depend on the button being disabled without a network, the last tests for one itself;
// a new caller has to make sure of it too.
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
