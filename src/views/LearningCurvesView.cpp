#include "views/LearningCurvesView.h"

#include "lessons/ExportFile.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"
#include "views/ExportPlace.h"
#include "views/GuessField.h"
#include "views/RunList.h"

#include <QCheckBox>
#include <QHash>

#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPen>
#include <QPixmap>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QSignalBlocker>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The earlier runs' colours, told apart from each other and from the
// current run's three.
const QColor RunColours[] = {QColor(31, 119, 180), QColor(214, 39, 40), QColor(44, 160, 44), QColor(148, 103, 189),
                             QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                             QColor(23, 190, 207), QColor(255, 127, 14)};

// Run numbers start at 1 and the ten colours repeat: run 11 gives (11 - 1) % 10 = 0, the colour of
// run 1.
QColor runColour(int number)
{
    return RunColours[(number - 1) % std::size(RunColours)];
}

// Where a curve's points lie on the chart, each of its three lines: the
// error on its own axis, the shares right in percent.
struct CurveLines {
    QList<QPointF> error, taught, test;
    double top = 0.0, last = 0.0;
    // The least and greatest share right, in percent; low > high for none.
    double low = 100.0, high = 0.0;
};

void addShare(QList<QPointF> &line, double at, double share)
{
    line.append(QPointF(at, 100.0 * share));
}

// What the fitted scales take in: the points from the first whole pass on,
// where runs differ by a few percent, when a run has any; the first pass's
// tenths rise from almost nothing in every run.
void fitTo(CurveLines &lines)
{
    const bool passed = lines.last >= 1.0;
    for (const QList<QPointF> *line : {&lines.taught, &lines.test})
        for (const QPointF &point : *line)
            if (!passed || point.x() >= 1.0) {
                lines.low = std::min(lines.low, point.y());
                lines.high = std::max(lines.high, point.y());
            }
    lines.top = 0.0;
    for (const QPointF &point : std::as_const(lines.error))
        if (!passed || point.x() >= 1.0)
            lines.top = std::max(lines.top, point.y());
}

CurveLines linesOf(const TLearningCurve &curve)
{
    CurveLines lines;
    for (const TCurvePoint &point : curve.Points()) {
        const TPassFigures &figures = point.figures;
        // Early in the first pass a whole-glyph network may not yet have
        // been asked about any sample as given: nothing to plot.
        if (const std::optional<double> error = figures.ErrorFigure()) {
            lines.error.append(QPointF(point.at, *error));
            lines.top = std::max(lines.top, *error);
        }
        if (const std::optional<double> accuracy = figures.AccuracyFigure())
            addShare(lines.taught, point.at, *accuracy);
        if (figures.testAccuracy)
            addShare(lines.test, point.at, *figures.testAccuracy);
        lines.last = std::max(lines.last, point.at);
    }
    fitTo(lines);
    return lines;
}

// A run's number and settings.
QString runTitle(const TKeptRun &run, bool current)
{
    const QString name = !run.curve.Name().isEmpty() ? run.curve.Name()
                         : current                   ? QObject::tr("текущий прогон")
                                                     : QObject::tr("прогон без имени");
    return QStringLiteral("%1. %2").arg(run.number).arg(name);
}

// A run as the list beside the chart names it: its guess, when it has one,
// on a line of its own under the name, where a long name does not push it
// out of sight; after a dash where the run has one line.
QString runText(const TKeptRun &run, bool current, bool oneLine = false)
{
    const QString text = runTitle(run, current);
    if (run.curve.Guess().isEmpty())
        return text;
    return text + (oneLine ? QStringLiteral(" — ") : QStringLiteral("\n    ")) + ShortGuessCaption(run.curve.Guess());
}

const Qt::PenStyle LineStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};

// An axis end that is a round figure at or beyond value: 1, 2 or 5 times a
// power of ten.
double roundUp(double value)
{
    if (!(value > 0.0))
        return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= value * (1.0 - 1e-12))
            return step * power;
    return 10.0 * power;
}

// The legend's words: which line is which, on which axis, and what the
// first pass's shares are of.
QString legendText()
{
    return QCoreApplication::translate("TLearningCurvesView",
                                       "━━ ошибка (шкала справа)   ╌╌ верно в проходе   ┈┈ верно на проверке (шкала слева, %)\n"
                                       "○ первый проход: верно из образцов, пройденных к этой точке (из N)");
}

} // namespace

TLearningCurvesView::TLearningCurvesView(QWidget *parent)
    : QWidget(parent),
      chartView_(new QChartView(this)),
      errorSeries_(new QLineSeries),
      taughtSeries_(new QLineSeries),
      testSeries_(new QLineSeries),
      firstPassPoints_(new QScatterSeries),
      passAxis_(new QValueAxis),
      errorAxis_(new QValueAxis),
      shareAxis_(new QValueAxis),
      runList_(new TRunList(this)),
      removeButton_(new QPushButton(QObject::tr("Убрать"), this)),
      fullScale_(new QCheckBox(QCoreApplication::translate("TLearningCurvesView", "Шкала 0–100 %"), this)),
      legend_(new QLabel(legendText(), this)),
      figures_(new QLabel),
      figuresArea_(new QScrollArea(this)),
      exportButton_(new QPushButton(QCoreApplication::translate("TLearningCurvesView", "Экспорт…"), this)),
      guessField_(new TGuessField(QCoreApplication::translate("TLearningCurvesView", "к следующему обучению, например: к 5-му проходу верно больше 90 %"), this))
{
    errorSeries_->setName(QCoreApplication::translate("TLearningCurvesView", "ошибка"));
    taughtSeries_->setName(QCoreApplication::translate("TLearningCurvesView", "верно в проходе"));
    testSeries_->setName(QCoreApplication::translate("TLearningCurvesView", "верно на проверке"));
    firstPassPoints_->setName(QCoreApplication::translate("TLearningCurvesView", "верно в первом проходе, из пройденных"));
    firstPassPoints_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    firstPassPoints_->setMarkerSize(10.0);
    firstPassPoints_->setBrush(Qt::white);
    QChart *chart = chartView_->chart();
    chart->setTitle(QCoreApplication::translate("TLearningCurvesView", "Обучение по проходам"));
    chart->setLocale(NumberLocale());
    chart->setLocalizeNumbers(true);
    for (QLineSeries *series : {errorSeries_, taughtSeries_, testSeries_})
        chart->addSeries(series);
    chart->addSeries(firstPassPoints_);
    passAxis_->setTitleText(QCoreApplication::translate("TLearningCurvesView", "проход"));
    passAxis_->setTickType(QValueAxis::TicksDynamic);
    passAxis_->setTickAnchor(0.0);
    errorAxis_->setRange(0.0, 1.0);
    errorAxis_->setTitleText(QCoreApplication::translate("TLearningCurvesView", "ошибка"));
    shareAxis_->setRange(0.0, 100.0);
    shareAxis_->setTitleText(QCoreApplication::translate("TLearningCurvesView", "верно, %"));
    shareAxis_->setLabelFormat(QStringLiteral("%.0f"));
    shareAxis_->setTickType(QValueAxis::TicksDynamic);
    shareAxis_->setTickAnchor(0.0);
    shareAxis_->setTickInterval(20.0);
    chart->addAxis(passAxis_, Qt::AlignBottom);
    chart->addAxis(shareAxis_, Qt::AlignLeft);
    chart->addAxis(errorAxis_, Qt::AlignRight);
    errorSeries_->attachAxis(errorAxis_);
    taughtSeries_->attachAxis(shareAxis_);
    testSeries_->attachAxis(shareAxis_);
    firstPassPoints_->attachAxis(shareAxis_);
    firstPassPoints_->attachAxis(passAxis_);
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeFirstPassLabels(); });
    for (QLineSeries *series : {errorSeries_, taughtSeries_, testSeries_}) {
        series->attachAxis(passAxis_);
        series->setPointsVisible(true);
    }
    // The legend under the chart, a label that wraps rather than cuts its
    // words; the run list gives each run's colour.
    chart->legend()->hide();
    legend_->setObjectName(QStringLiteral("CurveLegend"));
    legend_->setWordWrap(true);
    fullScale_->setObjectName(QStringLiteral("FullScaleBox"));
    fullScale_->setToolTip(QCoreApplication::translate("TLearningCurvesView", "Показать всю шкалу: верно от 0 до 100 %, ошибку от 0 до 1"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(320, 260);

    figures_->setObjectName(QStringLiteral("CurveFigures"));
    figures_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Columns of figures line up only in a fixed-pitch font. The column is
    // as wide as its widest line can be, not as its text is when the window
    // opens, so that a run's figures never run past its edge; a note longer
    // than that wraps, and passes beyond its height scroll.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(12);
    figures_->setFont(fixed);
    figures_->setWordWrap(true);
    const QFontMetrics metrics(fixed);
    int widest = 0;
    for (const QString &line : {FiguresHeader(), FiguresLine(TCurvePoint{99999, TPassFigures{99999, 1, 1, 9.9999, 1, 1.0}}),
                                QCoreApplication::translate("TLearningCurvesView", "Кривые появятся во время обучения.")})
        for (const QString &part : line.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(part));
    figures_->setMinimumWidth(widest + 2 * figures_->margin() + 8);
    figuresArea_->setObjectName(QStringLiteral("CurveFiguresArea"));
    figuresArea_->setWidget(figures_);
    figuresArea_->setWidgetResizable(true);
    figuresArea_->setFrameShape(QFrame::NoFrame);
    figuresArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figuresArea_->setMinimumWidth(figures_->minimumWidth() + figuresArea_->verticalScrollBar()->sizeHint().width());
    exportButton_->setObjectName(QStringLiteral("ExportButton"));
    runList_->setObjectName(QStringLiteral("CurveRuns"));
    runList_->setToolTip(QObject::tr("Прогоны этого сеанса: галочка показывает прогон на графике."));
    removeButton_->setObjectName(QStringLiteral("RemoveRunButton"));
    removeButton_->setToolTip(QObject::tr("Убрать выбранный прежний прогон"));
    // The runs under the chart, as wide as it, so that their names read whole.
    auto *runTools = new QVBoxLayout;
    runTools->addWidget(fullScale_);
    runTools->addWidget(removeButton_);
    runTools->addStretch(1);
    auto *runsRow = new QHBoxLayout;
    runsRow->addWidget(runList_, 1);
    runsRow->addLayout(runTools);
    // The figures under the plot: side by side they would not fit a window
    // as narrow as the room beside the main window.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chartView_, 3);
    layout->addWidget(legend_);
    layout->addWidget(new QLabel(QObject::tr("Прогоны:"), this));
    layout->addWidget(guessField_);
    layout->addLayout(runsRow, 1);
    layout->addWidget(figuresArea_, 2);
    layout->addWidget(exportButton_, 0, Qt::AlignRight);

    AskExportFile = [this] {
        return QFileDialog::getSaveFileName(this, QCoreApplication::translate("TLearningCurvesView", "Экспорт кривых обучения"),
                                            ProposedExport(QCoreApplication::translate("TLearningCurvesView", "кривые-обучения"), QStringLiteral("csv")),
                                            QCoreApplication::translate("TLearningCurvesView", "Таблица CSV и рисунок PNG (*.csv)"));
    };
    connect(fullScale_, &QCheckBox::toggled, this, [this] { showRuns(); });
    connect(exportButton_, &QPushButton::clicked, this, [this] { Guard([this] { ExportClick(); }); });
    connect(runList_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int index = runList_->row(item);
        if (index >= 0 && index < runs_.Runs().size() && runs_.Runs()[index].shown != (item->checkState() == Qt::Checked))
            SetRunShown(index, item->checkState() == Qt::Checked);
    });
    connect(runList_, &QListWidget::currentRowChanged, this,
            [this](int row) { removeButton_->setEnabled(row >= 0 && row < runs_.Runs().size() - 1); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { RemoveRun(runList_->currentRow()); });
    removeButton_->setEnabled(false);
    SetCurve(TLearningCurve());
}

void TLearningCurvesView::SetCurve(const TLearningCurve &curve)
{
    // Has to be worked out before SetCurrent, after which the last run always has the id of this
    // curve.
    const bool newRun = runs_.Runs().isEmpty() || runs_.Runs().last().curve.RunId() != curve.RunId();
    curve_ = curve;
    runs_.SetCurrent(curve);
    // The list is rebuilt only for a new run. Otherwise at most the last row's text changes, which
    // keeps the row the user has selected while figures keep coming in.
    if (newRun)
        fillList();
    else if (QListWidgetItem *item = runList_->item(runList_->count() - 1); item && item->text() != runText(runs_.Runs().last(), true))
        item->setText(runText(runs_.Runs().last(), true));
    showRuns();
    figures_->setText(FiguresText());
    // The newest pass in sight.
    figures_->adjustSize();
    // Read after adjustSize, since the range of the bar follows the height of the label with its
    // new text.
    figuresArea_->verticalScrollBar()->setValue(figuresArea_->verticalScrollBar()->maximum());
    exportButton_->setEnabled(!curve.IsEmpty());
}

// Serves both a tick in the list and a direct call. An index outside the list changes nothing: the
// history ignores it and item() gives null.
void TLearningCurvesView::SetRunShown(int index, bool shown)
{
    runs_.SetShown(index, shown);
    if (QListWidgetItem *item = runList_->item(index)) {
        // Without the block, setting the box would send itemChanged back into the handler that
        // calls this method.
        const QSignalBlocker quiet(runList_);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    showRuns();
}

void TLearningCurvesView::RemoveRun(int index)
{
    // The last run never goes this way, so curve_ and the figures below the chart stay valid and
    // only the list and the lines are redone.
    if (runs_.Remove(index)) {
        fillList();
        showRuns();
    }
}

// The lines now in use: the current run's three first, when it is shown, then three for each
// earlier run shown, in the order error, taught, test.
QList<QLineSeries *> TLearningCurvesView::RunSeries() const
{
    QList<QLineSeries *> series;
    if (runs_.Runs().last().shown)
        series << errorSeries_ << taughtSeries_ << testSeries_;
    return series + earlierSeries_;
}

void TLearningCurvesView::fillList()
{
    const QSignalBlocker quiet(runList_);
    runList_->clear();
    const QList<TKeptRun> &runs = runs_.Runs();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const TKeptRun &run = runs[i];
        const bool current = i == runs.size() - 1;
        auto *item = new QListWidgetItem(runText(run, current), runList_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(run.shown ? Qt::Checked : Qt::Unchecked);
        QPixmap swatch(12, 12);
        swatch.fill(runColour(run.number));
        item->setIcon(QIcon(swatch));
        // The whole guess under the mouse, as typed even where it looks like markup.
        const QString title = current ? QObject::tr("Текущий прогон") : runTitle(run, false);
        const QString guess = GuessCaption(run.curve.Guess());
        item->setToolTip(Qt::convertFromPlainText(guess.isEmpty() ? title : title + u'\n' + guess));
    }
    removeButton_->setEnabled(false);
}

void TLearningCurvesView::showRuns()
{
    QChart *chart = chartView_->chart();
    for (QLineSeries *series : std::as_const(earlierSeries_)) {
        chart->removeSeries(series);
        delete series;
    }
    earlierSeries_.clear();
    const QList<TKeptRun> &runs = runs_.Runs();
    CurveLines seen;
    auto see = [&seen](const CurveLines &lines) {
        seen.top = std::max(seen.top, lines.top);
        seen.last = std::max(seen.last, lines.last);
        seen.low = std::min(seen.low, lines.low);
        seen.high = std::max(seen.high, lines.high);
    };
    for (qsizetype i = 0; i + 1 < runs.size(); ++i) {
        if (!runs[i].shown)
            continue;
        const CurveLines lines = linesOf(runs[i].curve);
        see(lines);
        const QList<QPointF> *points[] = {&lines.error, &lines.taught, &lines.test};
        for (int line = 0; line < 3; ++line) {
            auto *series = new QLineSeries;
            series->replace(*points[line]);
            series->setPen(QPen(runColour(runs[i].number), 1.5, LineStyles[line]));
            series->setName(QObject::tr("прогон %1").arg(runs[i].number));
            chart->addSeries(series);
            series->attachAxis(passAxis_);
            series->attachAxis(line == 0 ? errorAxis_ : shareAxis_);
            earlierSeries_.append(series);
        }
    }
    // The current run in the colour it keeps once it is an earlier one.
    const CurveLines current = linesOf(curve_);
    const bool shown = runs.last().shown;
    QLineSeries *const own[] = {errorSeries_, taughtSeries_, testSeries_};
    const QList<QPointF> *points[] = {&current.error, &current.taught, &current.test};
    for (int line = 0; line < 3; ++line) {
        own[line]->replace(shown ? *points[line] : QList<QPointF>());
        own[line]->setPen(QPen(runColour(runs.last().number), 2.5, LineStyles[line]));
    }
    if (shown)
        see(current);
    // Tenths while the run is in its first pass, whole passes after it.
    const double end = std::max(1.0, std::ceil(seen.last));
    passAxis_->setRange(0.0, end);
    passAxis_->setTickInterval(end <= 1.0 ? 0.1 : std::ceil(end / 10.0));
    passAxis_->setLabelFormat(end <= 1.0 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    fitShareAxis(seen.low, seen.high, seen.top);
    showFirstPass(shown);
}

void TLearningCurvesView::fitShareAxis(double low, double high, double top)
{
    if (fullScale_->isChecked() || low > high) {
        errorAxis_->setRange(0.0, std::max(1.0, top));
        shareAxis_->setRange(0.0, 100.0);
        shareAxis_->setTickInterval(20.0);
        shareAxis_->setLabelFormat(QStringLiteral("%.0f"));
        return;
    }
    // Fitted to the lines shown, so that runs that differ by a few percent
    // stand apart: shares in whole fives (tenths when they span less), the
    // error from 0 to a round figure above its greatest.
    errorAxis_->setRange(0.0, roundUp(top));
    const double step = high - low < 2.0 ? 0.5 : 5.0;
    double from = std::max(0.0, std::floor(low / step) * step);
    double to = std::min(100.0, std::ceil(high / step) * step);
    if (to - from < step) {
        to = std::min(100.0, from + step);
        from = std::max(0.0, to - step);
    }
    shareAxis_->setRange(from, to);
    // Ticks at round figures, so that each label is its tick's value.
    const double span = to - from;
    const double interval = span <= 2.0 ? 0.5 : span <= 10.0 ? 2.0 : span <= 30.0 ? 5.0 : span <= 60.0 ? 10.0 : 20.0;
    shareAxis_->setTickInterval(interval);
    shareAxis_->setLabelFormat(interval < 1.0 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
}

void TLearningCurvesView::showFirstPass(bool shown)
{
    // A share of the first few samples can be 100 % for a network that has
    // learnt nothing: each tenth's point is hollow and, while the chart
    // spans the first pass alone, says how many samples it is of.
    QList<QPointF> points;
    QStringList counts;
    if (shown)
        for (const TCurvePoint &point : curve_.InPassPoints())
            if (const std::optional<double> accuracy = point.figures.AccuracyFigure()) {
                points.append(QPointF(point.at, 100.0 * *accuracy));
                counts << QCoreApplication::translate("TLearningCurvesView", "из %1").arg(point.figures.known);
            }
    firstPassPoints_->replace(points);
    firstPassPoints_->setPen(QPen(runColour(runs_.Runs().last().number), 2.0));
    while (firstPassLabels_.size() > counts.size())
        delete firstPassLabels_.takeLast();
    QFont font = chartView_->font();
    font.setPixelSize(10);
    while (firstPassLabels_.size() < counts.size()) {
        auto *label = new QGraphicsSimpleTextItem(chartView_->chart());
        label->setFont(font);
        label->setZValue(10.0);
        firstPassLabels_.append(label);
    }
    const bool labelled = passAxis_->max() <= 1.0;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        firstPassLabels_[i]->setText(counts[i]);
        firstPassLabels_[i]->setBrush(runColour(runs_.Runs().last().number).darker(130));
        firstPassLabels_[i]->setVisible(labelled);
    }
    placeFirstPassLabels();
}

void TLearningCurvesView::placeFirstPassLabels()
{
    // Above and below their points by turns, so that neighbours' counts do
    // not run into each other on a narrow plot.
    const QList<QPointF> points = firstPassPoints_->points();
    QChart *chart = chartView_->chart();
    for (qsizetype i = 0; i < firstPassLabels_.size() && i < points.size(); ++i) {
        QGraphicsSimpleTextItem *label = firstPassLabels_[i];
        const QPointF at = chart->mapToPosition(points[i], firstPassPoints_);
        const QRectF box = label->boundingRect();
        const double y = i % 2 == 0 ? at.y() - box.height() - 6.0 : at.y() + 6.0;
        label->setPos(at.x() - box.width() / 2.0, y);
    }
}

QStringList TLearningCurvesView::FirstPassLabels() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem *label : firstPassLabels_)
        if (label->isVisible())
            texts << label->text();
    return texts;
}

QString TLearningCurvesView::FiguresHeader()
{
    // The last line heads the columns of FiguresLine: 6, 6, 9, 6 and 8 wide.
    return QCoreApplication::translate("TLearningCurvesView",
                                       "ошибка: среднее (U − A)²\nв проходе: верно до обучения образцу\n"
                                       "  из образцов, пройденных к точке (из);\n  0,1…0,9 — части первого прохода,\n"
                                       "  0 — до начала обучения\n"
                                       "прежние прогоны: сплошная — ошибка,\n  штрихи — в проходе, точки — проверка\n\n"
                                       "проход  ошибка  в проходе      из  проверка\n");
}

QString TLearningCurvesView::FiguresLine(const TCurvePoint &point)
{
    const TPassFigures &figures = point.figures;
    // Each figure ends under the end of its heading.
    const bool whole = point.at == std::floor(point.at);
    return QStringLiteral("%1  %2  %3  %4  %5\n")
        .arg(whole ? QString::number(qint64(point.at)) : DecimalText(point.at, 1), 6)
        .arg(figures.ErrorFigure() ? DecimalText(*figures.ErrorFigure(), 4) : QStringLiteral("—"), 6)
        .arg(figures.AccuracyFigure() ? PercentText(*figures.AccuracyFigure()) : QStringLiteral("—"), 9)
        .arg(figures.known, 6)
        .arg(figures.testAccuracy ? PercentText(*figures.testAccuracy) : QStringLiteral("—"), 8);
}

QString TLearningCurvesView::FiguresText() const
{
    if (curve_.IsEmpty())
        return QCoreApplication::translate("TLearningCurvesView", "Кривые появятся во время обучения.");
    QString text = FiguresHeader();
    for (const TCurvePoint &point : curve_.Points())
        text += FiguresLine(point);
    if (!curve_.Note().isEmpty())
        text += u'\n' + curve_.Note();
    return text;
}

void TLearningCurvesView::ExportClick()
{
    const QString fileName = AskExportFile ? AskExportFile() : QString();
    if (fileName.isEmpty())
        return;
    const QStringList written = Export(fileName);
    KeepExportFolder(fileName);
    TellWritten(this, written);
}

QImage TLearningCurvesView::ExportPicture() const
{
    // The chart drawn afresh at the picture's width, its words as large as
    // on the screen, then a line for each run shown: its colour and name.
    constexpr int Width = 1280, ChartHeight = 720, Margin = 16, RowHeight = 24;
    const QList<TKeptRun> &runs = runs_.Runs();
    QList<const TKeptRun *> shown;
    for (const TKeptRun &run : runs)
        if (run.shown)
            shown << &run;
    const int legendRows = int(legendText().count(u'\n')) + 1;
    QImage picture(Width, ChartHeight + Margin + RowHeight * (int(shown.size()) + legendRows) + Margin, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    {
        // A copy of the chart at the picture's size: the lines, pens and
        // axes as shown, drawn by a view of its own.
        QChart *chart = chartView_->chart();
        auto *copy = new QChart;
        copy->setTitle(chart->title());
        copy->setLocale(chart->locale());
        copy->setLocalizeNumbers(true);
        copy->legend()->hide();
        QHash<QAbstractAxis *, QValueAxis *> axes;
        for (QAbstractAxis *axis : chart->axes()) {
            auto *from = static_cast<QValueAxis *>(axis);
            auto *to = new QValueAxis;
            to->setRange(from->min(), from->max());
            to->setTitleText(from->titleText());
            to->setLabelFormat(from->labelFormat());
            to->setTickType(from->tickType());
            to->setTickAnchor(from->tickAnchor());
            to->setTickInterval(from->tickInterval());
            copy->addAxis(to, from->alignment());
            axes.insert(axis, to);
        }
        for (QAbstractSeries *series : chart->series()) {
            auto *from = static_cast<QXYSeries *>(series);
            QXYSeries *to = nullptr;
            if (auto *points = qobject_cast<QScatterSeries *>(series)) {
                auto *scatter = new QScatterSeries;
                scatter->setMarkerShape(points->markerShape());
                scatter->setMarkerSize(points->markerSize());
                to = scatter;
            } else {
                to = new QLineSeries;
            }
            to->replace(from->points());
            to->setPen(from->pen());
            to->setBrush(from->brush());
            to->setPointsVisible(from->pointsVisible());
            copy->addSeries(to);
            for (QAbstractAxis *axis : from->attachedAxes())
                to->attachAxis(axes.value(axis));
        }
        QChartView view(copy);
        view.setRenderHint(QPainter::Antialiasing);
        view.resize(Width, ChartHeight);
        painter.drawPixmap(0, 0, view.grab());
    }

    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int y = ChartHeight + Margin;
    painter.drawText(QRect(Margin, y, Width - 2 * Margin, RowHeight * legendRows), Qt::AlignLeft | Qt::AlignVCenter, legendText());
    y += RowHeight * (legendRows - 1);
    for (const TKeptRun *run : std::as_const(shown)) {
        y += RowHeight;
        painter.fillRect(QRect(Margin, y + 6, 28, RowHeight - 12), runColour(run->number));
        painter.drawText(QRect(Margin + 40, y, Width - 2 * Margin - 40, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         runText(*run, run == &runs.last(), true));
    }
    return picture;
}

QStringList TLearningCurvesView::Export(const QString &fileName) const
{
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) || base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    const QByteArray png = PngBytes(ExportPicture());
    const QStringList files{base + QStringLiteral(".csv"), base + QStringLiteral("-runs.csv"), base + QStringLiteral(".png")};
    WriteWholeFile(files[0], curve_.Csv().toUtf8());
    WriteWholeFile(files[1], runs_.Csv().toUtf8());
    WriteWholeFile(files[2], png);
    return files;
}
