#pragma once

#include "platform/Bitmap.h"

#include <QDialog>
#include <QString>

#include <optional>

class QDialogButtonBox;
class QLineEdit;

// The capital of text when text is one of the 33 Russian letters alone, in
// either case (ё gives Ё); empty for anything else.
QString SampleLetterOf(const QString &text);

// Asks which letter a sample shows before it is saved: the glyph, magnified,
// beside a field holding the letter offered, selected, so that a stale
// letter is seen and typing replaces it. Only one of the 33 letters can be
// typed, and "Сохранить" waits for one.
class TSampleLetterDialog : public QDialog {
    Q_OBJECT

public:
    // letter: what to offer; its first character when that is a letter.
    // note: said under the question, when not empty.
    TSampleLetterDialog(const TBitmap &glyph, const QString &letter, const QString &note = {}, QWidget *parent = nullptr);

    // The letter chosen, as a capital; empty while the field holds none.
    QString Letter() const;
    QLineEdit *LetterEdit() const { return edit_; }
    QDialogButtonBox *Buttons() const { return buttons_; }

private:
    QLineEdit *edit_;
    QDialogButtonBox *buttons_;
};

// Runs the dialog: the capital chosen, nothing when it was cancelled.
std::optional<QString> AskSampleLetter(const TBitmap &glyph, const QString &letter, const QString &note, QWidget *parent);
