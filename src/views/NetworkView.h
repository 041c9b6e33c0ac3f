#pragma once

#include "network/LetterNetwork.h"
#include "lessons/LearningCurve.h"
#include "views/LearningCurvesView.h"
#include "lessons/NetworkMaps.h"

#include <QWidget>

#include <functional>

class QChartView;
class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineSeries;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QValueAxis;
class TDeepMapsWidget;
struct TDeepLayerMaps;

// The maps of a network: the 33 letter neurons' weights and the prepared
// glyph, or the pixel network's weight sums and outputs, with a legend of the
// diverging scale. Says so plainly when there is no network.
class TMapsWidget : public QWidget {
public:
    explicit TMapsWidget(QWidget *parent = nullptr);
    void SetMaps(TNetworkMaps maps, TNetKind kind);
    const TNetworkMaps &Maps() const { return maps_; }
    // Puts these maps and those set later under letterScale.
    void SetLetterScale(TMapScale letterScale);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintLegend(QPainter &painter, const QRect &box) const;
    TNetworkMaps maps_;
    std::vector<QImage> images_;
    TNetKind kind_ = TNetKind::Pixel;
    TMapScale letterScale_ = TMapScale::Shared;
};

// The 33 letter outputs as bars, the greatest first, each with its letter
// and its output as a percentage; above them the first three and how far the
// first is ahead of the second. For the whole-glyph network each row also
// gives its neuron's sum before the sigmoid, and the bar shows that sum (how
// sure the neuron is) on a scale centred on 0, where the outputs of all but
// the first would round to nothing.
class TLetterBars : public QWidget {
public:
    explicit TLetterBars(QWidget *parent = nullptr);
    // letterSums empty when the network gives none; for the deep kind they
    // are its scores before softmax, and are called so.
    void SetOutputs(const std::vector<double> &letterOutputs, const std::vector<double> &letterSums = {},
                    TNetKind kind = TNetKind::Whole);
    // "А 91,2%, Л 30,1%, ..." for the first five, empty without outputs.
    QString TopFive() const;
    // The first three, one a line, then the lead of the first over the
    // second; empty without outputs.
    QString TopThree() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The sum of the letter at rank i; NaN without sums.
    double sumAt(std::size_t i) const;
    std::vector<std::pair<int, double>> ranked_;
    std::vector<double> sums_;
    bool scores_ = false;
};

// The window "Что видит сеть": the maps, the letter outputs and the learning
// curves, each on a page of its own that scrolls rather than grows, so that
// the window fits beside the main window on a projector's screen. Takes what
// it shows as values.
class TNetworkView : public QWidget {
public:
    explicit TNetworkView(QWidget *parent = nullptr);
    void SetState(const TNetworkState &state);
    // Says under the heading that the answer the window shows is for an
    // earlier glyph or network; nothing when note is empty.
    void SetAnswerNote(const QString &note);
    QLabel *AnswerNote() const { return answerNote_; }
    // The print of the weights held, on the weights' page; size, the
    // network's size, under the mouse.
    void SetWeightsPrint(const QString &print, const QString &size);
    QLabel *WeightsPrintLabel() const { return print_; }
    void SetCurve(const TLearningCurve &curve) { curves_->SetCurve(curve); }
    // Paints what SetState changed now rather than when events next run.
    void RepaintState();

    // The deep network's filters and layers for the glyph it was given last,
    // shown on the maps page while SetState's network is of that kind.
    void SetDeepMaps(const TDeepLayerMaps &maps);
    // Whether the window is open at the maps page.
    bool ShowsMaps() const;

    TMapsWidget *MapsWidget() const { return maps_; }
    TDeepMapsWidget *DeepMaps() const { return deepMaps_; }
    TLetterBars *Bars() const { return bars_; }
    TLearningCurvesView *Curves() const { return curves_; }
    // The pages: 0 the maps, 1 the outputs, 2 the curves.
    void ShowPage(int page);
    // The size the window opens at, at most available (a screen's free area).
    static QSize OpeningSize(const QSize &available);
    // The narrowest the window shows its widest page at without scrolling;
    // it can be narrower, its pages scrolling.
    int WholeWidth() const;
    // "Своя шкала у каждой буквы": the letter maps' scale, kept in the settings.
    QCheckBox *LetterScales() const { return letterScales_; }
    // Adds page under title after the others, scrolling rather than growing;
    // gives its index.
    int AddPage(QWidget *page, const QString &title);
    QTabWidget *Pages() const { return pages_; }
    // Places tool on the maps page, beside the choice of scale.
    void AddMapsTool(QWidget *tool);
    // Places panel on the maps page above the maps, scrolling with them.
    void AddMapsPanel(QWidget *panel);

private:
    TMapsWidget *maps_;
    TDeepMapsWidget *deepMaps_;
    QCheckBox *letterScales_;
    TLetterBars *bars_;
    TLearningCurvesView *curves_;
    QTabWidget *pages_;
    QLabel *heading_;
    QLabel *answerNote_;
    QLabel *print_;
    QHBoxLayout *mapsTools_;
    QVBoxLayout *mapsBox_ = nullptr;
};
