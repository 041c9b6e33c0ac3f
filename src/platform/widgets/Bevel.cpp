/*
 * Draws a two-pixel etched line along the bottom or right edge; setEdge stores which one and
 * requests the repaint that shows it.
 */
#include "platform/widgets/Bevel.h"

#include <QPainter>

TBevel::TBevel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::setEdge(Edge edge)
{
    edge_ = edge;
    update();
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    if (edge_ == BottomLine) {
        // At height 20 the shadow fills row 18 and the highlight row 19, the last inside the
        // control.
        painter.fillRect(0, height() - 2, width(), 1, shadow);
        painter.fillRect(0, height() - 1, width(), 1, highlight);
    } else {
        painter.fillRect(width() - 2, 0, 1, height(), shadow);
        painter.fillRect(width() - 1, 0, 1, height(), highlight);
    }
}
