#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLineEdit;

// "Прогноз класса:" and a line to type the class's guess into before a try,
// a step or a run. An empty line is no guess.
class TGuessField : public QWidget {
public:
    // example: the grey words in the empty line, a guess of the kind asked.
    explicit TGuessField(const QString &example, QWidget *parent = nullptr);
    QLineEdit *Edit() const { return edit_; }
    // The guess typed, as GuessText keeps it; empty for none.
    QString Guess() const;
    // Empties the line once a try, a step or a run has taken its guess.
    void Clear();

private:
    QLineEdit *edit_;
};

// One line of plain text, elided at its end where its room is short; the
// whole of it under the mouse. Markup in the text shows as typed. An empty
// line takes no room. A swatch of colour, when given, stands before it, as
// the line of the plot it speaks of is drawn.
class TElidedLine : public QWidget {
public:
    explicit TElidedLine(QWidget *parent = nullptr);
    void SetText(const QString &text, const QColor &swatch = QColor());
    const QString &Text() const { return text_; }
    const QColor &Swatch() const { return swatch_; }
    // The text as drawn at the line's width now.
    QString ShownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int swatchRoom() const;
    QString text_;
    QColor swatch_;
};

// "Прогноз класса: «…»", the words beside a result; empty for no guess.
QString GuessCaption(const QString &guess);
// "прогноз: «…»" for a line among others, as a list of runs names each: a
// guess longer than MaxShortGuess characters ends in "…".
constexpr int MaxShortGuess = 60;
QString ShortGuessCaption(const QString &guess);
