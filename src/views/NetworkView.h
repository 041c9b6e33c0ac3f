#pragma once

#include "network/LetterNetwork.h"
#include "views/LearningCurve.h"
#include "views/NetworkMaps.h"

#include <QWidget>

#include <functional>

class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QScrollArea;
class QValueAxis;

// The maps of a network: the 33 letter neurons' weights and the prepared
// glyph, or the pixel network's weight sums and outputs, with a legend of the
// diverging scale. Says so plainly when there is no network.
class TMapsWidget : public QWidget {
public:
    explicit TMapsWidget(QWidget *parent = nullptr);
    void SetMaps(TNetworkMaps maps, TNetKind kind);
    const TNetworkMaps &Maps() const { return maps_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintLegend(QPainter &painter, const QRect &box) const;
    TNetworkMaps maps_;
    std::vector<QImage> images_;
    TNetKind kind_ = TNetKind::Pixel;
};

// The 33 letter outputs as bars, the greatest first, each with its letter
// and value; the first five named above them.
class TLetterBars : public QWidget {
public:
    explicit TLetterBars(QWidget *parent = nullptr);
    void SetOutputs(const std::vector<double> &letterOutputs);
    // "А 0.912, Л 0.301, ..." for the first five, empty without outputs.
    QString TopFive() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<std::pair<int, double>> ranked_;
};

// A teaching run's curves, pass by pass: mean squared error, share right in
// teaching and on the test folder, plotted and as figures beside.
class TLearningCurvesView : public QWidget {
public:
    explicit TLearningCurvesView(QWidget *parent = nullptr);
    void SetCurve(const TLearningCurve &curve);
    const TLearningCurve &Curve() const { return curve_; }
    // The figures shown beside the plot: a header, then a line per pass.
    QString FiguresText() const;
    static QString FiguresHeader();
    static QString FiguresLine(const TPassFigures &figures);
    // Asks where to export; an empty answer cancels. Tests replace it.
    std::function<QString()> AskExportFile;
    // Writes the curve to base.csv and the plot to base.png, base being
    // fileName without a ".csv" or ".png" ending; each file replaced only
    // once it is whole.
    void Export(const QString &fileName) const;

private:
    void ExportClick();
    TLearningCurve curve_;
    QChartView *chartView_;
    QLineSeries *errorSeries_;
    QLineSeries *taughtSeries_;
    QLineSeries *testSeries_;
    QValueAxis *passAxis_;
    QValueAxis *errorAxis_;
    QLabel *figures_;
    QScrollArea *figuresArea_;
    QPushButton *exportButton_;
};

// The window "Что видит сеть": the maps, the letter outputs and the learning
// curves. Takes what it shows as values.
class TNetworkView : public QWidget {
public:
    explicit TNetworkView(QWidget *parent = nullptr);
    void SetState(const TNetworkState &state);
    void SetCurve(const TLearningCurve &curve) { curves_->SetCurve(curve); }
    // Paints what SetState changed now rather than when events next run.
    void RepaintState();

    TMapsWidget *MapsWidget() const { return maps_; }
    TLetterBars *Bars() const { return bars_; }
    TLearningCurvesView *Curves() const { return curves_; }

private:
    TMapsWidget *maps_;
    TLetterBars *bars_;
    TLearningCurvesView *curves_;
    QLabel *heading_;
};
