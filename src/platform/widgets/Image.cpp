#include "platform/widgets/Image.h"

#include "platform/PictureLoader.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

TPicture LoadResourcePicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        return LoadPictureFromBytes(file.readAll(), PictureKindOfFileName(path.toStdString()));
    } catch (const std::exception &) {
        return {};
    }
}

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::setStretch(bool on)
{
    stretch_ = on;
    updateOpaque();
    update();
}

void TImage::setResource(const QString &path)
{
    resource_ = path;
    setPicture(LoadResourcePicture(path));
}

void TImage::changed()
{
    image_ = picture_.toQImage(std::move(image_));
    updateOpaque();
    update();
    emit pictureChanged();
}

void TImage::changeLater(std::function<void(TPicture &)> draw)
{
    pending_ = std::move(draw);
    update();
}

void TImage::runPending()
{
    const std::function<void(TPicture &)> draw = std::move(pending_);
    pending_ = nullptr;
    draw(picture_);
    image_ = picture_.toQImage(std::move(image_));
    updateOpaque();
}

void TImage::updateOpaque()
{
    // A control its picture covers with opaque pixels paints all of itself,
    // so Qt need not paint the controls beneath it first.
    const bool covered = !image_.isNull() && !image_.hasAlphaChannel() &&
                         (stretch_ || (image_.width() >= width() && image_.height() >= height()));
    setAttribute(Qt::WA_OpaquePaintEvent, covered);
}

void TImage::resizeEvent(QResizeEvent *)
{
    updateOpaque();
}

void TImage::setPicture(const TPicture &picture)
{
    pending_ = nullptr;
    picture_ = picture;
    changed();
}


void TImage::LoadFromFile(const QString &fileName)
{
    // A failed load keeps the picture as drawn so far.
    drawPending();
    // Read whole before it replaces the picture, so that on any failure the
    // picture stays as it was.
    picture_ = LoadPictureFromFile(fileName.toStdString());
    changed();
}

void TImage::paintEvent(QPaintEvent *)
{
    drawPending();
    if (image_.isNull())
        return;
    QPainter painter(this);
    if (stretch_)
        painter.drawImage(rect(), image_);
    else
        painter.drawImage(0, 0, image_);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->buttons(), event->modifiers(), false, at.x(), at.y());
}

void TImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click reports a press but never a click.
    leftPressed_ = false;
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->buttons(), event->modifiers(), true, at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = leftPressed_ && rect().contains(event->position().toPoint());
    leftPressed_ = false;
    if (click)
        emit clicked();
}
