#include "views/NetworkView.h"

#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "platform/Exception.h"
#include "platform/widgets/ErrorBox.h"

#include <QBuffer>
#include <QChartView>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int Columns = 6;
constexpr int WholeSide = 64;  // two screen pixels per glyph pixel
constexpr int PixelSide = 192; // six
constexpr int TitleHeight = 16;
constexpr int Gap = 10;
constexpr int LegendHeight = 44;
const QColor OutlineColour(255, 170, 0);

QString number(double value)
{
    // Three significant digits, so that small outputs still differ.
    return std::isnan(value) ? QStringLiteral("—") : QString::number(value, 'g', 3);
}

QString letter(int letterClass)
{
    return LetterText(letterClass);
}

// Where map i of kind lies in the widget, its title above it.
QRect mapRect(TNetKind kind, int i)
{
    if (kind == TNetKind::Whole)
        return QRect(Gap + (i % Columns) * (WholeSide + Gap), TitleHeight + (i / Columns) * (WholeSide + TitleHeight + Gap),
                     WholeSide, WholeSide);
    return QRect(Gap + i * (PixelSide + 2 * Gap), TitleHeight, PixelSide, PixelSide);
}

} // namespace

TMapsWidget::TMapsWidget(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QSize TMapsWidget::sizeHint() const
{
    const QRect last = mapRect(TNetKind::Whole, 35);
    return QSize(last.right() + Gap, last.bottom() + Gap + LegendHeight);
}

void TMapsWidget::SetMaps(TNetworkMaps maps, TNetKind kind)
{
    maps_ = std::move(maps);
    kind_ = kind;
    images_.clear();
    for (const TValueMap &map : maps_.maps)
        images_.push_back(map.Image());
    update();
}

void TMapsWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (maps_.maps.empty()) {
        painter.drawText(rect().adjusted(Gap, Gap, -Gap, -Gap), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Сети нет: создайте её кнопкой «Создать сеть» или загрузите из файла."));
        return;
    }
    QRect bottom;
    for (std::size_t i = 0; i < maps_.maps.size(); ++i) {
        const TValueMap &map = maps_.maps[i];
        const QRect box = mapRect(kind_, int(i));
        painter.drawText(QRect(box.left() - Gap / 2, box.top() - TitleHeight, box.width() + Gap, TitleHeight),
                         Qt::AlignHCenter | Qt::AlignBottom, map.title);
        painter.drawImage(box, images_[i]);
        painter.setPen(map.outlined ? QPen(OutlineColour, 3) : QPen(Qt::gray, 1));
        painter.drawRect(box.adjusted(-1, -1, 0, 0));
        painter.setPen(palette().color(QPalette::Text));
        bottom = bottom.united(box);
    }
    if (kind_ == TNetKind::Pixel && maps_.winnerNeuron > 0 && maps_.maps.size() > 1) {
        const QRect box = mapRect(kind_, 1);
        const int cell = PixelSide / TValueMap::Side;
        const int n = maps_.winnerNeuron - 1;
        painter.setPen(QPen(OutlineColour, 2));
        painter.drawRect(box.left() + (n % TValueMap::Side) * cell - 1, box.top() + (n / TValueMap::Side) * cell - 1,
                         cell + 1, cell + 1);
    }
    paintLegend(painter, QRect(Gap, bottom.bottom() + Gap, 2 * PixelSide, LegendHeight - Gap));
}

void TMapsWidget::paintLegend(QPainter &painter, const QRect &box) const
{
    const int barHeight = 12;
    const QRect bar(box.left() + 40, box.top(), box.width() - 80, barHeight);
    for (int x = 0; x < bar.width(); ++x) {
        const double value = maps_.scale * (2.0 * x / (bar.width() - 1) - 1.0);
        painter.setPen(QColor(DivergingColour(value, maps_.scale)));
        painter.drawLine(bar.left() + x, bar.top(), bar.left() + x, bar.bottom());
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    const QString name = kind_ == TNetKind::Whole ? QStringLiteral("вес") : QStringLiteral("сумма весов");
    const int textTop = bar.bottom() + 2;
    painter.drawText(QRect(bar.left() - 40, textTop, 80, 16), Qt::AlignCenter, QString::number(-maps_.scale, 'g', 3));
    painter.drawText(QRect(bar.center().x() - 60, textTop, 120, 16), Qt::AlignCenter, QStringLiteral("0 (%1)").arg(name));
    painter.drawText(QRect(bar.right() - 40, textTop, 80, 16), Qt::AlignCenter, QStringLiteral("+") + QString::number(maps_.scale, 'g', 3));
}

TLetterBars::TLetterBars(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QSize TLetterBars::sizeHint() const
{
    return QSize(230, 40 + 33 * 14);
}

void TLetterBars::SetOutputs(const std::vector<double> &letterOutputs)
{
    ranked_ = RankedOutputs(letterOutputs);
    update();
}

QString TLetterBars::TopFive() const
{
    QStringList named;
    for (std::size_t i = 0; i < ranked_.size() && i < 5; ++i)
        named << letter(ranked_[i].first) + u' ' + number(ranked_[i].second);
    return named.join(QStringLiteral(", "));
}

void TLetterBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int rowHeight = 14;
    painter.drawText(QRect(4, 0, width() - 8, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Выходы нейронов букв"));
    if (ranked_.empty()) {
        painter.drawText(QRect(4, 20, width() - 8, 18), Qt::AlignLeft, QStringLiteral("нет ответа"));
        return;
    }
    QFont bold = painter.font();
    bold.setBold(true);
    const QFont normal = painter.font();
    // Room for the longest value there is, in bold: an output can be as
    // small as a few times 10^-300.
    const int valueWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("8.88e-308")) + 4;
    const int barLeft = 28, barWidth = std::max(8, width() - barLeft - valueWidth - 8);
    for (std::size_t i = 0; i < ranked_.size(); ++i) {
        const auto [letterClass, value] = ranked_[i];
        const int top = 22 + int(i) * rowHeight;
        painter.setFont(i < 5 ? bold : normal);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(4, top, barLeft - 6, rowHeight), Qt::AlignRight | Qt::AlignVCenter, letter(letterClass));
        const double share = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
        painter.fillRect(barLeft, top + 2, std::max(1, int(std::lround(share * barWidth))), rowHeight - 4,
                         i == 0 ? OutlineColour : i < 5 ? QColor(90, 140, 200) : QColor(180, 180, 180));
        painter.drawText(QRect(barLeft + barWidth + 4, top, valueWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         number(value));
    }
}

TLearningCurvesView::TLearningCurvesView(QWidget *parent)
    : QWidget(parent),
      chartView_(new QChartView(this)),
      errorSeries_(new QLineSeries),
      taughtSeries_(new QLineSeries),
      testSeries_(new QLineSeries),
      passAxis_(new QValueAxis),
      errorAxis_(new QValueAxis),
      figures_(new QLabel),
      figuresArea_(new QScrollArea(this)),
      exportButton_(new QPushButton(QStringLiteral("Экспорт…"), this))
{
    errorSeries_->setName(QStringLiteral("ошибка"));
    taughtSeries_->setName(QStringLiteral("верно в проходе"));
    testSeries_->setName(QStringLiteral("верно на проверке"));
    QChart *chart = chartView_->chart();
    chart->setTitle(QStringLiteral("Обучение по проходам"));
    for (QLineSeries *series : {errorSeries_, taughtSeries_, testSeries_})
        chart->addSeries(series);
    passAxis_->setTitleText(QStringLiteral("проход"));
    passAxis_->setLabelFormat(QStringLiteral("%d"));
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
    chartView_->setMinimumSize(420, 240);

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
    for (const QString &line : {FiguresHeader(), FiguresLine(TPassFigures{99999, 1, 1, 9.9999, 1, 1.0}),
                                QStringLiteral("Кривые появятся во время обучения.")})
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
    auto *side = new QVBoxLayout;
    side->addWidget(figuresArea_, 1);
    side->addWidget(exportButton_);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chartView_, 1);
    layout->addLayout(side);

    AskExportFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт кривых обучения"), QString(),
                                            QStringLiteral("Таблица CSV и рисунок PNG (*.csv)"));
    };
    connect(exportButton_, &QPushButton::clicked, this, [this] { Guard([this] { ExportClick(); }); });
    SetCurve(TLearningCurve());
}

void TLearningCurvesView::SetCurve(const TLearningCurve &curve)
{
    curve_ = curve;
    QList<QPointF> error, taught, test;
    double top = 0.0;
    for (const TPassFigures &figures : curve.Passes()) {
        error.append(QPointF(figures.pass, figures.meanSquaredError));
        taught.append(QPointF(figures.pass, figures.Accuracy()));
        if (figures.testAccuracy)
            test.append(QPointF(figures.pass, *figures.testAccuracy));
        top = std::max(top, figures.meanSquaredError);
    }
    errorSeries_->replace(error);
    taughtSeries_->replace(taught);
    testSeries_->replace(test);
    const int passes = curve.IsEmpty() ? 1 : curve.Passes().last().pass;
    passAxis_->setRange(1, std::max(2, passes));
    passAxis_->setTickCount(std::min(std::max(2, passes), 11));
    errorAxis_->setRange(0.0, std::max(1.0, top));
    figures_->setText(FiguresText());
    // The newest pass in sight.
    figures_->adjustSize();
    figuresArea_->verticalScrollBar()->setValue(figuresArea_->verticalScrollBar()->maximum());
    exportButton_->setEnabled(!curve.IsEmpty());
}

QString TLearningCurvesView::FiguresHeader()
{
    return QStringLiteral("ошибка: среднее (U − A)²\nверно в проходе: до обучения\n\nпроход  ошибка  в проходе  проверка\n");
}

QString TLearningCurvesView::FiguresLine(const TPassFigures &figures)
{
    // Each figure ends under the end of its heading.
    return QStringLiteral("%1  %2  %3  %4\n")
        .arg(figures.pass, 6)
        .arg(figures.meanSquaredError, 6, 'f', 4)
        .arg(QString::number(100.0 * figures.Accuracy(), 'f', 1) + u'%', 9)
        .arg(figures.testAccuracy ? QString::number(100.0 * *figures.testAccuracy, 'f', 1) + u'%' : QStringLiteral("—"), 8);
}

QString TLearningCurvesView::FiguresText() const
{
    if (curve_.IsEmpty())
        return QStringLiteral("Кривые появятся во время обучения.");
    QString text = FiguresHeader();
    for (const TPassFigures &figures : curve_.Passes())
        text += FiguresLine(figures);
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

namespace {

void writeWhole(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Не удалось записать файл %1: %2").arg(fileName, file.errorString()).toStdString());
}

} // namespace

void TLearningCurvesView::Export(const QString &fileName) const
{
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) || base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    chartView_->grab().toImage().save(&buffer, "PNG");
    writeWhole(base + QStringLiteral(".csv"), curve_.Csv().toUtf8());
    writeWhole(base + QStringLiteral(".png"), png);
}

TNetworkView::TNetworkView(QWidget *parent)
    : QWidget(parent, Qt::Window),
      maps_(new TMapsWidget(this)),
      bars_(new TLetterBars(this)),
      curves_(new TLearningCurvesView(this)),
      heading_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Что видит сеть"));
    setObjectName(QStringLiteral("NetworkView"));
    heading_->setObjectName(QStringLiteral("NetworkViewHeading"));
    heading_->setWordWrap(true);
    maps_->setMinimumSize(maps_->sizeHint());
    auto *top = new QHBoxLayout;
    top->addWidget(maps_, 1);
    top->addWidget(bars_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addLayout(top, 3);
    layout->addWidget(curves_, 2);
    SetState(TNetworkState());
}

void TNetworkView::SetState(const TNetworkState &state)
{
    maps_->SetMaps(NetworkMaps(state), state.kind);
    bars_->SetOutputs(state.letterOutputs);
    // Set only when it changes: a new text lays the whole window out again.
    const QString heading = !state.exists ? QStringLiteral("Сети нет.")
                            : state.kind == TNetKind::Whole
                                ? QStringLiteral("Нейроны букв видят весь рисунок: веса каждой буквы (красное — за, синее — против).")
                                : QStringLiteral("Нейрон видит свою точку: точка n — нейрон n; ответ — нейрон с наибольшим выходом.");
    if (heading_->text() != heading)
        heading_->setText(heading);
}

void TNetworkView::RepaintState()
{
    maps_->repaint();
    bars_->repaint();
}
