/*
 * Takes a class's guess before a result is known and shows it again beside the result. TGuessField
 * passes the typed text through GuessText, the caption functions put a guess into words, and
 * TElidedLine draws a line of text cut to the width it has, keeping the full text for its tooltip
 * and for accessibility.
 */
#include "views/GuessField.h"

#include "lessons/Guess.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

TGuessField::TGuessField(const QString &example, QWidget *parent) : QWidget(parent), edit_(new QLineEdit(this))
{
    edit_->setObjectName(QStringLiteral("GuessEdit"));
    edit_->setPlaceholderText(example);
    edit_->setClearButtonEnabled(true);
    edit_->setToolTip(QCoreApplication::translate(
        "TGuessField", "Что, по мнению класса, получится? Прогноз останется рядом с итогом; его можно не писать."));
    auto *label = new QLabel(QCoreApplication::translate("TGuessField", "Прогноз класса:"), this);
    label->setBuddy(edit_);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(edit_, 1);
}

QString TGuessField::Guess() const
{
    return GuessText(edit_->text());
}

void TGuessField::Clear()
{
    edit_->clear();
}

TElidedLine::TElidedLine(QWidget *parent) : QWidget(parent)
{
    // The layout ignores the width hint, so a long text is elided instead of widening the window.
    // The line starts hidden because it has no text yet.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hide();
}

void TElidedLine::SetText(const QString &text, const QColor &swatch)
{
    text_ = text;
    swatch_ = swatch;
    // A tooltip that looks like markup is drawn as markup: escaped, it
    // shows the words as typed.
    setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    // Text and swatch both enter the size hints, so the layout has to ask for them again.
    updateGeometry();
    update();
}

int TElidedLine::swatchRoom() const
{
    // A default QColor is invalid and means no swatch. With a font 16 high the room is 20, and
    // paintEvent draws a square of 12 in it.
    return swatch_.isValid() ? fontMetrics().height() + 4 : 0;
}

QString TElidedLine::ShownText() const
{
    // In a line narrower than its swatch the width left would be negative, so it stops at 0.
    return fontMetrics().elidedText(text_, Qt::ElideRight, std::max(0, width() - swatchRoom()));
}

QSize TElidedLine::sizeHint() const
{
    return QSize(swatchRoom() + fontMetrics().horizontalAdvance(text_), fontMetrics().height() + 2);
}

QSize TElidedLine::minimumSizeHint() const
{
    // Room for the swatch and the ellipsis alone, the least that still shows there is text.
    return QSize(swatchRoom() + fontMetrics().horizontalAdvance(QStringLiteral("…")), fontMetrics().height() + 2);
}

void TElidedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int room = swatchRoom();
    if (room > 0) {
        const int side = fontMetrics().height() - 4;
        painter.fillRect(QRect(1, (height() - side) / 2, side, side), swatch_);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(room, 0, width() - room, height()), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}

QString GuessCaption(const QString &guess)
{
    return guess.isEmpty() ? QString() : QCoreApplication::translate("TGuessField", "Прогноз класса: «%1»").arg(guess);
}

QString ShortGuessCaption(const QString &guess)
{
    QString shown = guess;
    if (shown.size() > MaxShortGuess) {
        // A guess of 61 is cut to 59 and the ellipsis makes it 60; one of exactly 60 stays whole.
        // Sizes here count UTF-16 units.
        shown.truncate(MaxShortGuess - 1);
        // Never half of a character outside the basic plane.
        if (shown.back().isHighSurrogate())
            shown.chop(1);
        // Trimmed so that a cut after a word leaves no space before the ellipsis.
        shown = shown.trimmed() + u'…';
    }
    return QCoreApplication::translate("TGuessField", "прогноз: «%1»").arg(shown);
}
