#pragma once

#include "lessons/CollectionRound.h"
#include "platform/Bitmap.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShortcut;

// What a collection round starts from: the pupil's name as typed, and the order.
struct TRoundStart {
    QString pupil;
    TCollectionRound::TOrder order = TCollectionRound::TOrder::Alphabet;
};

// Asks for the pupil's name and the order of the letters. "Начать" waits for a
// name that keeps a letter or digit once cleaned for file names.
class TRoundStartDialog : public QDialog {
    Q_OBJECT

public:
    explicit TRoundStartDialog(QWidget *parent = nullptr);

    TRoundStart Start() const;
    QLineEdit *NameEdit() const { return name_; }
    QRadioButton *ShuffledButton() const { return shuffled_; }
    QDialogButtonBox *Buttons() const { return buttons_; }

private:
    QLineEdit *name_;
    QRadioButton *shuffled_;
    QDialogButtonBox *buttons_;
};

// Runs the dialog: the start chosen, nothing when it was cancelled.
std::optional<TRoundStart> AskRoundStart(QWidget *parent);

// The window of a collection round, beside the main window and not modal:
// the letter asked, large, the progress, and "Дальше" (saves the glyph drawn in
// the main window as a sample of that letter and clears it), "Пропустить",
// "Назад" and "Закончить". While it is open, Enter in the main window means
// "Дальше" rather than the command it is otherwise a key of; closing the
// window gives the keys back. Deletes itself when closed.
class TCollectionRoundWindow : public QWidget {
    Q_OBJECT

public:
    // What the round needs of the main window: its glyph (null when it is no
    // bitmap) and a blank glyph in its place.
    struct TGlyphAccess {
        std::function<const TBitmap *()> glyph;
        std::function<void()> clear;
    };

    // A window over round, taking Enter of main from enterOwner while open;
    // every handler runs inside the error guard.
    TCollectionRoundWindow(std::unique_ptr<TCollectionRound> round, TGlyphAccess access, QWidget &main,
                           QAction &enterOwner);
    ~TCollectionRoundWindow() override;
    // A round from start over folder, its window placed beside main.
    static TCollectionRoundWindow *Open(const TRoundStart &start, const QString &folder, TGlyphAccess access,
                                        QWidget &main, QAction &enterOwner);

    // Gives the window the narrowest width that shows it whole when that is
    // under room (the width beside the main window on a small screen), its
    // buttons then two by two, else its usual width; the size stays fixed
    // for the whole round either way.
    void FitWidth(int room);

    const TCollectionRound &Round() const { return *round_; }
    // True once the round has been finished, by its last letter or "Закончить".
    bool Ended() const { return ended_; }

    QLabel *Prompt() const { return prompt_; }
    QLabel *Progress() const { return progress_; }
    QLabel *Note() const { return note_; }
    QPushButton *NextButton() const { return next_; }
    QPushButton *SkipButton() const { return skip_; }
    QPushButton *BackButton() const { return back_; }
    QPushButton *FinishButton() const { return finish_; }

signals:
    // A sample was saved or deleted: the folder of the class's own changed.
    void samplesChanged();

private:
    void next();
    void skip();
    void back();
    void finish();
    // Shows the letter asked and the progress, or the end and what was saved.
    void showState();
    // Lays the buttons out in rows of perRow.
    void arrangeButtons(int perRow);
    // Fixes the window at width, as tall as its content at that width with
    // the widest prompt of the round.
    void fixWidth(int width);

    std::unique_ptr<TCollectionRound> round_;
    TGlyphAccess access_;
    QPointer<QAction> enterOwner_;
    QList<QKeySequence> ownersKeys_;
    QList<QPointer<QShortcut>> enterKeys_;
    bool ended_ = false;
    QLabel *prompt_;
    QLabel *progress_;
    QLabel *note_;
    QPushButton *next_;
    QPushButton *skip_;
    QPushButton *back_;
    QPushButton *finish_;
    QGridLayout *buttons_;
};
