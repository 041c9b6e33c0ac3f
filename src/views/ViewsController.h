#pragma once

#include "network/LetterNetwork.h"
#include "views/LearningCurve.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QAction;
class TConfusionView;
class TMainForm;
class TNetworkView;
struct TTeachingHost;

// The windows that show what the network learned, and the menu items that
// open them: "Вид" → "Что видит сеть", and under "Сеть" the test folder and
// the test of a folder. The main window tells it when its network changed
// and lets it follow teaching runs; the views get what they show as values.
class TViewsController : public QObject {
public:
    explicit TViewsController(TMainForm &form);
    ~TViewsController() override;

    // The network may show something new (a recognition, a new or loaded
    // network, another kind): the open view is refreshed, at most once per
    // frame and within its share of the time.
    void NetworkChanged();
    // Refreshes the open view now if a refresh is due.
    void Flush();
    // Makes a teaching run built on host report to the views: each sample's
    // figures, and the passes' beginnings and ends (kept alongside any
    // handlers host already has).
    void Follow(TTeachingHost &host);
    // A sample of the first letter of answerText was taught with these figures.
    void SampleTaught(const TTaught &taught, const QString &answerText);

    // The folder tested after each pass, empty for none.
    QString TestFolder() const { return testFolder_; }
    void SetTestFolder(const QString &folder);
    // The test folder used when none was ever chosen, given the held-out
    // folder ("проверка/" in the shipped samples): that folder when it
    // holds samples, else its first subfolder by name that does, else none.
    static QString DefaultTestFolder(const QString &heldOut);

    const TLearningCurve &Curve() const { return curve_; }
    // The windows, once first opened; null before.
    TNetworkView *NetworkView() const { return networkView_; }
    TConfusionView *ConfusionView() const { return confusionView_; }

    // Asks for a folder (title, starting folder); an empty answer cancels.
    // Tests replace it.
    std::function<QString(const QString &title, const QString &start)> AskFolder;

    QAction *NetworkViewItem;
    QAction *TestFolderItem;
    QAction *TestOnFolderItem;

    // Handlers of the items.
    void ShowNetworkView();
    void ChooseTestFolder();
    void TestOnFolder(const QString &folder);
    // Opens a sample of the test into the glyph, as "Открыть" would.
    void OpenSample(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void passEnded();
    void presentWindowGlyph();
    void placeBeside(QWidget *view, const QString &key);

    TMainForm &form_;
    TNetworkView *networkView_ = nullptr;
    TConfusionView *confusionView_ = nullptr;
    TLearningCurve curve_;
    QString testFolder_;
    bool testFailed_ = false;
    // Refreshes are coalesced: one waits in timer_ while any is due.
    QTimer timer_;
    QElapsedTimer sinceRefresh_;
    // Microseconds the last refresh took.
    qint64 refreshCost_ = 0;
    bool curveChanged_ = false;
};
