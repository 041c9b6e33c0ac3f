#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The teacher's guide that comes inside the program, in a window of its own
// beside the main one, in the interface's language.
class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // Shows the guide in language ("ru" or "en"; Russian for any other), at
    // the section anchor when given, and brings the window forward.
    void ShowGuide(const QString &language, const QString &anchor = {});
    // Where the guide in language lies among the program's resources.
    static QUrl GuideUrl(const QString &language);
    QTextBrowser *Browser() const { return browser_; }

private:
    QTextBrowser *browser_;
};
