#include "platform/widgets/Image.h"

#include <QMouseEvent>
#include <QPainter>

static QImage BitmapToQImage(const TBitmap &bitmap)
{
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor *from = bitmap.ScanLine(y);
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x)
            to[x] = qRgb(from[x] & 0xFF, (from[x] >> 8) & 0xFF, (from[x] >> 16) & 0xFF);
    }
    return image;
}

static TBitmap BitmapFromQImage(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TBitmap bitmap(rgb.width(), rgb.height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        TColor *to = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            to[x] = TColor(qRed(from[x])) | TColor(qGreen(from[x])) << 8 | TColor(qBlue(from[x])) << 16;
    }
    return bitmap;
}

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::setStretch(bool on)
{
    stretch_ = on;
    update();
}

void TImage::setResource(const QString &path)
{
    resource_ = path;
    setBitmap(BitmapFromQImage(QImage(path)));
}

void TImage::setBitmap(const TBitmap &bitmap)
{
    bitmap_ = bitmap;
    image_ = BitmapToQImage(bitmap_);
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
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
