/*
 * Lets the user paint one letter's weights by mouse beside the taught ones, and shows a sheet
 * comparing each letter's weights with its average drawing. The view pushes the brush controls'
 * values into the canvas whenever one of them changes; the canvas copies them into a stroke at the
 * press, previews the stroke on its own copy of the weights as the mouse moves, and hands the
 * whole stroke to the StrokeEnded callback at the release. Weights come back only through
 * SetWeights, which puts both maps and the legend on one scale. The template sheet takes all its
 * rows at once, or shows a message in place of the grid.
 */
#include "views/NeuronPaintView.h"

#include "lessons/NetworkMaps.h"
#include "letters/Alphabet.h"
#include "platform/NumberText.h"
#include "views/LessonViews.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Side = TValueMap::Side;

// The label has no parent yet; the layout it is added to later gives it one, and with it an owner.
QLabel *wrapped(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A square of colour on a tool button, so that the brush shows its colour.
QIcon swatch(QRgb colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(QColor(colour));
    return QIcon(pixmap);
}

} // namespace

// The weights start as a full grid of zeros, so painting is valid before SetWeights is first
// called.
TWeightCanvas::TWeightCanvas(QWidget *parent) : QWidget(parent), weights_(std::size_t(Side * Side), 0.0)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::CrossCursor);
    setAccessibleName(QCoreApplication::translate("NeuronPaint", "Веса буквы, которые можно рисовать"));
}

QSize TWeightCanvas::sizeHint() const
{
    // The two extra pixels are the frame, one on each side; paintEvent and cellAt both shift by 1
    // for it. With the fixed size policy a layout gives the widget exactly this size, so the cells
    // need no scaling.
    return QSize(Side * Cell + 2, Side * Cell + 2);
}

// Replaces what the canvas shows, including anything previewed by strokes. The letter given here
// is the one later strokes are marked with; below 1 the canvas takes no presses.
void TWeightCanvas::SetWeights(int letter, const std::vector<double> &weights, double scale)
{
    letter_ = letter;
    weights_ = weights;
    // Short input is padded with zeros and long input cut, because paintEvent reads all Side *
    // Side values without checking.
    weights_.resize(std::size_t(Side * Side), 0.0);
    // A zero, negative, infinite or NaN scale becomes 1, so the colours have a usable positive
    // scale to be measured against.
    scale_ = scale > 0 && std::isfinite(scale) ? scale : 1.0;
    update();
}

// A stroke already begun keeps the brush it copied at the press; these values apply from the next
// one.
void TWeightCanvas::SetBrush(TPaintBrush brush, double strength, int radius)
{
    brush_ = brush;
    strength_ = strength;
    radius_ = radius;
}

void TWeightCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Weights lie row by row: n % Side is the column and n / Side the row, so n = Side + 2 is the
    // third cell of the second row.
    for (int n = 0; n < Side * Side; ++n)
        painter.fillRect(1 + (n % Side) * Cell, 1 + (n / Side) * Cell, Cell, Cell,
                         QColor(DivergingColour(weights_[std::size_t(n)], scale_)));
    painter.setPen(QPen(Qt::gray, 1));
    // A one-pixel outline reaches one pixel past the width given, so Side * Cell + 1 covers the
    // widget's last pixel column and row.
    painter.drawRect(0, 0, Side * Cell + 1, Side * Cell + 1);
}

// A drag goes on delivering positions outside the widget, so the cell is clamped to the grid and
// the stroke runs along the edge. The frame needs it too: at x = Side * Cell + 1 the division
// gives Side, one past the last column.
QPoint TWeightCanvas::cellAt(const QPoint &pos) const
{
    return QPoint(std::clamp((pos.x() - 1) / Cell, 0, Side - 1), std::clamp((pos.y() - 1) / Cell, 0, Side - 1));
}

void TWeightCanvas::mousePressEvent(QMouseEvent *event)
{
    // A nonzero stroke_.letter means a stroke is running, so a second button pressed during a drag
    // neither restarts it nor changes its brush.
    if (letter_ < 1 || stroke_.letter != 0 || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    stroke_ = TPaintStroke();
    stroke_.letter = letter_;
    const bool other = event->button() == Qt::RightButton;
    // The right button swaps the brush. With For chosen, left gives true != false, so For, and
    // right gives true != true, so Against; with Against chosen, right gives false != true, so
    // For.
    stroke_.brush = (brush_ == TPaintBrush::For) != other ? TPaintBrush::For : TPaintBrush::Against;
    stroke_.strength = strength_;
    stroke_.radius = radius_;
    extendTo(cellAt(event->position().toPoint()));
}

void TWeightCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // Without this check, a drag whose press was refused, such as one with the middle button,
    // would add points to a stroke that never began.
    if (stroke_.letter != 0)
        extendTo(cellAt(event->position().toPoint()));
}

void TWeightCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (stroke_.letter == 0)
        return;
    // The release may be at a cell no move event reported, so the line is drawn up to it first.
    extendTo(cellAt(event->position().toPoint()));
    TPaintStroke ended = std::move(stroke_);
    // Moving from the stroke does not clear its letter, and a letter left nonzero would block
    // every later press. The reset comes before the callback, so the handler finds no stroke
    // running if it calls back into the canvas.
    stroke_ = TPaintStroke();
    if (StrokeEnded)
        StrokeEnded(ended);
}

// Lengthens the running stroke to the given cell, painting only the new points on the canvas's
// weights and then recording them in stroke_. The copy carries the stroke's letter, brush,
// strength and radius, while its points are emptied so that earlier ones aren't painted a second
// time.
void TWeightCanvas::extendTo(const QPoint &cell)
{
    TPaintStroke added = stroke_;
    added.points.clear();
    // Every cell of the straight line from the last one, so that a quick
    // drag leaves no gaps.
    const QPoint from = stroke_.points.empty() ? cell : stroke_.points.back();
    // The longer of the two distances gives one point per cell along that axis. From (2, 3) to (6,
    // 5) there are 4 steps, giving (3, 4), (4, 4), (5, 5) and (6, 5).
    const int steps = std::max(std::abs(cell.x() - from.x()), std::abs(cell.y() - from.y()));
    // The first point of a stroke starts at s = 0 and gives one point at the pressed cell. Later
    // calls start at 1, since the last point is already recorded; a move within the same cell then
    // has 0 steps, adds nothing and returns below.
    for (int s = stroke_.points.empty() ? 0 : 1; s <= steps; ++s) {
        // The first point has no length to divide by, so t is set to 0.
        const double t = steps == 0 ? 0.0 : double(s) / steps;
        added.points.emplace_back(int(std::lround(from.x() + t * (cell.x() - from.x()))),
                                  int(std::lround(from.y() + t * (cell.y() - from.y()))));
    }
    if (added.points.empty())
        return;
    try {
        PaintOnto(weights_, added);
    } catch (...) {
        // A brush out of range is refused when the stroke is handed over.
    }
    // The points are recorded even if the preview threw, so StrokeEnded receives the whole path.
    stroke_.points.insert(stroke_.points.end(), added.points.begin(), added.points.end());
    update();
}

// Sets the controls' starting values before connecting their signals, then passes them to the
// canvas once by hand. Everything but the message sits inside tools_, so SetPaintable can hide it
// in one call. The widgets are made without parents and get them from the layouts.
TNeuronPaintView::TNeuronPaintView(QWidget *parent)
    : QWidget(parent), message_(wrapped(QStringLiteral("PaintMessage"))), tools_(new QWidget), letter_(new QComboBox),
      forBrush_(new QToolButton), againstBrush_(new QToolButton), strength_(new QDoubleSpinBox), width_(new QComboBox),
      clear_(new QPushButton(QCoreApplication::translate("NeuronPaint", "Очистить"))), average_(new QPushButton(QCoreApplication::translate("NeuronPaint", "Со среднего рисунка"))),
      undo_(new QPushButton(QCoreApplication::translate("NeuronPaint", "Отменить мазок"))), restore_(new QPushButton(QCoreApplication::translate("NeuronPaint", "Вернуть обученные веса"))),
      check_(new QPushButton(QCoreApplication::translate("NeuronPaint", "Проверить"))), canvas_(new TWeightCanvas), taughtTile_(new TMapTile(4)),
      legend_(new TScaleLegend), lines_(wrapped(QStringLiteral("PaintCheckLines")))
{
    setObjectName(QStringLiteral("NeuronPaintView"));
    letter_->setObjectName(QStringLiteral("PaintLetter"));
    for (int k = 1; k <= LetterCount; ++k)
        letter_->addItem(LetterText(k), k);
    forBrush_->setObjectName(QStringLiteral("PaintForBrush"));
    againstBrush_->setObjectName(QStringLiteral("PaintAgainstBrush"));
    forBrush_->setText(QCoreApplication::translate("NeuronPaint", "за"));
    againstBrush_->setText(QCoreApplication::translate("NeuronPaint", "против"));
    forBrush_->setToolTip(QCoreApplication::translate("NeuronPaint", "Оранжевая кисть: вес за букву"));
    againstBrush_->setToolTip(QCoreApplication::translate("NeuronPaint", "Синяя кисть: вес против буквы (правая кнопка мыши рисует другой кистью)"));
    // The icons use the maps' own colour function at the two ends of a scale of 1, so a brush
    // looks like the weight it leaves.
    forBrush_->setIcon(swatch(DivergingColour(1, 1)));
    againstBrush_->setIcon(swatch(DivergingColour(-1, 1)));
    auto *brushes = new QButtonGroup(this);
    for (QToolButton *button : {forBrush_, againstBrush_}) {
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        brushes->addButton(button);
    }
    forBrush_->setChecked(true);
    strength_->setObjectName(QStringLiteral("PaintStrength"));
    // The strength stays positive; the sign comes from the brush.
    strength_->setRange(0.05, MaxPaintStrength);
    strength_->setSingleStep(0.25);
    strength_->setDecimals(2);
    strength_->setValue(1.0);
    strength_->setToolTip(QCoreApplication::translate("NeuronPaint", "Сила кисти: вес, который она ставит (со знаком кисти)"));
    width_->setObjectName(QStringLiteral("PaintWidth"));
    // The list shows the width in cells and keeps the radius as item data: radii 0, 1 and 2 read
    // as 1, 3 and 5. Index 1, chosen below, is width 3.
    for (int radius = 0; radius <= 2; ++radius)
        width_->addItem(QString::number(2 * radius + 1), radius);
    width_->setCurrentIndex(1);
    width_->setToolTip(QCoreApplication::translate("NeuronPaint", "Ширина кисти в точках"));
    clear_->setObjectName(QStringLiteral("PaintClear"));
    average_->setObjectName(QStringLiteral("PaintAverage"));
    average_->setToolTip(QCoreApplication::translate("NeuronPaint", "Веса буквы = сила × её средний обучающий рисунок: шаблон буквы"));
    undo_->setObjectName(QStringLiteral("PaintUndo"));
    restore_->setObjectName(QStringLiteral("PaintRestore"));
    check_->setObjectName(QStringLiteral("PaintCheck"));
    check_->setToolTip(QCoreApplication::translate("NeuronPaint", "Прочитать папку проверки нарисованной сетью и обученной"));
    canvas_->setObjectName(QStringLiteral("PaintCanvas"));
    taughtTile_->setObjectName(QStringLiteral("PaintTaught"));

    // Two rows, so that the tools fit the views window's width.
    auto *choice = new QGridLayout;
    auto *letterLabel = new QLabel(QCoreApplication::translate("NeuronPaint", "Буква:"));
    letterLabel->setBuddy(letter_);
    choice->addWidget(letterLabel, 0, 0);
    choice->addWidget(letter_, 0, 1);
    choice->addWidget(forBrush_, 0, 2);
    choice->addWidget(againstBrush_, 0, 3);
    auto *strengthLabel = new QLabel(QCoreApplication::translate("NeuronPaint", "Сила:"));
    strengthLabel->setBuddy(strength_);
    choice->addWidget(strengthLabel, 1, 0);
    choice->addWidget(strength_, 1, 1);
    auto *widthLabel = new QLabel(QCoreApplication::translate("NeuronPaint", "Ширина:"));
    widthLabel->setBuddy(width_);
    choice->addWidget(widthLabel, 1, 2, Qt::AlignRight);
    choice->addWidget(width_, 1, 3, Qt::AlignLeft);
    choice->setColumnStretch(4, 1);
    auto *commands = new QGridLayout;
    commands->addWidget(clear_, 0, 0);
    commands->addWidget(average_, 0, 1);
    commands->addWidget(check_, 0, 2);
    commands->addWidget(undo_, 1, 0);
    commands->addWidget(restore_, 1, 1, 1, 2);
    auto *maps = new QHBoxLayout;
    maps->addWidget(canvas_, 0, Qt::AlignTop);
    auto *side = new QVBoxLayout;
    side->addWidget(taughtTile_);
    side->addStretch(1);
    maps->addLayout(side);
    maps->addStretch(1);
    auto *toolsLayout = new QVBoxLayout(tools_);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    toolsLayout->addLayout(choice);
    toolsLayout->addLayout(commands);
    toolsLayout->addLayout(maps);
    toolsLayout->addWidget(legend_);
    toolsLayout->addWidget(lines_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(message_);
    layout->addWidget(tools_);
    // Switching brushes toggles both buttons, so this runs twice; brushChanged rereads every
    // control, so the last call leaves the settled choice.
    connect(brushes, &QButtonGroup::buttonToggled, this, [this] { brushChanged(); });
    connect(strength_, &QDoubleSpinBox::valueChanged, this, [this] { brushChanged(); });
    connect(width_, &QComboBox::currentIndexChanged, this, [this] { brushChanged(); });
    brushChanged();
    SetPaintable(false);
}

void TNeuronPaintView::brushChanged()
{
    canvas_->SetBrush(Brush(), Strength(), Radius());
}

// The message and the tools are shown independently: a message can stand above working tools, and
// an empty one takes no room.
void TNeuronPaintView::SetPaintable(bool paintable, const QString &message)
{
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    tools_->setVisible(paintable);
}

// Both vectors must belong to the letter now chosen in the list, since Letter() is read here for
// the canvas and for the title.
void TNeuronPaintView::SetWeights(const std::vector<double> &painted, const std::vector<double> &taught)
{
    // Without taught weights the right-hand tile repeats the painted ones.
    const std::vector<double> &shown = taught.empty() ? painted : taught;
    // One scale for both maps, so that a painted weight compares with a
    // taught one.
    std::vector<double> both = painted;
    both.insert(both.end(), shown.begin(), shown.end());
    const double scale = SymmetricScale(both.data(), both.size());
    canvas_->SetWeights(Letter(), painted, scale);
    TValueMap map;
    map.title = QCoreApplication::translate("NeuronPaint", "%1 обученные").arg(LetterText(Letter()));
    map.values = shown;
    map.scale = scale;
    taughtTile_->SetMap(map, true);
    legend_->SetScale(scale, QCoreApplication::translate("NeuronPaint", "вес; слева нарисованные, справа обученные"));
}

void TNeuronPaintView::SetCanUndo(bool canUndo, bool canRestore)
{
    undo_->setEnabled(canUndo);
    restore_->setEnabled(canRestore);
}

void TNeuronPaintView::SetCheckLines(const QStringList &lines)
{
    lines_->setText(lines.join(u'\n'));
}

int TNeuronPaintView::Letter() const
{
    return letter_->currentData().toInt();
}

TPaintBrush TNeuronPaintView::Brush() const
{
    // The group keeps exactly one button checked, so testing one is enough.
    return againstBrush_->isChecked() ? TPaintBrush::Against : TPaintBrush::For;
}

double TNeuronPaintView::Strength() const
{
    return strength_->value();
}

int TNeuronPaintView::Radius() const
{
    return width_->currentData().toInt();
}

// Builds the whole grid once, three tiles and a likeness label for each letter; SetRows later only
// fills them. The sheet starts with the grid hidden and an empty heading.
TTemplateSheet::TTemplateSheet(QWidget *parent) : QWidget(parent), heading_(wrapped(QStringLiteral("TemplateHeading"))), grid_(new QWidget)
{
    setObjectName(QStringLiteral("TemplateSheet"));
    auto *grid = new QGridLayout(grid_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int k = 1; k <= LetterCount; ++k) {
        auto *cell = new QWidget;
        auto *rows = new QVBoxLayout(cell);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        auto *maps = new QHBoxLayout;
        maps->setSpacing(0);
        for (int i = 0; i < 3; ++i) {
            // Tiles are stored flat in letter order, so tile i of letter k is at 3 * (k - 1) + i;
            // SetRows relies on this order.
            tiles_.push_back(new TMapTile(2));
            tiles_.back()->setObjectName(QStringLiteral("TemplateMap%1_%2").arg(k).arg(i));
            maps->addWidget(tiles_.back());
        }
        rows->addLayout(maps);
        likeness_.push_back(new QLabel);
        likeness_.back()->setObjectName(QStringLiteral("TemplateLikeness%1").arg(k));
        likeness_.back()->setToolTip(QCoreApplication::translate(
            "NeuronPaint", "Сходство весов с шаблоном: косинус угла между ними, от −1 до 1; 1 — веса и есть шаблон"));
        rows->addWidget(likeness_.back());
        // Two letters to a row: k = 1 goes to (0, 0), k = 2 to (0, 1) and k = 5 to (2, 0).
        grid->addWidget(cell, (k - 1) / 2, (k - 1) % 2);
    }
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(heading_);
    layout->addWidget(grid_);
    layout->addStretch(1);
    SetMessage(QString());
}

void TTemplateSheet::SetRows(const std::vector<TTemplateRow> &rows, const QString &heading)
{
    // The rows are matched to letters by position alone, so any other number of them, none
    // included, shows just the heading as a message.
    if (rows.size() != std::size_t(LetterCount)) {
        SetMessage(heading);
        return;
    }
    heading_->setText(heading);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const TTemplateRow &row = rows[k];
        tiles_[3 * k]->SetMap(row.weights, true);
        tiles_[3 * k + 1]->SetMap(row.average, false);
        tiles_[3 * k + 2]->SetMap(row.difference, true);
        // A NaN likeness is shown as a dash, with the sample count still given.
        likeness_[k]->setText(std::isnan(row.likeness)
                                  ? QCoreApplication::translate("NeuronPaint", "сходство —, образцов %1").arg(row.samples)
                                  : QCoreApplication::translate("NeuronPaint", "сходство %1, образцов %2")
                                        .arg(DecimalText(row.likeness, 2))
                                        .arg(row.samples));
    }
    grid_->show();
}

// Hiding the grid leaves its tiles and labels as they were, so LikenessText goes on giving the
// last rows' text.
void TTemplateSheet::SetMessage(const QString &message)
{
    heading_->setText(message);
    grid_->hide();
}

QString TTemplateSheet::LikenessText(int letter) const
{
    // Letters count from 1 and the labels from 0; a letter out of range gives an empty string.
    return letter >= 1 && letter <= LetterCount ? likeness_[std::size_t(letter - 1)]->text() : QString();
}
