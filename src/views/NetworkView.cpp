/*
 * Draws what a network holds and answers: maps of weights, bars of the letters' outputs, and the
 * window that shows them on tabbed pages. SetState is the way in: it hands one state to the maps
 * and the bars, which prepare their images, ranking and accessible text then, so that painting
 * only reads them. For a deep network it shows the layer maps in place of the weight maps, and
 * their content comes separately through SetDeepMaps. Other code adds pages, tools and panels of
 * its own and reaches a page by the index AddPage returned.
 */
#include "views/NetworkView.h"

#include "app/Settings.h"
#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"
#include "views/DeepViews.h"

#include <QBuffer>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QValueAxis>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Columns = 6;
constexpr int WholeSide = 64;  // two screen pixels per glyph pixel
constexpr int PixelSide = 192; // six
constexpr int TitleHeight = 16;
constexpr int Gap = 10;
// The room below the maps. paintLegend gets this less Gap, 34 pixels, of which its bar and the
// text under it take 29.
constexpr int LegendHeight = 44;
const QColor OutlineColour(255, 170, 0);

// A scale's end in the legend, with three significant digits.
QString scaleText(double value)
{
    return NumberLocale().toString(value, 'g', 3);
}

QString letter(int letterClass)
{
    return LetterText(letterClass);
}

// Where map i of kind lies in the widget, its title above it.
QRect mapRect(TNetKind kind, int i)
{
    // Whole-glyph maps fill rows of six. Map 7 is in column 1 of row 1: left 10 + 74 = 84, top 16
    // + 90 = 106.
    if (kind == TNetKind::Whole)
        return QRect(Gap + (i % Columns) * (WholeSide + Gap), TitleHeight + (i / Columns) * (WholeSide + TitleHeight + Gap),
                     WholeSide, WholeSide);
    // The larger maps stand in one row, 212 pixels apart: the first at 10, the second at 222.
    return QRect(Gap + i * (PixelSide + 2 * Gap), TitleHeight, PixelSide, PixelSide);
}

} // namespace

TMapsWidget::TMapsWidget(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setAccessibleName(QCoreApplication::translate("TNetworkView", "Карты весов"));
}

QSize TMapsWidget::sizeHint() const
{
    // Measured for six full rows of six whole-glyph maps: map 35 ends at 443 across and 529 down,
    // so the hint is 453 × 583. The constructor of TNetworkView makes this the least size too.
    const QRect last = mapRect(TNetKind::Whole, 35);
    return QSize(last.right() + Gap, last.bottom() + Gap + LegendHeight);
}

// Ends in SetLetterScale, which puts the scale already chosen on the new maps and builds their
// images; without it paintEvent would draw the images of the maps before.
void TMapsWidget::SetMaps(TNetworkMaps maps, TNetKind kind)
{
    maps_ = std::move(maps);
    kind_ = kind;
    SetLetterScale(letterScale_);
}

// Rescales the maps and rebuilds everything drawn or read out from them. The free function of the
// same name needs its :: here, since the member hides it.
void TMapsWidget::SetLetterScale(TMapScale letterScale)
{
    letterScale_ = letterScale;
    ::SetLetterScale(maps_, letterScale);
    images_.clear();
    // What the maps show in words, for a screen reader: each map's least
    // and greatest value.
    QStringList described;
    for (const TValueMap &map : maps_.maps) {
        // Added before the test for an empty map, so that images_ keeps one entry for each map;
        // paintEvent takes both by the same index.
        images_.push_back(map.Image());
        if (map.values.empty())
            continue;
        const auto [least, greatest] = std::minmax_element(map.values.begin(), map.values.end());
        described << QCoreApplication::translate("TNetworkView", "%1: от %2 до %3")
                         .arg(map.title, DecimalText(*least, 2), DecimalText(*greatest, 2));
    }
    setAccessibleDescription(described.join(QStringLiteral("; ")));
    update();
}

// Relies on SetMaps having left one image for each map. The maps come first, and the legend goes
// below the lowest of them.
void TMapsWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (maps_.maps.empty()) {
        painter.drawText(rect().adjusted(Gap, Gap, -Gap, -Gap), Qt::AlignCenter | Qt::TextWordWrap,
                         QCoreApplication::translate("TNetworkView", "Сети нет: создайте её кнопкой «Создать сеть» или загрузите из файла."));
        return;
    }
    QRect bottom;
    for (std::size_t i = 0; i < maps_.maps.size(); ++i) {
        const TValueMap &map = maps_.maps[i];
        const QRect box = mapRect(kind_, int(i));
        // The title may be half a Gap wider than its map on either side, so neighbouring titles
        // meet but don't overlap.
        painter.drawText(QRect(box.left() - Gap / 2, box.top() - TitleHeight, box.width() + Gap, TitleHeight),
                         Qt::AlignHCenter | Qt::AlignBottom, map.title);
        painter.drawImage(box, images_[i]);
        painter.setPen(map.outlined ? QPen(OutlineColour, 3) : QPen(Qt::gray, 1));
        // drawRect with a thin pen reaches one pixel past the rectangle's width and height, so
        // this frame runs just outside the image on all four sides.
        painter.drawRect(box.adjusted(-1, -1, 0, 0));
        // Back to the text colour, or the next title would be drawn in the frame's.
        painter.setPen(palette().color(QPalette::Text));
        bottom = bottom.united(box);
    }
    // Marks the winner's point on the second map, where each neuron is a cell of 192 / 32 = 6
    // pixels. Neuron 34 has n = 33, so it is in column 1 of row 1, and its outline starts 5 pixels
    // right of and below the map's corner, one pixel outside the cell.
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
    // Set in by 40 pixels at each end, half the width of the end labels, which are centred on the
    // bar's ends and so stay about within box.
    const QRect bar(box.left() + 40, box.top(), box.width() - 80, barHeight);
    for (int x = 0; x < bar.width(); ++x) {
        // Runs evenly from -scale at the left pixel to +scale at the right one. In a bar of 304
        // pixels, x = 0 gives -scale and x = 303 gives +scale, with 0 between pixels 151 and 152.
        const double value = maps_.scale * (2.0 * x / (bar.width() - 1) - 1.0);
        painter.setPen(QColor(DivergingColour(value, maps_.scale)));
        painter.drawLine(bar.left() + x, bar.top(), bar.left() + x, bar.bottom());
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    const bool perLetter = maps_.letterScale == TMapScale::PerLetter;
    const QString name = kind_ == TNetKind::Pixel ? QCoreApplication::translate("TNetworkView", "сумма весов")
                         : perLetter             ? QCoreApplication::translate("TNetworkView", "вес; своя шкала")
                                                 : QCoreApplication::translate("TNetworkView", "вес; общая шкала");
    // Under its own scale each letter's map reaches its own greatest weight.
    const QString low = perLetter ? QCoreApplication::translate("TNetworkView", "−макс.") : scaleText(-maps_.scale);
    const QString high = perLetter ? QCoreApplication::translate("TNetworkView", "+макс.") : QStringLiteral("+") + scaleText(maps_.scale);
    const int textTop = bar.bottom() + 2;
    painter.drawText(QRect(bar.left() - 40, textTop, 80, 16), Qt::AlignCenter, low);
    painter.drawText(QRect(bar.center().x() - 80, textTop, 160, 16), Qt::AlignCenter, QStringLiteral("0 (%1)").arg(name));
    painter.drawText(QRect(bar.right() - 40, textTop, 80, 16), Qt::AlignCenter, high);
}

TLetterBars::TLetterBars(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setAccessibleName(QCoreApplication::translate("TNetworkView", "Выходы нейронов букв"));
}

namespace {

constexpr int RowHeight = 16;
// The most lines TopThree gives: three letters and the lead over the second.
constexpr int TopLines = 4;
constexpr int TopLineHeight = 20;
// Where the rows of bars begin: 24 for the heading, 4 × 20 for the top lines and 8 between, 112 in
// all.
constexpr int RowsTop = 24 + TopLines * TopLineHeight + 8;

} // namespace

QSize TLetterBars::sizeHint() const
{
    return QSize(300, RowsTop + LetterCount * RowHeight + 4);
}

// Ranks the outputs once for painting and for the texts. TopFive, TopThree and sumAt all go by
// this ranking, so they agree with the bars.
void TLetterBars::SetOutputs(const std::vector<double> &letterOutputs, const std::vector<double> &letterSums, TNetKind kind)
{
    scores_ = kind == TNetKind::Deep;
    ranked_ = RankedOutputs(letterOutputs);
    // Sums are kept only when there is one for each output. Otherwise sums_ is empty, which the
    // other methods take to mean that there are none, and the bars then show the outputs.
    sums_ = letterSums.size() == letterOutputs.size() ? letterSums : std::vector<double>();
    // The bars as a table a screen reader can read: every letter, the
    // greatest first, with its output.
    QStringList rows;
    for (const auto &[letterClass, output] : ranked_)
        rows << letter(letterClass) + u' ' + OutputText(output);
    setAccessibleDescription(rows.join(QStringLiteral(", ")));
    update();
}

// i is a place in the ranking, not a letter class. If class 5 leads, sumAt(0) reads sums_[4], as
// classes count from 1 and the sums stay in class order. Without sums it gives NaN.
double TLetterBars::sumAt(std::size_t i) const
{
    return sums_.empty() ? std::nan("") : sums_[std::size_t(ranked_[i].first - 1)];
}

QString TLetterBars::TopFive() const
{
    QStringList named;
    for (std::size_t i = 0; i < ranked_.size() && i < 5; ++i)
        named << letter(ranked_[i].first) + u' ' + OutputText(ranked_[i].second);
    return named.join(QStringLiteral(", "));
}

// One line for each of the first three letters, then the lead over the second; fewer letters give
// fewer lines, and a single letter has no lead. paintEvent splits the text at its line breaks, so
// no line may hold one of its own.
QString TLetterBars::TopThree() const
{
    if (ranked_.empty())
        return QString();
    QStringList lines;
    for (std::size_t i = 0; i < ranked_.size() && i < 3; ++i) {
        // The letter and the output go in through one call of arg, which fills both places in a
        // single pass and doesn't look for markers in the text it has just put in.
        QString line = QStringLiteral("%1. %2 — %3").arg(i + 1).arg(letter(ranked_[i].first), OutputText(ranked_[i].second));
        if (!sums_.empty())
            line += (scores_ ? QCoreApplication::translate("TNetworkView", " (счёт %1)")
                             : QCoreApplication::translate("TNetworkView", " (сумма %1)"))
                        .arg(SumText(sumAt(i)));
        lines << line;
    }
    // Outputs of 0.80 and 0.55 without sums give a lead of 25.0 percentage points; sums of 5.25
    // and 3.00 give 2.25, whatever the outputs are.
    if (ranked_.size() > 1) {
        // With sums, the lead is theirs: outputs near 1 or 0 hide it.
        lines << (sums_.empty()
                      ? QCoreApplication::translate("TNetworkView", "Отрыв от второй: %1 п. п.")
                            .arg(DecimalText(100.0 * (ranked_[0].second - ranked_[1].second), 1))
                      : (scores_ ? QCoreApplication::translate("TNetworkView", "Отрыв от второй по счёту: %1")
                                 : QCoreApplication::translate("TNetworkView", "Отрыв от второй по сумме: %1"))
                            .arg(DecimalText(sumAt(0) - sumAt(1), 2)));
    }
    return lines.join(u'\n');
}

void TLetterBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawText(QRect(4, 0, width() - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     sums_.empty() ? QCoreApplication::translate("TNetworkView", "Выходы нейронов букв")
                     : scores_     ? QCoreApplication::translate("TNetworkView", "Выходы (softmax); полоса — счёт буквы до softmax")
                                   : QCoreApplication::translate("TNetworkView", "Выходы нейронов букв; полоса — сумма до сигмоиды"));
    if (ranked_.empty()) {
        painter.drawText(QRect(4, 24, width() - 8, 18), Qt::AlignLeft, QCoreApplication::translate("TNetworkView", "нет ответа"));
        return;
    }
    QFont bold = painter.font();
    bold.setBold(true);
    const QFont normal = painter.font();
    QFont large = bold;
    large.setPixelSize(15);
    painter.setFont(large);
    // TopThree's text is drawn line by line, and the bound of TopLines keeps it clear of the rows
    // of bars below.
    const QStringList top = TopThree().split(u'\n');
    for (int line = 0; line < top.size() && line < TopLines; ++line)
        painter.drawText(QRect(4, 24 + line * TopLineHeight, width() - 8, TopLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         top[line]);

    // A sample of the widest usual text sets one width for the values of all rows, so the bars end
    // at the same place. It is measured in bold because the first three rows are bold.
    const QString widest = sums_.empty() ? QStringLiteral("100,0%") : QStringLiteral("100,0%  −888,88");
    const int valueWidth = QFontMetrics(bold).horizontalAdvance(widest) + 6;
    // At least 8 pixels, so that a very narrow widget doesn't give the bars a negative width.
    const int barLeft = 28, barWidth = std::max(8, width() - barLeft - valueWidth - 8);
    double most = 0.0;
    // The greatest finite sum, either side of 0, fills half the bar. An infinite one is left out,
    // as it would shrink all the others to nothing.
    for (double sum : sums_)
        if (std::isfinite(sum))
            most = std::max(most, std::abs(sum));
    for (std::size_t i = 0; i < ranked_.size(); ++i) {
        const auto [letterClass, value] = ranked_[i];
        const int top = RowsTop + int(i) * RowHeight;
        painter.setFont(i < 3 ? bold : normal);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(4, top, barLeft - 6, RowHeight), Qt::AlignRight | Qt::AlignVCenter, letter(letterClass));
        const QColor colour = i == 0 ? OutlineColour : i < 3 ? QColor(90, 140, 200) : QColor(180, 180, 180);
        QString text = OutputText(value);
        if (sums_.empty()) {
            // A NaN output counts as 0 and others are held within 0 to 1, so a bar stays in its
            // column: 0.25 of a 200-pixel bar is 50. An output of 0 still shows one pixel.
            const double share = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
            painter.fillRect(barLeft, top + 2, std::max(1, int(std::lround(share * barWidth))), RowHeight - 4, colour);
        } else {
            // Centred on 0: right for a sum for the letter, left against it.
            const double sum = sumAt(i);
            const int centre = barLeft + barWidth / 2;
            // The length is in proportion to the greatest sum. With most = 12 and a bar of 200
            // pixels, a sum of -6 gives 6 / 12 × 100 = 50 pixels, drawn to the left of the centre.
            // A sum that isn't finite gets no length and shows as the one-pixel mark below.
            const int length = most > 0.0 && std::isfinite(sum) ? int(std::lround(std::abs(sum) / most * (barWidth / 2))) : 0;
            painter.fillRect(sum >= 0.0 ? centre : centre - length, top + 2, std::max(1, length), RowHeight - 4, colour);
            painter.setPen(QColor(120, 120, 120));
            painter.drawLine(centre, top, centre, top + RowHeight);
            // The value after the bar takes this pen, not the grey of the centre line.
            painter.setPen(palette().color(QPalette::Text));
            text += QStringLiteral("  ") + SumText(sum);
        }
        painter.drawText(QRect(barLeft + barWidth + 4, top, valueWidth, RowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

// Builds the pages around widgets made without a parent, which the layouts and scroll areas then
// take over. It ends with the state of no network, so the window has its heading and empty pages
// before the first SetState from outside.
TNetworkView::TNetworkView(QWidget *parent)
    : QWidget(parent, Qt::Window),
      maps_(new TMapsWidget),
      deepMaps_(new TDeepMapsWidget),
      letterScales_(new QCheckBox(QCoreApplication::translate("TNetworkView", "Своя шкала у каждой буквы"))),
      bars_(new TLetterBars),
      curves_(new TLearningCurvesView),
      pages_(new QTabWidget(this)),
      heading_(new QLabel(this)),
      answerNote_(new QLabel(this)),
      print_(new QLabel(this)),
      mapsTools_(new QHBoxLayout)
{
    setWindowTitle(QCoreApplication::translate("TNetworkView", "Что видит сеть"));
    setObjectName(QStringLiteral("NetworkView"));
    heading_->setObjectName(QStringLiteral("NetworkViewHeading"));
    heading_->setWordWrap(true);
    pages_->setObjectName(QStringLiteral("NetworkViewPages"));
    // In a resizable scroll area the page would otherwise be squeezed to the room there is; a
    // least size makes the area scroll instead.
    maps_->setMinimumSize(maps_->sizeHint());
    bars_->setMinimumSize(bars_->sizeHint().width() - 60, bars_->sizeHint().height());
    auto scrolled = [this](QWidget *page, const QString &name) {
        auto *area = new QScrollArea;
        area->setObjectName(name);
        area->setWidget(page);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        return area;
    };
    auto *mapsPage = new QWidget;
    auto *mapsLayout = new QVBoxLayout(mapsPage);
    mapsLayout->setContentsMargins(0, 0, 0, 0);
    mapsTools_->addWidget(letterScales_);
    // The print of the weights, on the weights' own page, in the row its
    // tools leave free: no line is taken from the maps.
    print_->setObjectName(QStringLiteral("NetworkViewWeightsPrint"));
    print_->setToolTip(QCoreApplication::translate(
        "TNetworkView", "Отпечаток всех весов сети: распознавание его не меняет, обучение и шаг меняют."));
    print_->setAlignment(Qt::AlignCenter);
    // The stretch of 1 gives the print the spare width of the row, which pushes tools added later
    // to the right-hand end.
    mapsTools_->addWidget(print_, 1);
    mapsLayout->addLayout(mapsTools_);
    // One of the two shows, as the network's kind asks.
    auto *mapsBox = new QWidget;
    mapsBox_ = new QVBoxLayout(mapsBox);
    mapsBox_->setContentsMargins(0, 0, 0, 0);
    mapsBox_->addWidget(maps_);
    mapsBox_->addWidget(deepMaps_);
    // Hidden explicitly from the start, as SetState reads isHidden to learn which of the two is on
    // show.
    deepMaps_->hide();
    mapsLayout->addWidget(scrolled(mapsBox, QStringLiteral("MapsArea")), 1);
    // Every page scrolls, so that the window can be as narrow as the room
    // beside the main window on a small screen, never over its controls.
    pages_->addTab(scrolled(mapsPage, QStringLiteral("WeightsPageArea")), QCoreApplication::translate("TNetworkView", "Веса"));
    pages_->addTab(scrolled(bars_, QStringLiteral("BarsArea")), QCoreApplication::translate("TNetworkView", "Выходы"));
    pages_->addTab(scrolled(curves_, QStringLiteral("CurvesArea")), QCoreApplication::translate("TNetworkView", "Обучение"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    answerNote_->setObjectName(QStringLiteral("NetworkViewAnswerNote"));
    answerNote_->setWordWrap(true);
    QPalette palette = answerNote_->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x30, 0x00));
    answerNote_->setPalette(palette);
    answerNote_->hide();
    layout->addWidget(answerNote_);
    layout->addWidget(pages_, 1);
    letterScales_->setObjectName(QStringLiteral("LetterScales"));
    // Set before the signal is connected, so that restoring the choice doesn't write it to the
    // settings again. The maps must then be told by hand on the next line.
    letterScales_->setChecked(TSettings().LetterScales());
    maps_->SetLetterScale(letterScales_->isChecked() ? TMapScale::PerLetter : TMapScale::Shared);
    connect(letterScales_, &QCheckBox::toggled, this, [this](bool on) {
        TSettings().SetLetterScales(on);
        maps_->SetLetterScale(on ? TMapScale::PerLetter : TMapScale::Shared);
    });
    // A default state stands for no network here, and it gives the heading its text.
    SetState(TNetworkState());
}

// Pages are added at the end, so the indices given out earlier stay good. The scroll area owns the
// page from here on.
int TNetworkView::AddPage(QWidget *page, const QString &title)
{
    auto *area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return pages_->addTab(area, title);
}

void TNetworkView::AddMapsTool(QWidget *tool)
{
    mapsTools_->addWidget(tool);
}

void TNetworkView::AddMapsPanel(QWidget *panel)
{
    // Put in at the top, above the maps; a panel added later goes above the earlier ones.
    mapsBox_->insertWidget(0, panel);
}

void TNetworkView::ShowPage(int page)
{
    pages_->setCurrentIndex(page);
}

// Takes the widest of the pages' own least widths and adds the window's margins and the tabs'
// frame on both sides.
int TNetworkView::WholeWidth() const
{
    int widest = 0;
    for (int i = 0; i < pages_->count(); ++i) {
        const auto *area = qobject_cast<const QScrollArea *>(pages_->widget(i));
        // Looks inside the scroll area, whose own least width says little about the page it holds.
        // A page without such an area is measured itself, with no room added for a scroll bar.
        const QWidget *page = area && area->widget() ? area->widget() : pages_->widget(i);
        widest = std::max(widest, page->minimumSizeHint().width() + (area ? area->verticalScrollBar()->sizeHint().width() : 0));
    }
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * pages_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pages_);
    return widest + frame + margins.left() + margins.right();
}

QSize TNetworkView::OpeningSize(const QSize &available)
{
    // Room for the maps of the whole-glyph network across, within the
    // 503 pixels beside the main window on a screen 1280 wide.
    return QSize(std::min(490, available.width()), std::min(720, available.height()));
}

// Shows print beside the tools of the weights page, or nothing when it is empty. size, when given,
// becomes a second line of the tooltip.
void TNetworkView::SetWeightsPrint(const QString &print, const QString &size)
{
    const QString text = print.isEmpty() ? QString() : QCoreApplication::translate("TNetworkView", "веса: %1").arg(print);
    // Setting a text can lay the window out again, so the same print is not set twice.
    if (print_->text() != text)
        print_->setText(text);
    print_->setToolTip(QCoreApplication::translate(
                           "TNetworkView", "Отпечаток всех весов сети: распознавание его не меняет, обучение и шаг меняют.")
                       + (size.isEmpty() ? QString() : QStringLiteral("\n") + size));
}

void TNetworkView::SetAnswerNote(const QString &note)
{
    answerNote_->setText(note);
    // An empty note hides the label altogether, which gives its line back to the pages.
    answerNote_->setVisible(!note.isEmpty());
}

// Brings the whole window in line with state. The layer maps of a deep network aren't part of it:
// they are kept as they are until SetDeepMaps, and emptied for any other kind.
void TNetworkView::SetState(const TNetworkState &state)
{
    maps_->SetMaps(NetworkMaps(state), state.kind);
    const bool deep = state.exists && state.kind == TNetKind::Deep;
    // True just when the wrong one of the two is on show: a deep network with its maps hidden, or
    // another with them shown. isHidden is used because isVisible would also be false while the
    // window itself is closed.
    if (deep == deepMaps_->isHidden()) {
        maps_->setVisible(!deep);
        deepMaps_->setVisible(deep);
        // The scale of letters means nothing to a network without letter maps.
        letterScales_->setEnabled(!deep);
    }
    // Drops the layer maps of a deep network that is gone, so they can't come back into sight with
    // the next one.
    if (!deep)
        deepMaps_->SetMaps(TDeepLayerMaps());
    bars_->SetOutputs(state.letterOutputs, LetterSums(state), state.kind);
    // Set only when it changes: a new text lays the whole window out again.
    const QString heading = !state.exists ? QCoreApplication::translate("TNetworkView", "Сети нет.")
                            : state.kind == TNetKind::Deep
                                ? QCoreApplication::translate("TNetworkView", "%1: фильтры первого слоя и что видит каждый слой в рисунке; ответ — буква с наибольшим выходом.").arg(NetKindLongName(state.kind))
                            : state.kind == TNetKind::Whole
                                ? QCoreApplication::translate("TNetworkView", "%1: веса каждой буквы (оранжевое — за, синее — против).").arg(NetKindLongName(state.kind))
                                : QCoreApplication::translate("TNetworkView", "%1: точка n — нейрон n; ответ — нейрон с наибольшим выходом.").arg(NetKindLongName(state.kind));
    if (heading_->text() != heading)
        heading_->setText(heading);
}

void TNetworkView::SetDeepMaps(const TDeepLayerMaps &maps)
{
    deepMaps_->SetMaps(maps);
}

// Index 0 is the weights page, which the constructor adds first; AddPage only adds after it.
bool TNetworkView::ShowsMaps() const
{
    return isVisible() && pages_->currentIndex() == 0;
}

// repaint draws before it returns, where update would wait for the event loop, so the last state
// is on the screen even if the caller goes on working.
void TNetworkView::RepaintState()
{
    if (!deepMaps_->isHidden())
        deepMaps_->repaint();
    maps_->repaint();
    bars_->repaint();
}
