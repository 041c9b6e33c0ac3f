#pragma once

#include "jobs/BackgroundJob.h"
#include "lessons/PupilCheck.h"

#include <QWidget>

class QBarSeries;
class QBarCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QValueAxis;
class TViewsHost;

// "Проверка по ученикам": each pupil of the class's own samples left out of
// a network's teaching in turn, and that pupil's samples read by it and by a
// network taught with everyone's, on a thread of their own. The networks are
// new ones of the kind the lesson holds, started and shuffled by its run
// settings; the lesson's own network is not touched. A table gives each
// pupil's shares and the letters their hand makes hardest, a bar chart the
// shares side by side.
class TPupilsWindow : public QWidget {
    Q_OBJECT

public:
    explicit TPupilsWindow(TViewsHost &host, QWidget *parent = nullptr);

    // The size the window opens at on a screen's free area.
    static QSize OpeningSize(const QSize &available);

    // Begins a check with the passes shown; refusals raise their message.
    void Start();
    // Asks the running check to end; the pupils finished are shown.
    void Stop();
    bool Running() const { return check_.Running(); }
    // Waits for the running check to end and shows what it found.
    void WaitForCheck();

    // The last check shown.
    const TPupilCheck &Check() const { return shown_; }

    QSpinBox *PassesBox() const { return passes_; }
    QPushButton *StartButton() const { return start_; }
    QPushButton *StopButton() const { return stop_; }
    QProgressBar *Progress() const { return progress_; }
    QLabel *Status() const { return status_; }
    QTableWidget *Table() const { return table_; }
    QChart *Chart() const;
    QBarSeries *Bars() const { return bars_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildChart();
    void layOut();
    void describeLesson();
    void checkEnded(const TPupilCheck &check, const QString &error);
    void showTable(const TPupilCheck &check);
    void showChart(const TPupilCheck &check);
    void setRunning(bool running);

    TViewsHost &host_;
    QLabel *lesson_;
    QSpinBox *passes_;
    QPushButton *start_;
    QPushButton *stop_;
    QProgressBar *progress_;
    QLabel *status_;
    QTableWidget *table_;
    QChartView *chartView_;
    QBarSeries *bars_;
    QBarCategoryAxis *pupilAxis_;
    QValueAxis *shareAxis_;
    TPupilCheck shown_;
    // Last, so that it stops and waits for its check before the rest goes.
    TBackgroundJob check_;
};
