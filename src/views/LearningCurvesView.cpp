#include "views/LearningCurvesView.h"

#include "lessons/ExportFile.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"

#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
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
#include <QScrollArea>
#include <QScrollBar>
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

QColor runColour(int number)
{
    return RunColours[(number - 1) % std::size(RunColours)];
}

// Where a curve's points lie on the chart, each of its three lines.
struct CurveLines {
    QList<QPointF> error, taught, test;
    double top = 0.0, last = 0.0;
};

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
            lines.taught.append(QPointF(point.at, *accuracy));
        if (figures.testAccuracy)
            lines.test.append(QPointF(point.at, *figures.testAccuracy));
        lines.last = std::max(lines.last, point.at);
    }
    return lines;
}

// A run as the list beside the chart names it.
QString runText(const TKeptRun &run, bool current)
{
    const QString name = !run.curve.Name().isEmpty() ? run.curve.Name()
                         : current                   ? QObject::tr("текущий прогон")
                                                     : QObject::tr("прогон без имени");
    return QStringLiteral("%1. %2").arg(run.number).arg(name);
}

} // namespace

TLearningCurvesView::TLearningCurvesView(QWidget *parent)
    : QWidget(parent),
      chartView_(new QChartView(this)),
      errorSeries_(new QLineSeries),
      taughtSeries_(new QLineSeries),
      testSeries_(new QLineSeries),
      passAxis_(new QValueAxis),
      errorAxis_(new QValueAxis),
      runList_(new QListWidget(this)),
      removeButton_(new QPushButton(QObject::tr("Убрать"), this)),
      figures_(new QLabel),
      figuresArea_(new QScrollArea(this)),
      exportButton_(new QPushButton(QCoreApplication::translate("TLearningCurvesView", "Экспорт…"), this))
{
    errorSeries_->setName(QCoreApplication::translate("TLearningCurvesView", "ошибка"));
    taughtSeries_->setName(QCoreApplication::translate("TLearningCurvesView", "верно в проходе"));
    testSeries_->setName(QCoreApplication::translate("TLearningCurvesView", "верно на проверке"));
    QChart *chart = chartView_->chart();
    chart->setTitle(QCoreApplication::translate("TLearningCurvesView", "Обучение по проходам"));
    chart->setLocale(QLocale(QLocale::Russian));
    chart->setLocalizeNumbers(true);
    for (QLineSeries *series : {errorSeries_, taughtSeries_, testSeries_})
        chart->addSeries(series);
    passAxis_->setTitleText(QCoreApplication::translate("TLearningCurvesView", "проход"));
    passAxis_->setTickType(QValueAxis::TicksDynamic);
    passAxis_->setTickAnchor(0.0);
    errorAxis_->setRange(0.0, 1.0);
    chart->addAxis(passAxis_, Qt::AlignBottom);
    chart->addAxis(errorAxis_, Qt::AlignLeft);
    for (QLineSeries *series : {errorSeries_, taughtSeries_, testSeries_}) {
        series->attachAxis(passAxis_);
        series->attachAxis(errorAxis_);
        series->setPointsVisible(true);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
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
    runList_->setWordWrap(true);
    runList_->setToolTip(QObject::tr("Прогоны этого сеанса: галочка показывает прогон на графике."));
    removeButton_->setObjectName(QStringLiteral("RemoveRunButton"));
    removeButton_->setToolTip(QObject::tr("Убрать выбранный прежний прогон"));
    auto *runsColumn = new QVBoxLayout;
    runsColumn->addWidget(new QLabel(QObject::tr("Прогоны:"), this));
    runsColumn->addWidget(runList_, 1);
    runsColumn->addWidget(removeButton_);
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(chartView_, 3);
    chartRow->addLayout(runsColumn, 1);
    // The figures under the plot: side by side they would not fit a window
    // as narrow as the room beside the main window.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(chartRow, 3);
    layout->addWidget(figuresArea_, 2);
    layout->addWidget(exportButton_, 0, Qt::AlignRight);

    AskExportFile = [this] {
        return QFileDialog::getSaveFileName(this, QCoreApplication::translate("TLearningCurvesView", "Экспорт кривых обучения"), QString(),
                                            QCoreApplication::translate("TLearningCurvesView", "Таблица CSV и рисунок PNG (*.csv)"));
    };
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
    const bool newRun = runs_.Runs().isEmpty() || runs_.Runs().last().curve.RunId() != curve.RunId();
    curve_ = curve;
    runs_.SetCurrent(curve);
    if (newRun)
        fillList();
    else if (QListWidgetItem *item = runList_->item(runList_->count() - 1); item && item->text() != runText(runs_.Runs().last(), true))
        item->setText(runText(runs_.Runs().last(), true));
    showRuns();
    figures_->setText(FiguresText());
    // The newest pass in sight.
    figures_->adjustSize();
    figuresArea_->verticalScrollBar()->setValue(figuresArea_->verticalScrollBar()->maximum());
    exportButton_->setEnabled(!curve.IsEmpty());
}

void TLearningCurvesView::SetRunShown(int index, bool shown)
{
    runs_.SetShown(index, shown);
    if (QListWidgetItem *item = runList_->item(index)) {
        const QSignalBlocker quiet(runList_);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    showRuns();
}

void TLearningCurvesView::RemoveRun(int index)
{
    if (runs_.Remove(index)) {
        fillList();
        showRuns();
    }
}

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
        swatch.fill(current ? QColor(Qt::black) : runColour(run.number));
        item->setIcon(QIcon(swatch));
        if (current)
            item->setToolTip(QObject::tr("Текущий прогон: его линии — в цветах легенды"));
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
    double top = 0.0, last = 0.0;
    for (qsizetype i = 0; i + 1 < runs.size(); ++i) {
        if (!runs[i].shown)
            continue;
        const CurveLines lines = linesOf(runs[i].curve);
        top = std::max(top, lines.top);
        last = std::max(last, lines.last);
        const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
        const QList<QPointF> *points[] = {&lines.error, &lines.taught, &lines.test};
        for (int line = 0; line < 3; ++line) {
            auto *series = new QLineSeries;
            series->replace(*points[line]);
            series->setPen(QPen(runColour(runs[i].number), 1.5, styles[line]));
            series->setName(QObject::tr("прогон %1").arg(runs[i].number));
            chart->addSeries(series);
            series->attachAxis(passAxis_);
            series->attachAxis(errorAxis_);
            // The list beside the chart names the earlier runs by their
            // colours; the legend keeps to the current run's three lines.
            for (QLegendMarker *marker : chart->legend()->markers(series))
                marker->setVisible(false);
            earlierSeries_.append(series);
        }
    }
    const CurveLines current = linesOf(curve_);
    const bool shown = runs.last().shown;
    errorSeries_->replace(shown ? current.error : QList<QPointF>());
    taughtSeries_->replace(shown ? current.taught : QList<QPointF>());
    testSeries_->replace(shown ? current.test : QList<QPointF>());
    if (shown) {
        top = std::max(top, current.top);
        last = std::max(last, current.last);
    }
    // Tenths while the run is in its first pass, whole passes after it.
    const double end = std::max(1.0, std::ceil(last));
    passAxis_->setRange(0.0, end);
    passAxis_->setTickInterval(end <= 1.0 ? 0.1 : std::ceil(end / 10.0));
    passAxis_->setLabelFormat(end <= 1.0 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    errorAxis_->setRange(0.0, std::max(1.0, top));
}

QString TLearningCurvesView::FiguresHeader()
{
    // The last line heads the columns of FiguresLine: 6, 6, 9 and 8 wide.
    return QCoreApplication::translate("TLearningCurvesView",
                                       "ошибка: среднее (U − A)²\nверно в проходе: до обучения;\n  в проходе 0 — до начала обучения\n"
                                       "прежние прогоны: сплошная — ошибка,\n  штрихи — в проходе, точки — проверка\n\n"
                                       "проход  ошибка  в проходе  проверка\n");
}

QString TLearningCurvesView::FiguresLine(const TCurvePoint &point)
{
    const TPassFigures &figures = point.figures;
    // Each figure ends under the end of its heading.
    const bool whole = point.at == std::floor(point.at);
    return QStringLiteral("%1  %2  %3  %4\n")
        .arg(whole ? QString::number(qint64(point.at)) : DecimalText(point.at, 1), 6)
        .arg(figures.ErrorFigure() ? DecimalText(*figures.ErrorFigure(), 4) : QStringLiteral("—"), 6)
        .arg(figures.AccuracyFigure() ? PercentText(*figures.AccuracyFigure()) : QStringLiteral("—"), 9)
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
    if (!fileName.isEmpty())
        Export(fileName);
}

void TLearningCurvesView::Export(const QString &fileName) const
{
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) || base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    const QByteArray png = PngBytes(chartView_->grab().toImage());
    WriteWholeFile(base + QStringLiteral(".csv"), curve_.Csv().toUtf8());
    WriteWholeFile(base + QStringLiteral("-runs.csv"), runs_.Csv().toUtf8());
    WriteWholeFile(base + QStringLiteral(".png"), png);
}
