#pragma once

#include "platform/Picture.h"

#include <QImage>
#include <QWidget>

#include <functional>

// A picture built into the program (":/name"), decoded by the kind its
// extension names; nothing when it is missing or cannot be decoded.
TPicture LoadResourcePicture(const QString &path);

// An image control: holds a picture by value and shows it unscaled from its
// top-left corner, clipped to the control, or stretched to the control when
// Stretch is on. Reports presses of any mouse button and, like a push
// button, a click when the left button is pressed and released over it.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(QString resource READ resource WRITE setResource)

public:
    explicit TImage(QWidget *parent = nullptr);

    bool stretch() const { return stretch_; }
    void setStretch(bool on);

    // The picture the layout gives the control.
    QString resource() const { return resource_; }
    void setResource(const QString &path);

    const TPicture &picture() const
    {
        drawPending();
        return picture_;
    }
    // For changing the picture in place; call changed() afterwards, also
    // when the change failed half-way, so that the control shows it.
    TPicture &picture()
    {
        drawPending();
        return picture_;
    }
    void changed();
    // A change whose pixels only a reader or the screen needs: draw runs on
    // the picture, and the control takes its result, when the picture is
    // next read or painted, so a control changed many times between two
    // frames draws once. A later call replaces a draw not yet run; draw must
    // not raise, as it may run while Qt paints.
    void changeLater(std::function<void(TPicture &)> draw);
    // Stores a copy: later changes to the source do not reach the control.
    // A copy of a bitmap of the size held writes over the pixels held.
    void setPicture(const TPicture &picture);

    // The picture loader on this control: kind by the name's extension; on
    // any failure the control keeps its picture and the failure is raised.
    void LoadFromFile(const QString &fileName);

    // What the control shows; a null image shows the parent's background.
    const QImage &shownImage() const
    {
        drawPending();
        return image_;
    }

signals:
    // buttons: every mouse button held at the press, the pressed one
    // included; doubleClick: the second press of a double click.
    void mouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick, int x, int y);
    void clicked();
    // The picture was replaced or changed in place (changed() was called);
    // not for draws that changeLater runs.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateOpaque();
    // Runs a pending draw; the picture and the image it shows are what a
    // const control holds all the same.
    void drawPending() const
    {
        if (pending_)
            const_cast<TImage *>(this)->runPending();
    }
    void runPending();

    bool stretch_ = false;
    bool leftPressed_ = false;
    QString resource_;
    TPicture picture_;
    QImage image_;
    std::function<void(TPicture &)> pending_;
};
