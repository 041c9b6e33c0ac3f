#pragma once

#include "lessons/LearningCurve.h"

#include <QList>
#include <QWidget>

#include <functional>

class QChartView;
class QLabel;
class QLineSeries;
class QListWidget;
class QPushButton;
class QScrollArea;
class QValueAxis;

// A teaching run's curves, pass by pass: mean squared error, share right in
// teaching and on the test folder, plotted and as figures beside. The curves
// of this session's earlier runs stay on the chart, each in a colour of its
// own, listed beside it by their settings, to be hidden or removed.
class TLearningCurvesView : public QWidget {
public:
    explicit TLearningCurvesView(QWidget *parent = nullptr);
    // The current run's curve; one of another run keeps the last one among
    // the earlier runs.
    void SetCurve(const TLearningCurve &curve);
    const TLearningCurve &Curve() const { return curve_; }
    const TRunHistory &Runs() const { return runs_; }
    // Shows or hides run index of Runs() on the chart, as its checkbox does.
    void SetRunShown(int index, bool shown);
    // Removes earlier run index, as selecting it and "Убрать" do.
    void RemoveRun(int index);
    // The series drawn for the runs shown, the current run's first.
    QList<QLineSeries *> RunSeries() const;
    // The figures shown beside the plot: a header, then a line per pass.
    QString FiguresText() const;
    static QString FiguresHeader();
    static QString FiguresLine(const TCurvePoint &point);
    // Asks where to export; an empty answer cancels. Tests replace it.
    std::function<QString()> AskExportFile;
    // Writes the curve to base.csv, every kept run to base-runs.csv and the
    // plot to base.png, base being fileName without a ".csv" or ".png"
    // ending; each file replaced only once it is whole.
    void Export(const QString &fileName) const;

private:
    void ExportClick();
    // The chart and the list again, from runs_.
    void showRuns();
    void fillList();
    TLearningCurve curve_;
    TRunHistory runs_;
    QChartView *chartView_;
    QLineSeries *errorSeries_;
    QLineSeries *taughtSeries_;
    QLineSeries *testSeries_;
    // Three for each earlier run shown: error, right in teaching, on the test.
    QList<QLineSeries *> earlierSeries_;
    QValueAxis *passAxis_;
    QValueAxis *errorAxis_;
    QListWidget *runList_;
    QPushButton *removeButton_;
    QLabel *figures_;
    QScrollArea *figuresArea_;
    QPushButton *exportButton_;
};
