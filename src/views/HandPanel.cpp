/*
 * Shows the arithmetic behind one pixel of a page's maps. Watched tiles send their mouse events
 * through eventFilter to Point, which asks source_ for the calculation, writes it to the label and
 * has the tiles outline the pixel. A click stores its map and pixel in keptMap_ and keptPixel_,
 * and while these are set hovering changes nothing. -1 stands for no pixel throughout.
 */
#include "views/HandPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wide enough for a sum's line in two rows at the panel's size, which is
// meant to be read from the back of a class.
constexpr int PanelWidth = 440;
constexpr double FontGrowth = 1.35;

} // namespace

THandPanel::THandPanel(QWidget *parent) : QFrame(parent), label_(new QLabel)
{
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(PanelWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label_->setObjectName(QStringLiteral("HandText"));
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::RichText);
    label_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont large = label_->font();
    large.setPointSizeF(large.pointSizeF() * FontGrowth);
    label_->setFont(large);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addStretch(1);
    showHint();
}

void THandPanel::FillWidth()
{
    // setFixedWidth in the constructor set both the minimum and the maximum, so both have to be
    // lifted.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void THandPanel::SetSource(TSource source)
{
    source_ = std::move(source);
    if (keptPixel_ >= 0)
        showCalculation(keptMap_, keptPixel_);
    else
        showHint();
}

void THandPanel::Watch(QWidget *tile, int map, std::function<int(const QPoint &)> valueAt, std::function<void(int)> outline)
{
    // Watching a tile again replaces its entry, and entries whose tile has been destroyed go at
    // the same time.
    std::erase_if(watched_, [tile](const Watched &w) { return !w.tile || w.tile == tile; });
    watched_.push_back({tile, map, std::move(valueAt), std::move(outline)});
    // Without tracking, a widget gets move events only while a button is held, and hovering would
    // show nothing.
    tile->setMouseTracking(true);
    tile->installEventFilter(this);
    // A tile added after a click gets its outline at once, not at the next mouse event.
    watched_.back().outline(map == keptMap_ || (samePlaces_ && keptPixel_ >= 0) ? keptPixel_ : -1);
}

void THandPanel::SetSamePlaces(bool same)
{
    samePlaces_ = same;
    outline(keptMap_, keptPixel_);
}

void THandPanel::Point(int map, int pixel, bool click)
{
    // A point between pixels leaves the last calculation standing, even when clicked, so a kept
    // pixel is not lost by a near miss.
    if (pixel < 0)
        return;
    if (click) {
        keptMap_ = map;
        keptPixel_ = pixel;
    } else if (keptPixel_ >= 0) {
        return;
    }
    showCalculation(map, pixel);
}

QString THandPanel::Text() const
{
    return shown_.Text();
}

// Events are passed on after use rather than swallowed, so a tile still handles its own mouse
// events.
bool THandPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::Leave)
        return QFrame::eventFilter(watched, event);
    Watched *tile = find(watched);
    if (!tile)
        return QFrame::eventFilter(watched, event);
    if (type == QEvent::Leave) {
        // Leaving a tile ends a hover's calculation but not one kept by a click.
        if (keptPixel_ < 0)
            showHint();
    } else {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool click = type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
        if (type == QEvent::MouseMove || click)
            Point(tile->map, tile->valueAt(mouse->position().toPoint()), click);
    }
    return QFrame::eventFilter(watched, event);
}

// The pointer leads into watched_ and holds only until Watch next changes that vector.
THandPanel::Watched *THandPanel::find(const QObject *tile)
{
    for (Watched &w : watched_)
        if (w.tile == tile)
            return &w;
    return nullptr;
}

void THandPanel::showCalculation(int map, int pixel)
{
    shown_ = source_ ? source_(map, pixel) : THandCalculation{false, HandCalculationHint(), {}};
    // The label takes rich text, so headings and lines are escaped; a "<" in a sum would otherwise
    // be read as a tag.
    QString html = QStringLiteral("<b>%1</b>").arg(shown_.heading.toHtmlEscaped());
    for (const QString &line : shown_.lines)
        html += QStringLiteral("<br>") + line.toHtmlEscaped();
    label_->setText(html);
    outline(map, pixel);
}

// Calls every living tile, not just the one concerned: those that get -1 drop the outline they
// had.
void THandPanel::outline(int map, int pixel)
{
    for (Watched &w : watched_)
        if (w.tile)
            w.outline(w.map == map || samePlaces_ ? pixel : -1);
}

void THandPanel::showHint()
{
    // The source says what a page has before a pixel is pointed at: the
    // hint, or why there is nothing to work out.
    shown_ = source_ ? source_(-1, -1) : THandCalculation{false, HandCalculationHint(), {}};
    label_->setText(shown_.heading.toHtmlEscaped());
    outline(keptMap_, keptPixel_);
}
