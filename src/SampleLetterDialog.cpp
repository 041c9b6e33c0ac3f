/*
 * Asks for the letter of a glyph, with SampleLetterOf as the one test of what counts as a letter.
 * The validator applies it to typing, the constructor to the letter offered, and Letter() to the
 * text read back, so the field, the save button and the result agree. AskSampleLetter runs the
 * dialog and turns a cancel into an empty optional.
 */
#include "SampleLetterDialog.h"

#include "letters/Alphabet.h"
#include "platform/widgets/Application.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>

namespace {

// Glyph pixels per side of the picture the dialog shows.
constexpr int Magnification = 4;

// Lets the field hold nothing or one of the 33 letters, turned capital as
// it is typed.
class LetterValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Empty input is Intermediate, so the field can be cleared before another letter is typed.
    // Invalid makes the edit refuse the keystroke. Writing input back is what turns a typed "ж"
    // into "Ж"; the length stays 1, so the cursor position needs no change.
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        const QString letter = SampleLetterOf(input);
        if (letter.isEmpty())
            return Invalid;
        input = letter;
        return Acceptable;
    }
};

} // namespace

QString SampleLetterOf(const QString &text)
{
    // Counts UTF-16 units, so "ё" typed as "е" plus a combining mark has size 2 and is refused.
    if (text.size() != 1)
        return {};
    const char32_t letter = UpperLetter(text[0].unicode());
    return LetterToClass(letter) ? QString(QChar(char16_t(letter))) : QString();
}

TSampleLetterDialog::TSampleLetterDialog(const TBitmap &glyph, const QString &letter, const QString &note, QWidget *parent)
    : QDialog(parent), edit_(new QLineEdit(this)), buttons_(new QDialogButtonBox(this))
{
    setObjectName(QStringLiteral("SampleLetterDialog"));
    setWindowTitle(WindowName);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("SampleGlyph"));
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    const QImage image = BitmapToQImage(glyph);
    if (!image.isNull())
        picture->setPixmap(QPixmap::fromImage(image.scaled(image.size() * Magnification)));
    // The size is fixed for a 32 by 32 glyph, not taken from the pixmap, so the dialog looks the
    // same when the image is null. With a frame one pixel wide each side is 32 * 4 + 2 = 130.
    picture->setFixedSize(32 * Magnification + 2 * picture->frameWidth(), 32 * Magnification + 2 * picture->frameWidth());

    edit_->setObjectName(QStringLiteral("SampleLetterEdit"));
    edit_->setMaxLength(1);
    edit_->setValidator(new LetterValidator(edit_));
    // SampleLetterOf refuses longer texts, hence left(1): "жа" offers "Ж", while "5" leaves the
    // field empty.
    edit_->setText(SampleLetterOf(letter.left(1)));
    edit_->selectAll();
    QFont large = edit_->font();
    large.setPointSize(large.pointSize() * 2);
    edit_->setFont(large);
    edit_->setFixedWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("Ж")) * 3);

    QPushButton *save = buttons_->addButton(QCoreApplication::translate("SampleLetterDialog", "Сохранить"), QDialogButtonBox::AcceptRole);
    buttons_->addButton(QCoreApplication::translate("SampleLetterDialog", "Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    save->setDefault(true);
    auto follow = [this, save] { save->setEnabled(!Letter().isEmpty()); };
    connect(edit_, &QLineEdit::textChanged, this, follow);
    // The text was set before textChanged was connected, so the button's first state needs this
    // call; without it an empty field would start with saving enabled.
    follow();

    auto *fields = new QFormLayout;
    fields->addRow(new QLabel(QCoreApplication::translate("SampleLetterDialog", "Какая буква на рисунке?"), this));
    if (!note.isEmpty()) {
        auto *said = new QLabel(note, this);
        said->setObjectName(QStringLiteral("SampleLetterNote"));
        fields->addRow(said);
    }
    fields->addRow(QCoreApplication::translate("SampleLetterDialog", "Буква:"), edit_);
    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    row->addLayout(fields);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons_);
    // Ties the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TSampleLetterDialog::Letter() const
{
    return SampleLetterOf(edit_->text());
}

std::optional<QString> AskSampleLetter(const TBitmap &glyph, const QString &letter, const QString &note, QWidget *parent)
{
    TSampleLetterDialog dialog(glyph, letter, note, parent);
    // accept() can also be called from code, past the disabled button, so the letter is checked as
    // well as the result.
    if (dialog.exec() != QDialog::Accepted || dialog.Letter().isEmpty())
        return std::nullopt;
    return dialog.Letter();
}
