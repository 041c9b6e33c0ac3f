#pragma once

#include "platform/Bitmap.h"

#include <QObject>
#include <QPoint>

#include <functional>

class TImage;

// Drawing on the glyph through its magnified view, as a hand draws: press
// and drag with the left button to draw and with the right one to erase, in
// strokes that join every mouse position to the one before, however fast
// the mouse moves.
class TMagnifiedDrawing : public QObject {
    Q_OBJECT

public:
    // Draws through view on the bitmap that canvas gives (which may raise,
    // as for a glyph that is no bitmap); every event runs in the error guard.
    TMagnifiedDrawing(TImage *view, std::function<TBitmap &()> canvas, QObject *parent = nullptr);

    // The pen's width in glyph pixels, 1 to 3.
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int width);

signals:
    // The glyph changed under the pen.
    void glyphChanged();
    // A stroke ended: its button was released.
    void strokeEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void strokeTo(QPoint viewPoint);

    TImage *view_;
    std::function<TBitmap &()> canvas_;
    int penWidth_ = 1;
    // The button of the stroke under way, Qt::NoButton between strokes.
    Qt::MouseButton button_ = Qt::NoButton;
    QPoint last_;
};
