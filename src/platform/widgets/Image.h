#pragma once

#include "platform/Bitmap.h"

#include <QImage>
#include <QWidget>

// An image control: shows a picture unscaled from its top-left corner and
// clipped to the control, or stretched to the control when Stretch is on.
// Reports presses of any mouse button and, like a push button, a click when
// the left button is pressed and released over it.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(QString resource READ resource WRITE setResource)

public:
    explicit TImage(QWidget *parent = nullptr);

    bool stretch() const { return stretch_; }
    void setStretch(bool on);

    // A picture built into the program (":/name"); a missing one shows nothing.
    QString resource() const { return resource_; }
    void setResource(const QString &path);

    // The control's picture, held by value: later changes to the bitmap it
    // was set from do not reach the control.
    const TBitmap &bitmap() const { return bitmap_; }
    void setBitmap(const TBitmap &bitmap);

    // What the control shows; a null image shows the parent's background.
    const QImage &shownImage() const { return image_; }

signals:
    // buttons: every mouse button held at the press, the pressed one
    // included; doubleClick: the second press of a double click.
    void mouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick, int x, int y);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool stretch_ = false;
    bool leftPressed_ = false;
    QString resource_;
    TBitmap bitmap_;
    QImage image_;
};
