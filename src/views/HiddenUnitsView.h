#pragma once

#include "jobs/BackgroundJob.h"
#include "lessons/HiddenUnits.h"
#include "network/LetterNetwork.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TViewsHost;

// The deep network's hidden units, one row each: how many glyphs it fires
// on, the glyphs that excite it most (as small as the network sees them,
// each with its letter), and the letters it raises and holds back most.
class THiddenUnitsGrid : public QWidget {
public:
    explicit THiddenUnitsGrid(QWidget *parent = nullptr);
    void SetUnits(const THiddenUnits &units);
    const THiddenUnits &Units() const { return units_; }
    // The first line of unit h's row as painted.
    QString RowText(int unit) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    THiddenUnits units_;
    // The glyphs shown, by sample; null where a sample is shown nowhere.
    std::vector<QImage> pictures_;
};

// The page "Скрытый слой" of the views window: looks for what each hidden
// unit of the deep network responds to among the taught samples or the
// test folder's, on a copy of the network on a thread of its own, so the
// window answers meanwhile. A network of another kind has no hidden layer,
// and the page says so.
class THiddenUnitsPage : public QWidget {
public:
    // Glyphs shown of each unit, and letters it raises.
    static constexpr int Top = 4, TopLetters = 3;

    THiddenUnitsPage(TViewsHost &host, std::function<QString()> testFolder, QWidget *parent = nullptr);

    // Follows the network: only the deep network is looked into, and what
    // was found is said to be of earlier weights once the weights differ
    // from those it was found with.
    void SetNetwork(const TLetterNetwork &network);
    // What was found belongs to a network that is gone.
    void Forget();
    // Begins the search with the source chosen; refusals raise their message.
    void Start();
    void Stop();
    bool Running() const { return job_.Running(); }
    // Waits for the search to end and shows what it found.
    void Wait();

    QComboBox *SourceBox() const { return source_; }
    QPushButton *StartButton() const { return start_; }
    QPushButton *StopButton() const { return stop_; }
    QLabel *Note() const { return note_; }
    QLabel *Status() const { return status_; }
    // Shown while what was found is of other weights than the network's.
    QLabel *StaleNote() const { return stale_; }
    QProgressBar *Progress() const { return progress_; }
    THiddenUnitsGrid *Grid() const { return grid_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateSources();
    void ended(const QVariant &result, const QString &error);
    void setRunning(bool running);

    TViewsHost &host_;
    std::function<QString()> testFolder_;
    bool deep_ = false;
    // What the note says: 0 no network, 1 the deep one, 2 one of another
    // kind; -1 nothing yet.
    int said_ = -1;
    QLabel *note_;
    QComboBox *source_;
    QPushButton *start_;
    QPushButton *stop_;
    QProgressBar *progress_;
    QLabel *status_;
    QLabel *stale_;
    THiddenUnitsGrid *grid_;
    // The weights the search ran on, and those of the units shown.
    std::vector<float> searched_, foundOn_;
    QString sourceName_;
    // Last, so that it stops and waits for its search before the rest goes.
    TBackgroundJob job_;
};
