/*
 * Turns a left press and left release inside the label into clicked; another button pressed or
 * released in between cancels it.
 */
#include "platform/widgets/LinkLabel.h"

#include <QMouseEvent>

void TLinkLabel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}
