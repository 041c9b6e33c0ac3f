/*
 * Turns mouse events on the magnified view into strokes on the bitmap that canvas_ returns. A
 * press fixes the colour and the starting point, each move draws a segment from the last point to
 * the new one, and releasing the same button ends the stroke. button_ ties these together: while
 * it is Qt::NoButton, moves draw nothing.
 */
#include "drawing/MagnifiedDrawing.h"

#include "glyph/Strokes.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Image.h"

#include <QMouseEvent>

#include <algorithm>

TMagnifiedDrawing::TMagnifiedDrawing(TImage *view, std::function<TBitmap &()> canvas, QObject *parent)
    : QObject(parent), view_(view), canvas_(std::move(canvas))
{
    view_->installEventFilter(this);
    view_->setCursor(Qt::CrossCursor);
}

void TMagnifiedDrawing::SetPenWidth(int width)
{
    penWidth_ = std::clamp(width, 1, 3);
}

bool TMagnifiedDrawing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A second button pressed during a stroke is ignored, so the stroke keeps its colour.
        if (button_ != Qt::NoButton || (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton))
            break;
        button_ = mouse->button();
        // The stroke starts and ends on this point, so a click without a move still leaves a dab.
        last_ = QPoint(GlyphCoordinate(mouse->position().toPoint().x()),
                       GlyphCoordinate(mouse->position().toPoint().y()));
        strokeTo(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseMove:
        if (button_ != Qt::NoButton)
            strokeTo(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == button_) {
            button_ = Qt::NoButton;
            emit strokeEnded();
        }
        break;
    default:
        break;
    }
    // The event is not consumed, so the view handles it too.
    return false;
}

void TMagnifiedDrawing::strokeTo(QPoint viewPoint)
{
    const QPoint to(GlyphCoordinate(viewPoint.x()), GlyphCoordinate(viewPoint.y()));
    bool drawn = false;
    Guard([&] {
        const TColor color = button_ == Qt::LeftButton ? clBlack : clWhite;
        const QPoint from = last_;
        last_ = to;
        if (DrawStroke(canvas_(), from.x(), from.y(), to.x(), to.y(), penWidth_, color))
            emit glyphChanged();
        // Skipped when drawing throws; the stroke is then dropped, and its release emits no
        // strokeEnded.
        drawn = true;
    });
    // A glyph that cannot be drawn on says so once, not at every move.
    if (!drawn)
        button_ = Qt::NoButton;
}
