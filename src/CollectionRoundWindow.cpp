/*
 * Leads a pupil through drawing letters one at a time, saving each drawing as a sample.
 * AskRoundStart gets the name and order, and Open builds the window around a TCollectionRound and
 * places it beside the main one. The round keeps the position and the written files; the window
 * adds ended_, and showState turns both into texts and enabled buttons after each step. For its
 * lifetime the window borrows Enter from the main window's action, and its destructor gives it
 * back.
 */
#include "CollectionRoundWindow.h"

#include "glyph/Glyph.h"
#include "letters/Alphabet.h"
#include "platform/NumberText.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/OwnSamples.h"
#include "views/SidePlacement.h"
#include "views/ViewsController.h"

#include <QAction>
#include <QSizePolicy>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Qt has two codes: Key_Return for the main key and Key_Enter for the keypad's.
bool isEnter(const QKeySequence &key)
{
    return key == QKeySequence(Qt::Key_Return) || key == QKeySequence(Qt::Key_Enter);
}

} // namespace

TRoundStartDialog::TRoundStartDialog(QWidget *parent)
    : QDialog(parent), name_(new QLineEdit(this)), shuffled_(new QRadioButton(tr("вперемешку"), this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("RoundStartDialog"));
    setWindowTitle(tr("Собрать образцы"));
    name_->setObjectName(QStringLiteral("PupilEdit"));
    auto *alphabet = new QRadioButton(tr("по алфавиту"), this);
    // Radio buttons with one parent exclude each other, so Start needs to look at shuffled_ alone.
    alphabet->setChecked(true);
    auto *orders = new QHBoxLayout;
    orders->addWidget(alphabet);
    orders->addWidget(shuffled_);
    auto *form = new QFormLayout;
    form->addRow(tr("Имя ученика:"), name_);
    form->addRow(tr("Буквы:"), orders);
    QPushButton *ok = buttons_->button(QDialogButtonBox::Ok);
    ok->setText(tr("Начать"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    // textChanged does not fire for the empty text the field starts with, so the button is
    // disabled by hand. From then on it follows the cleaned name, and a name that cleans to
    // nothing cannot start a round.
    ok->setEnabled(false);
    connect(name_, &QLineEdit::textChanged, ok, [ok](const QString &text) { ok->setEnabled(!CleanSampleAuthor(text).isEmpty()); });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);
}

// The name is returned as typed; cleaning is used here only to decide whether the round may start.
TRoundStart TRoundStartDialog::Start() const
{
    return {name_->text(), shuffled_->isChecked() ? TCollectionRound::TOrder::Shuffled : TCollectionRound::TOrder::Alphabet};
}

std::optional<TRoundStart> AskRoundStart(QWidget *parent)
{
    TRoundStartDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Start();
}

TCollectionRoundWindow::TCollectionRoundWindow(std::unique_ptr<TCollectionRound> round, TGlyphAccess access,
                                               QWidget &main, QAction &enterOwner)
    : QWidget(&main, Qt::Tool), round_(std::move(round)), access_(std::move(access)), enterOwner_(&enterOwner),
      prompt_(new QLabel(this)), progress_(new QLabel(this)), note_(new QLabel(this)),
      next_(new QPushButton(tr("Дальше"), this)), skip_(new QPushButton(tr("Пропустить"), this)),
      back_(new QPushButton(tr("Назад"), this)), finish_(new QPushButton(tr("Закончить"), this)),
      buttons_(new QGridLayout)
{
    setObjectName(QStringLiteral("CollectionRoundWindow"));
    // Closing deletes the window, and the destructor then restores the main window's keys. It must
    // therefore be made with new, and pointers to it are dead after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Сбор образцов: %1").arg(round_->Pupil()));
    prompt_->setObjectName(QStringLiteral("RoundPrompt"));
    progress_->setObjectName(QStringLiteral("RoundProgress"));
    note_->setObjectName(QStringLiteral("RoundNote"));
    QFont large = prompt_->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setBold(true);
    prompt_->setFont(large);
    prompt_->setAlignment(Qt::AlignCenter);
    prompt_->setWordWrap(true);
    progress_->setAlignment(Qt::AlignCenter);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The note wraps within the window rather than widen it: a long folder
    // path is cut at the edge, whole in its tooltip.
    note_->setWordWrap(true);
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Four lines are reserved from the start, so that a longer note does not push the buttons
    // down.
    note_->setMinimumHeight(4 * note_->fontMetrics().lineSpacing());
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    next_->setObjectName(QStringLiteral("RoundNextButton"));
    skip_->setObjectName(QStringLiteral("RoundSkipButton"));
    back_->setObjectName(QStringLiteral("RoundBackButton"));
    finish_->setObjectName(QStringLiteral("RoundFinishButton"));

    // Fills the grid before it joins the window's layout, so the first width measured below counts
    // all four buttons in one row.
    arrangeButtons(4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(progress_);
    layout->addWidget(note_, 1);
    layout->addLayout(buttons_);

    // Makes a slot from a member function, with every handler run inside Guard, so a failed save
    // is reported and does not escape into Qt.
    auto guarded = [this](void (TCollectionRoundWindow::*handler)()) {
        return [this, handler] { Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(next_, &QPushButton::clicked, this, guarded(&TCollectionRoundWindow::next));
    connect(skip_, &QPushButton::clicked, this, guarded(&TCollectionRoundWindow::skip));
    connect(back_, &QPushButton::clicked, this, guarded(&TCollectionRoundWindow::back));
    connect(finish_, &QPushButton::clicked, this, guarded(&TCollectionRoundWindow::finish));

    // Enter saves in this window and in the main one, where the pupil draws;
    // two shortcuts on one key would cancel each other, so the main window's
    // own Enter waits until this window closes.
    const QList<QKeySequence> keys = enterOwner.shortcuts();
    // The whole list is kept, Enter included, for the destructor to put back; only the other keys
    // stay on the action meanwhile.
    ownersKeys_ = keys;
    QList<QKeySequence> kept;
    for (const QKeySequence &key : keys)
        if (!isEnter(key))
            kept << key;
    enterOwner.setShortcuts(kept);
    // On the main window they work in this one too, a tool window of it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // The parent is the main window, so these shortcuts would outlive this one; the destructor
        // deletes them itself. Clicking the button rather than calling next() keeps one guarded
        // path for mouse and key.
        auto *shortcut = new QShortcut(QKeySequence(key), &main);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (next_->isEnabled())
                next_->click();
        });
        enterKeys_ << shortcut;
    }

    // Sets the button and progress texts first, since the width is measured from them. The wide
    // prompt put in afterwards is only for measuring; fixWidth brings the real one back through
    // showState.
    showState();
    // One size for the whole round, whatever it says: its buttons never move
    // under the pupil's mouse. Room for the widest prompt and the buttons.
    prompt_->setText(tr("Нарисуйте букву %1").arg(LetterText(LetterToClass(U'Ж'))));
    fixWidth(std::max({sizeHint().width(), layout->sizeHint().width(), 400}));
}

// With perRow 4 the buttons form one row. With 2, back and skip stand above next and finish: i = 2
// gives row 1, column 0. removeWidget takes a button out of the grid only; the window still owns
// it.
void TCollectionRoundWindow::arrangeButtons(int perRow)
{
    QPushButton *const order[] = {back_, skip_, next_, finish_};
    for (int i = 0; i < 4; ++i) {
        buttons_->removeWidget(order[i]);
        buttons_->addWidget(order[i], i / perRow, i % perRow);
    }
}

// Sets the window to one fixed size of the given width. It ends in showState, which clears the
// note of a running round, so it suits the time before the first step.
void TCollectionRoundWindow::fixWidth(int width)
{
    // Measured with the widest prompt, whatever the round asks now.
    const QString asked = prompt_->text();
    prompt_->setText(tr("Нарисуйте букву %1").arg(LetterText(LetterToClass(U'Ж'))));
    // Lifts the limits a former setFixedSize left, or the second call, from FitWidth, would still
    // be bound by the first size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    // A narrower window wraps its labels into more lines, so the height must be asked for this
    // very width; the plain size hint would not take it into account.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    prompt_->setText(asked);
    showState();
    // The larger of two heights: one measured with the widest prompt, the other the layout's
    // minimum with the texts now shown.
    setFixedSize(width, std::max(height, layout()->totalMinimumSize().height()));
}

// Only ever called for to narrow: with enough room nothing changes. Otherwise the buttons go two
// to a row before measuring, as one row of four would keep the minimum wide. If the narrowest is
// 260, a room of 300 gives 300, but a room of 200 still gives 260.
void TCollectionRoundWindow::FitWidth(int room)
{
    if (room >= width())
        return;
    arrangeButtons(2);
    layout()->activate();
    // The widest word of the prompt and two buttons side by side.
    const int narrowest = layout()->totalMinimumSize().width();
    fixWidth(std::max(room, narrowest));
}

TCollectionRoundWindow *TCollectionRoundWindow::Open(const TRoundStart &start, const QString &folder,
                                                     TGlyphAccess access, QWidget &main, QAction &enterOwner)
{
    // Not the classic generator: a round must not change the weights of the
    // networks created after it.
    auto round = std::make_unique<TCollectionRound>(folder, start.pupil, start.order,
                                                    QRandomGenerator::global()->generate());
    // No owner is needed besides the main window as parent, since closing deletes it; the caller
    // gets a pointer to watch, not to delete.
    auto *window = new TCollectionRoundWindow(std::move(round), std::move(access), main, enterOwner);
    // Where the room beside the main window is narrower than the window, it
    // narrows to it rather than cover the main window's menus and glyph.
    window->FitWidth(SideRoom(main));
    // Placed last, because the position depends on the size FitWidth settled.
    TViewsController::PlaceBeside(main, *window, window->size());
    return window;
}

// The shortcuts go before the keys return, so that Enter never has two holders. The main window
// may have deleted them already; the QPointer is then null, and deleting null does nothing.
TCollectionRoundWindow::~TCollectionRoundWindow()
{
    // The main window's shortcuts go with this window, its own keys come back.
    for (const QPointer<QShortcut> &shortcut : enterKeys_)
        delete shortcut.data();
    // Replaces the action's whole list, so a shortcut given to it during the round is lost.
    if (enterOwner_)
        enterOwner_->setShortcuts(ownersKeys_);
}

// Saves the drawing for the letter asked and moves on. The letter's text is taken before Save,
// while the round still stands at it.
void TCollectionRoundWindow::next()
{
    const TBitmap *glyph = access_.glyph();
    const QString letter = LetterText(round_->Letter());
    // No glyph at all and a blank one are treated alike: the round stays at its letter and only
    // the note changes.
    if (!glyph || !HasInk(*glyph)) {
        note_->setText(tr("Рисунок пуст, ничего не сохранено: нарисуйте букву %1.").arg(letter));
        return;
    }
    // Clearing comes after saving: if Save throws, the drawing is still there and the pupil can
    // try again. The glyph pointer is not used once access_.clear() has run.
    const QString path = round_->Save(*glyph);
    access_.clear();
    if (round_->Finished())
        ended_ = true;
    showState();
    // Must follow showState, which clears the note. At the end of the round showState's summary
    // stays instead.
    if (!ended_)
        note_->setText(tr("Сохранено: %1").arg(QFileInfo(path).fileName()));
    emit samplesChanged();
}

void TCollectionRoundWindow::skip()
{
    round_->Skip();
    if (round_->Finished())
        ended_ = true;
    showState();
}

// Also reopens a round that has ended, whether by its last letter or by the finish button.
void TCollectionRoundWindow::back()
{
    const int written = round_->Written().size();
    if (!round_->Back())
        return;
    ended_ = false;
    showState();
    // Going back may or may not remove a sample, so the count tells: 3 files before and 2 after
    // means one was deleted, and listeners are told. With equal counts there is nothing to
    // announce.
    if (round_->Written().size() < written) {
        note_->setText(tr("Последний образец удалён."));
        emit samplesChanged();
    }
}

// One button, two presses: the first ends the round early and shows the summary, the second closes
// the window. After the last letter the round has already ended, so a single press closes it.
void TCollectionRoundWindow::finish()
{
    if (ended_) {
        close();
        return;
    }
    ended_ = true;
    showState();
}

// Rebuilds every text and button state from ended_ and the round, so handlers change those first
// and call this after. A note of their own has to be set later still, or it is overwritten.
void TCollectionRoundWindow::showState()
{
    const int count = round_->Count();
    if (ended_) {
        const int saved = round_->Written().size();
        prompt_->setText(tr("Сбор закончен"));
        progress_->setText(tr("%1 из %2").arg(round_->Position()).arg(count));
        note_->setText(saved == 0 ? tr("Ничего не сохранено.")
                                  : tr("Сохранено: %1 в папке\n%2")
                                        .arg(CountText(saved, tr("образец"), tr("образца"), tr("образцов")),
                                             QDir::toNativeSeparators(round_->Folder())));
        finish_->setText(tr("Закрыть"));
    } else {
        prompt_->setText(tr("Нарисуйте букву %1").arg(LetterText(round_->Letter())));
        // A running round counts the letter being asked, an ended one only those passed: at
        // Position 4 of 33 this reads "5 из 33", and after finishing there "4 из 33".
        progress_->setText(tr("%1 из %2").arg(round_->Position() + 1).arg(count));
        note_->clear();
        finish_->setText(tr("Закончить"));
    }
    next_->setEnabled(!ended_);
    skip_->setEnabled(!ended_);
    // Unlike the other two, this stays usable after the end, so the last step can be taken back;
    // at Position 0 there is none.
    back_->setEnabled(round_->Position() > 0);
    note_->setToolTip(note_->text());
}
