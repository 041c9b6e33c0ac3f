#pragma once

#include "lessons/LearningCurve.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QChartView;
class QCheckBox;
class QGraphicsSimpleTextItem;
class QImage;
class QLabel;
class QLineSeries;
class QListWidget;
class QPushButton;
class QScatterSeries;
class QScrollArea;
class QValueAxis;
class TGuessField;

// A teaching run's curves, pass by pass: mean squared error, share right in
// teaching and on the test folder, plotted and as figures beside. The curves
// of this session's runs stay on the chart, each in a colour of its own that
// it keeps, listed under it by their settings, to be hidden or removed. The
// shares right have a scale fitted to the lines shown, or the whole 0–100 %.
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
    // ending; each file replaced only once it is whole. Gives the files.
    QStringList Export(const QString &fileName) const;
    // The plot as exported: 1280 pixels wide, the legend and each run shown
    // by its colour and name under it.
    QImage ExportPicture() const;
    // "Шкала 0–100 %": the whole scale rather than one fitted to the lines.
    QCheckBox *FullScale() const { return fullScale_; }
    QValueAxis *ShareAxis() const { return shareAxis_; }
    QValueAxis *ErrorAxis() const { return errorAxis_; }
    // The class's guess for the next run; each run in the list shows the
    // guess it took.
    TGuessField *GuessField() const { return guessField_; }
    QListWidget *RunList() const { return runList_; }
    // The current run's shares right at the tenths of its first pass, drawn
    // hollow: each is of the samples taught up to it, few at first.
    QScatterSeries *FirstPassPoints() const { return firstPassPoints_; }
    // The counts written beside those points ("из 229"), while the chart
    // spans the first pass alone; empty otherwise.
    QStringList FirstPassLabels() const;

private:
    void ExportClick();
    // The chart and the list again, from runs_.
    void showRuns();
    void fillList();
    // The share axis fitted to the lines seen, or the whole scale.
    void fitShareAxis(double low, double high, double top);
    // The first pass's points and their counts, at their places on the plot.
    void showFirstPass(bool shown);
    void placeFirstPassLabels();
    TLearningCurve curve_;
    TRunHistory runs_;
    QChartView *chartView_;
    QLineSeries *errorSeries_;
    QLineSeries *taughtSeries_;
    QLineSeries *testSeries_;
    // Three for each earlier run shown: error, right in teaching, on the test.
    QList<QLineSeries *> earlierSeries_;
    QScatterSeries *firstPassPoints_;
    // One for each of firstPassPoints_, in order.
    QList<QGraphicsSimpleTextItem *> firstPassLabels_;
    QValueAxis *passAxis_;
    QValueAxis *errorAxis_;
    // The shares right, in percent.
    QValueAxis *shareAxis_;
    QListWidget *runList_;
    QPushButton *removeButton_;
    QCheckBox *fullScale_;
    QLabel *legend_;
    QLabel *figures_;
    QScrollArea *figuresArea_;
    QPushButton *exportButton_;
    TGuessField *guessField_;
};
