#pragma once

#include "ui_AboutForm.h"

#include <QUrl>
#include <QWidget>
#include <functional>

// The About window: what the program is for, who made it, and a contact link
// that opens a new message in the user's mail program. It lives hidden from
// start-up to the end; closing it only hides it, where it was left.
class TAboutForm : public QWidget, public Ui::TAboutForm {
    Q_OBJECT

public:
    // The window's outer size and its place on the screen at the first showing.
    static constexpr int FrameWidth = 281;
    static constexpr int FrameHeight = 340;
    static constexpr int InitialLeft = 428;
    static constexpr int InitialTop = 292;

    explicit TAboutForm(QWidget *parent = nullptr);

    // The contact link: a mailto: URL whose subject is percent-encoded UTF-8.
    static QUrl ContactUrl();

    // Hands a URL to the desktop; tests replace it so that nothing is launched.
    std::function<void(const QUrl &)> OpenUrl;

private:
    void BitBtn1Click();
    void Label7Click();
};
