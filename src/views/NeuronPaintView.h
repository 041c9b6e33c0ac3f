#pragma once

#include "lessons/LetterTemplates.h"
#include "session/NeuronPainting.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class TMapTile;
class TScaleLegend;

// A letter's 32×32 weights, large, painted by dragging: the left button
// paints with the brush chosen, the right one with the other. The stroke
// shows as it is drawn and is handed over whole when the button is released.
class TWeightCanvas : public QWidget {
public:
    static constexpr int Cell = 8;
    explicit TWeightCanvas(QWidget *parent = nullptr);
    // Shows weights (1024) of letter under a diverging scale of scale.
    void SetWeights(int letter, const std::vector<double> &weights, double scale);
    const std::vector<double> &Weights() const { return weights_; }
    void SetBrush(TPaintBrush brush, double strength, int radius);
    // Told each stroke once it ends.
    std::function<void(const TPaintStroke &)> StrokeEnded;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The map's cell under pos, kept inside the map.
    QPoint cellAt(const QPoint &pos) const;
    // Paints the cells from the stroke's last point to cell, none skipped.
    void extendTo(const QPoint &cell);

    int letter_ = 0;
    std::vector<double> weights_;
    double scale_ = 1.0;
    TPaintBrush brush_ = TPaintBrush::For;
    double strength_ = 1.0;
    int radius_ = 0;
    // The stroke under way; no letter while none is.
    TPaintStroke stroke_;
};

// The tools of painting a letter neuron on the page "Веса": the letter, the
// two brushes and their strength and width, a clear map, a map started from
// the letter's average glyph, the undo of a stroke, the taught weights back,
// and "Проверить", whose lines show under the painted map and the taught one.
class TNeuronPaintView : public QWidget {
public:
    explicit TNeuronPaintView(QWidget *parent = nullptr);
    // Whether the network can be painted; else message says why and the
    // tools hide.
    void SetPaintable(bool paintable, const QString &message = QString());
    // The letter's weights as painted, and as taught (empty while nothing is painted).
    void SetWeights(const std::vector<double> &painted, const std::vector<double> &taught);
    // What can be done: undo a change, bring the taught weights back.
    void SetCanUndo(bool canUndo, bool canRestore);
    void SetCheckLines(const QStringList &lines);
    // The letter chosen, 1..33.
    int Letter() const;
    TPaintBrush Brush() const;
    double Strength() const;
    int Radius() const;

    QComboBox *LetterChoice() const { return letter_; }
    QToolButton *ForBrush() const { return forBrush_; }
    QToolButton *AgainstBrush() const { return againstBrush_; }
    QDoubleSpinBox *StrengthChoice() const { return strength_; }
    QComboBox *WidthChoice() const { return width_; }
    TWeightCanvas *Canvas() const { return canvas_; }
    TMapTile *TaughtTile() const { return taughtTile_; }
    QPushButton *ClearButton() const { return clear_; }
    QPushButton *AverageButton() const { return average_; }
    QPushButton *UndoButton() const { return undo_; }
    QPushButton *RestoreButton() const { return restore_; }
    QPushButton *CheckButton() const { return check_; }
    QLabel *Message() const { return message_; }
    QLabel *CheckLines() const { return lines_; }

private:
    void brushChanged();

    QLabel *message_;
    QWidget *tools_;
    QComboBox *letter_;
    QToolButton *forBrush_;
    QToolButton *againstBrush_;
    QDoubleSpinBox *strength_;
    QComboBox *width_;
    QPushButton *clear_;
    QPushButton *average_;
    QPushButton *undo_;
    QPushButton *restore_;
    QPushButton *check_;
    TWeightCanvas *canvas_;
    TMapTile *taughtTile_;
    TScaleLegend *legend_;
    QLabel *lines_;
};

// The sheet "Шаблон или разность?": beside each letter's weights the average
// of its taught glyphs and their difference, with how alike the two are.
class TTemplateSheet : public QWidget {
public:
    explicit TTemplateSheet(QWidget *parent = nullptr);
    // Shows rows, one per letter in order; or, with none, message.
    void SetRows(const std::vector<TTemplateRow> &rows, const QString &heading);
    void SetMessage(const QString &message);
    const std::vector<TMapTile *> &Tiles() const { return tiles_; }
    // The line under letter k's maps (1..33).
    QString LikenessText(int letter) const;

private:
    QLabel *heading_;
    QWidget *grid_;
    std::vector<TMapTile *> tiles_;
    std::vector<QLabel *> likeness_;
};
