#pragma once

#include "lessons/LessonMaps.h"

#include <QWidget>

#include <vector>

class QComboBox;
class THandPanel;
class QGridLayout;
class QLabel;
class QPushButton;
class TElidedLine;
class TGuessField;

// One 32 × 32 map under its title, each value a square of cell pixels, with
// pixels outlined on request. Its tooltip and accessible description give
// the map's numbers in words.
class TMapTile : public QWidget {
public:
    explicit TMapTile(int cell, QWidget *parent = nullptr);
    // withSum: the description gives the sum of the map's values.
    void SetMap(const TValueMap &map, bool withSum, std::vector<std::pair<int, QColor>> marks = {});
    const TValueMap &Map() const { return map_; }
    QSize sizeHint() const override;
    // The value (0..) under point, -1 off the map.
    int ValueAt(const QPoint &point) const;
    // Outlines value pointed (-1 for none), the one worked out beside the map.
    void SetPointed(int pointed);
    int Pointed() const { return pointed_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int cell_;
    TValueMap map_;
    QImage image_;
    std::vector<std::pair<int, QColor>> marks_;
    int pointed_ = -1;
};

// The blue–orange scale from -scale to +scale, named.
class TScaleLegend : public QWidget {
public:
    explicit TScaleLegend(QWidget *parent = nullptr);
    void SetScale(double scale, const QString &name);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double scale_ = 1.0;
    QString name_;
};

// The 33 letter outputs before a step and after it, side by side as bars.
class TOutputsBeforeAfter : public QWidget {
public:
    explicit TOutputsBeforeAfter(QWidget *parent = nullptr);
    // taught: the letter class taught, drawn in bold; the sums before the
    // sigmoid are written beside the outputs when given.
    void SetOutputs(const std::vector<double> &before, const std::vector<double> &after, int taught,
                    const std::vector<double> &sumsBefore = {}, const std::vector<double> &sumsAfter = {});
    QSize sizeHint() const override;
    // A line per letter: "Ш: 80,2% → 85,0%", with sums
    // "Ш: 0,0% → 0,0% (сумма −12,30 → −8,10)".
    QString Text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString value(int side, std::size_t k) const;
    std::vector<double> before_, after_, sumsBefore_, sumsAfter_;
    int taught_ = 0;
};

// The page "Почему эта буква?": the maps that make the answer and the sums
// they add up to, or a sentence saying why there is nothing to explain.
class TWhyView : public QWidget {
public:
    explicit TWhyView(QWidget *parent = nullptr);
    void SetWhy(const TWhyMaps &why, TNetKind kind);
    // "Сравнить с": 0 the next best, else the letter class (1..33) the winner
    // is set against.
    QComboBox *Against() const { return against_; }
    void SetMessage(const QString &message);
    // The lines under the maps.
    QString Text() const;
    const std::vector<TMapTile *> &Tiles() const { return tiles_; }
    // Puts part under the lines, where it stays whatever the page shows.
    void AddPart(QWidget *part);
    // The pointed pixel's arithmetic, beside the maps.
    THandPanel *Hand() const { return hand_; }

private:
    QLabel *heading_;
    QComboBox *against_;
    std::vector<TMapTile *> tiles_;
    TScaleLegend *legend_;
    QLabel *lines_;
    THandPanel *hand_;
};

// The page "Шаг обучения": its two buttons, then the last step's change of
// weights and the outputs before and after it.
class TStepView : public QWidget {
public:
    explicit TStepView(QWidget *parent = nullptr);
    // Shows step; null for none taken (or one taken back).
    void SetStep(const TTeachingStep *step, const QString &note = QString());
    QPushButton *StepButton() const { return stepButton_; }
    QPushButton *UndoButton() const { return undoButton_; }
    QString Text() const;
    const std::vector<TMapTile *> &Tiles() const { return tiles_; }
    TOutputsBeforeAfter *Outputs() const { return outputs_; }
    // The class's guess for the next step, and the one the step shown took.
    TGuessField *GuessField() const { return guessField_; }
    TElidedLine *GuessLine() const { return guessLine_; }
    THandPanel *Hand() const { return hand_; }

private:
    TGuessField *guessField_;
    TElidedLine *guessLine_;
    QPushButton *stepButton_;
    QPushButton *undoButton_;
    QLabel *lines_;
    QWidget *tilesBox_;
    QGridLayout *grid_;
    std::vector<TMapTile *> tiles_;
    TScaleLegend *legend_;
    TOutputsBeforeAfter *outputs_;
    THandPanel *hand_;
};
