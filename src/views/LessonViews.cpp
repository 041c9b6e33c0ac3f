/*
 * Draws the parts of two lesson pages: maps of values as coloured tiles, the colour scale that
 * belongs to them, and rows comparing each letter's output before and after a teaching step. The
 * page on why an answer was given keeps a fixed set of tiles that it fills or hides, while the
 * page on a single step deletes its tiles and makes new ones for each step. On both pages one hand
 * panel watches the tiles: it asks a tile which value lies under the mouse and tells the tile
 * which value to outline. Both pages start in their empty state, set at the end of the
 * constructor, and switch between that and the filled state through their setters. Everything
 * painted also goes out as tooltip or accessible text, built when the data is set.
 */
#include "views/LessonViews.h"

#include "views/HandPanel.h"

#include "letters/Alphabet.h"
#include "platform/NumberText.h"
#include "views/GuessField.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Height of the title strip above a tile's image. Size hint, hit test and painting all count from
// it, as they do from the left margin of 4, so a change to either has to reach all three.
constexpr int TitleHeight = 16;
// Shared between the pages: they outline the winner's and runner-up's pixels on a map, and fill
// the bars after a step for the taught letter and the others.
const QColor WinnerColour(230, 97, 1);
const QColor RunnerUpColour(33, 102, 172);

// The label has no parent yet; adding it to a page's layout gives it one, and so an owner.
QLabel *wrappedLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

// The hand panel follows the mouse over tile, map map of its page.
void watch(THandPanel &hand, TMapTile *tile, int map)
{
    // Both callbacks capture the tile pointer, so they may run only while that tile lives. The map
    // number is handed through unchanged and has to match the numbering that the panel's source
    // expects.
    hand.Watch(tile, map, [tile](const QPoint &point) { return tile->ValueAt(point); },
               [tile](int pointed) { tile->SetPointed(pointed); });
}

} // namespace

TMapTile::TMapTile(int cell, QWidget *parent) : QWidget(parent), cell_(cell)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TMapTile::sizeHint() const
{
    // The 8 extra pixels are the margin of 4 on either side; with the 2 below they leave room for
    // the frame and for marks that reach outside the border cells.
    return QSize(map_.width * cell_ + 8, TitleHeight + map_.height * cell_ + 2);
}

// Replaces the map, its image and its marks together. Marks are pairs of a value's index, counted
// row by row, and the colour of its outline.
void TMapTile::SetMap(const TValueMap &map, bool withSum, std::vector<std::pair<int, QColor>> marks)
{
    // Compared before map_ is overwritten, since afterwards the old size is gone. The layout is
    // asked to measure again only when the size differs.
    const bool resized = map.width != map_.width || map.height != map_.height;
    map_ = map;
    image_ = map_.Image();
    if (resized)
        updateGeometry();
    marks_ = std::move(marks);
    const QString description = MapDescription(map_, withSum);
    setToolTip(description);
    setAccessibleName(map_.title);
    setAccessibleDescription(description);
    update();
}

// Turns a point in the tile into the index of the value there, row by row, or -1 outside the
// image. With cells of 4 and a map 28 wide, point (13, 25) is (9, 9) inside the image, so column
// 2, row 2 and index 2 * 28 + 2 = 58.
int TMapTile::ValueAt(const QPoint &point) const
{
    const QPoint inside = point - QPoint(4, TitleHeight);
    // Negative offsets must go before the division: it rounds towards zero, so -1 / 4 would give 0
    // and the margin would count as the first cell.
    if (inside.x() < 0 || inside.y() < 0 || cell_ <= 0)
        return -1;
    const int x = inside.x() / cell_, y = inside.y() / cell_;
    return x < map_.width && y < map_.height ? y * map_.width + x : -1;
}

void TMapTile::SetPointed(int pointed)
{
    // The mouse moves many times within one cell; the tile repaints only when the value pointed at
    // changes. A negative index means none.
    if (pointed == pointed_)
        return;
    pointed_ = pointed;
    update();
}

void TMapTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box(4, TitleHeight, map_.width * cell_, map_.height * cell_);
    painter.drawText(QRect(0, 0, width(), TitleHeight), Qt::AlignHCenter | Qt::AlignBottom,
                     QFontMetrics(font()).elidedText(map_.title, Qt::ElideRight, width()));
    if (image_.isNull())
        return;
    painter.drawImage(box, image_);
    painter.setPen(QPen(Qt::gray, 1));
    // drawRect with a pen of 1 covers one pixel more than the rectangle's width and height, so
    // starting one pixel up and left puts the frame just round the image without covering its
    // values.
    painter.drawRect(box.adjusted(-1, -1, 0, 0));
    for (const auto &[pixel, colour] : marks_) {
        painter.setPen(QPen(colour, 2));
        // The outline runs round the cell, not over it, so the value's own colour stays visible.
        // Index % width gives the column and index / width the row, the inverse of ValueAt.
        painter.drawRect(box.left() + (pixel % map_.width) * cell_ - 2, box.top() + (pixel / map_.width) * cell_ - 2,
                         cell_ + 3, cell_ + 3);
    }
    if (pointed_ >= 0) {
        // Black round white, so that it shows on ink and on paper alike.
        const QRect cell(box.left() + (pointed_ % map_.width) * cell_, box.top() + (pointed_ / map_.width) * cell_, cell_, cell_);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(cell.adjusted(-2, -2, 1, 1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

TScaleLegend::TScaleLegend(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TScaleLegend::sizeHint() const
{
    return QSize(360, 34);
}

// Takes the value at either end of the bar and the name of the quantity. It should be the scale
// the maps beside it are coloured by, or the legend would not match them.
void TScaleLegend::SetScale(double scale, const QString &name)
{
    scale_ = scale;
    name_ = name;
    const QString low = QStringLiteral("−") + NumberLocale().toString(scale, 'g', 3);
    const QString high = u'+' + NumberLocale().toString(scale, 'g', 3);
    const QString description = QCoreApplication::translate("Lessons", "Шкала: от %1 (синее) через 0 (белое) до %2 (оранжевое); %3.").arg(low, high, name);
    setToolTip(description);
    setAccessibleDescription(description);
    update();
}

void TScaleLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QLocale numbers = NumberLocale();
    const QString low = QStringLiteral("−") + numbers.toString(scale_, 'g', 3);
    const QString high = u'+' + numbers.toString(scale_, 'g', 3);
    const QFontMetrics metrics(font());
    // Both ends get the room of the wider label, which keeps the bar centred and its zero in the
    // middle of the widget. The minimum width of 10 on the next line also keeps the division by
    // bar.width() - 1 from being by zero.
    const int side = std::max(metrics.horizontalAdvance(low), metrics.horizontalAdvance(high)) + 6;
    const QRect bar(side, 2, std::max(10, width() - 2 * side), 12);
    for (int x = 0; x < bar.width(); ++x) {
        // Maps x evenly onto -scale to +scale. On a bar 101 wide with scale 0.5, x = 0 gives -0.5,
        // x = 50 gives 0 and x = 100 gives 0.5.
        painter.setPen(QColor(DivergingColour(scale_ * (2.0 * x / (bar.width() - 1) - 1.0), scale_)));
        painter.drawLine(bar.left() + x, bar.top(), bar.left() + x, bar.bottom());
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    painter.drawText(QRect(0, bar.top() - 2, side - 3, bar.height() + 4), Qt::AlignRight | Qt::AlignVCenter, low);
    painter.drawText(QRect(bar.right() + 3, bar.top() - 2, side, bar.height() + 4), Qt::AlignLeft | Qt::AlignVCenter, high);
    painter.drawText(QRect(0, bar.bottom() + 2, width(), height() - bar.bottom() - 2), Qt::AlignHCenter | Qt::AlignTop,
                     QCoreApplication::translate("Lessons", "0 — %1").arg(name_));
}

TOutputsBeforeAfter::TOutputsBeforeAfter(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

namespace {
constexpr int RowHeight = 15;
constexpr int HeadHeight = 20;
} // namespace

QSize TOutputsBeforeAfter::sizeHint() const
{
    // Without outputs the widget asks for no height; otherwise it asks for the whole alphabet's
    // rows, however many outputs were given.
    return QSize(360, before_.empty() ? 0 : HeadHeight + LetterCount * RowHeight + 4);
}

// The letter taught is counted from 1, so 0 makes no row stand out. Vectors are copied, and the
// caller may drop its own afterwards.
void TOutputsBeforeAfter::SetOutputs(const std::vector<double> &before, const std::vector<double> &after, int taught,
                                     const std::vector<double> &sumsBefore, const std::vector<double> &sumsAfter)
{
    before_ = before;
    after_ = after;
    taught_ = taught;
    // Sums are kept for both sides or for neither, and only when each matches its outputs in
    // length. This lets the other methods test one vector for emptiness and index both by the same
    // k as the outputs.
    const bool sums = sumsBefore.size() == before.size() && sumsAfter.size() == after.size();
    sumsBefore_ = sums ? sumsBefore : std::vector<double>();
    sumsAfter_ = sums ? sumsAfter : std::vector<double>();
    const QString text = Text();
    setToolTip(text);
    setAccessibleDescription(text);
    updateGeometry();
    update();
}

QString TOutputsBeforeAfter::Text() const
{
    QStringList lines;
    // Stops at the shorter of the two sides, so unequal lengths still give text, whereas
    // paintEvent draws nothing for them.
    for (std::size_t k = 0; k < before_.size() && k < after_.size() && k < LetterCount; ++k) {
        QString line = QStringLiteral("%1: %2 → %3").arg(LetterText(int(k + 1)), OutputText(before_[k]), OutputText(after_[k]));
        if (!sumsBefore_.empty())
            line += QCoreApplication::translate("Lessons", " (сумма %1 → %2)").arg(SumText(sumsBefore_[k]), SumText(sumsAfter_[k]));
        lines << line;
    }
    return lines.join(u'\n');
}

// Side 0 is before the step, side 1 after it. Index k must be within the outputs of that side.
QString TOutputsBeforeAfter::value(int side, std::size_t k) const
{
    const std::vector<double> &sums = side == 0 ? sumsBefore_ : sumsAfter_;
    const QString output = OutputText((side == 0 ? before_ : after_)[k]);
    return sums.empty() ? output : output + QStringLiteral("  ") + SumText(sums[k]);
}

void TOutputsBeforeAfter::paintEvent(QPaintEvent *)
{
    if (before_.empty() || after_.size() != before_.size())
        return;
    QPainter painter(this);
    // Sample texts that set the width kept for the figures, so that bars start and end at the same
    // places in each row whatever the values are.
    const QString widest = sumsBefore_.empty() ? QStringLiteral("100,0%") : QStringLiteral("100,0%  −888,88");
    const int letterWidth = 24, valueWidth = QFontMetrics(font()).horizontalAdvance(widest) + 6;
    // Two equal columns share what the letters leave. At width 360 each has (360 - 24) / 2 = 168
    // pixels; if the figures need 100, bars have 168 - 100 - 8 = 60, and an output of 0.5 is 30
    // pixels long.
    const int column = (width() - letterWidth) / 2;
    const int barWidth = std::max(8, column - valueWidth - 8);
    painter.drawText(QRect(letterWidth, 0, column, HeadHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     sumsBefore_.empty() ? QCoreApplication::translate("Lessons", "выход до шага") : QCoreApplication::translate("Lessons", "выход и сумма до шага"));
    painter.drawText(QRect(letterWidth + column, 0, column, HeadHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("Lessons", "после шага"));
    const QFont normal = painter.font();
    QFont bold = normal;
    bold.setBold(true);
    for (int k = 0; k < int(before_.size()) && k < LetterCount; ++k) {
        const int top = HeadHeight + k * RowHeight;
        painter.setFont(k + 1 == taught_ ? bold : normal);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(0, top, letterWidth - 4, RowHeight), Qt::AlignRight | Qt::AlignVCenter, LetterText(k + 1));
        for (int side = 0; side < 2; ++side) {
            const double value = (side == 0 ? before_ : after_)[std::size_t(k)];
            const int left = letterWidth + side * column;
            // NaN is caught first because clamp would let it through and rounding it gives no
            // usable length. It is drawn like 0, as a bar one pixel wide; the figure beside it
            // still comes from the value itself.
            const double share = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
            painter.fillRect(left, top + 2, std::max(1, int(std::lround(share * barWidth))), RowHeight - 4,
                             side == 0 ? QColor(170, 170, 170) : (k + 1 == taught_ ? WinnerColour : RunnerUpColour));
            // The local variable value hides the method of that name, hence the explicit this.
            painter.drawText(QRect(left + barWidth + 4, top, valueWidth, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             this->value(side, std::size_t(k)));
        }
    }
}

TWhyView::TWhyView(QWidget *parent)
    : QWidget(parent), heading_(wrappedLabel(QStringLiteral("WhyHeading"))), against_(new QComboBox),
      legend_(new TScaleLegend), lines_(wrappedLabel(QStringLiteral("WhyLines"))), hand_(new THandPanel)
{
    hand_->setObjectName(QStringLiteral("WhyHand"));
    setObjectName(QStringLiteral("WhyView"));
    against_->setObjectName(QStringLiteral("WhyAgainst"));
    // Item data 0 stands for comparing with the second answer; the letters carry their numbers
    // from 1, so the two cannot be confused.
    against_->addItem(QCoreApplication::translate("Lessons", "вторым ответом"), 0);
    for (int k = 1; k <= LetterCount; ++k)
        against_->addItem(LetterText(k), k);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    auto *choice = new QHBoxLayout;
    auto *label = new QLabel(QCoreApplication::translate("Lessons", "Сравнить ответ с:"));
    label->setBuddy(against_);
    choice->addWidget(label);
    choice->addWidget(against_);
    choice->addStretch(1);
    layout->addLayout(choice);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        tiles_.push_back(new TMapTile(4));
        tiles_.back()->setObjectName(QStringLiteral("WhyMap%1").arg(i));
        grid->addWidget(tiles_.back(), i / 2, i % 2);
        watch(*hand_, tiles_.back(), i);
    }
    // Column 2 holds no tile and takes the spare width, which keeps the two columns of maps
    // together at the left.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addWidget(legend_);
    // Under the maps: beside them the page would be wider than the views
    // window beside the main one.
    hand_->FillWidth();
    layout->addWidget(hand_);
    layout->addWidget(lines_);
    // This stretch has to stay the last item of the layout, since AddPart inserts just before it.
    layout->addStretch(1);
    SetMessage(QString());
}

// Fills the page from the maps and leaves the empty state that SetMessage set. The hand panel gets
// no source here, while SetMessage takes its source away.
void TWhyView::SetWhy(const TWhyMaps &why, TNetKind kind)
{
    heading_->setText(kind == TNetKind::Whole
                          ? QCoreApplication::translate("Lessons", "Почему эта буква? Счёт буквы — сумма по всем точкам: вес × вход. "
                                        "Карты показывают эти вклады.")
                      : kind == TNetKind::Deep
                          ? QCoreApplication::translate("Lessons", "Почему эта буква? Только приближённо: как каждая точка "
                                        "сдвигает победителя против второго (градиент × вход). У одного слоя эта страница "
                                        "точна, у глубокой сети — нет.")
                          : QCoreApplication::translate("Lessons", "Почему этот ответ? В этой сети каждый нейрон видит свою точку."));
    // Goes through the tiles, not the maps: a tile without a map is hidden, and maps beyond the
    // fourth would not be shown.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setVisible(i < why.maps.size());
        if (i >= why.maps.size())
            continue;
        std::vector<std::pair<int, QColor>> marks;
        // Only the first map of this kind has outlined pixels. A negative index means there is no
        // such pixel and adds no mark.
        if (kind == TNetKind::Pixel && i == 0) {
            if (why.winnerPixel >= 0)
                marks.emplace_back(why.winnerPixel, WinnerColour);
            if (why.runnerUpPixel >= 0)
                marks.emplace_back(why.runnerUpPixel, RunnerUpColour);
        }
        tiles_[i]->SetMap(why.maps[i], kind != TNetKind::Pixel && i > 0, std::move(marks));
    }
    // The whole-glyph kind's maps are all of one glyph's places.
    hand_->SetSamePlaces(kind == TNetKind::Whole);
    hand_->show();
    legend_->setVisible(true);
    // One scale serves all the tiles; only the name of the quantity depends on the kind of net.
    legend_->SetScale(why.scale, kind == TNetKind::Whole ? QCoreApplication::translate("Lessons", "вклад (вес × вход)")
                                 : kind == TNetKind::Deep ? QCoreApplication::translate("Lessons", "приближённый вклад (градиент × вход)")
                                                          : QCoreApplication::translate("Lessons", "вес"));
    lines_->setText(why.lines.join(u'\n'));
}

// The empty state: a message, possibly blank, in place of the maps. Tiles are hidden and not
// deleted, so the pointers the hand panel's callbacks hold stay good for the next SetWhy.
void TWhyView::SetMessage(const QString &message)
{
    heading_->setText(message);
    for (TMapTile *tile : tiles_)
        tile->hide();
    hand_->SetSource(nullptr);
    hand_->hide();
    legend_->hide();
    lines_->clear();
}

QString TWhyView::Text() const
{
    return lines_->text();
}

// Adds a widget below the page's own parts, and later ones below earlier ones. The constructor
// leaves seven items with the stretch last, so the first part goes in at 6, after the lines, and
// the second at 7, after the first. The cast relies on the constructor having installed a
// QVBoxLayout.
void TWhyView::AddPart(QWidget *part)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(column->count() - 1, part);
}

// Members are initialised in the order of their declaration, so tilesBox_ has to be declared
// before grid_, which is built on it.
TStepView::TStepView(QWidget *parent)
    : QWidget(parent),
      guessField_(new TGuessField(QCoreApplication::translate("Lessons", "например: выход Ш вырастет, остальные почти не сдвинутся"))),
      guessLine_(new TElidedLine), stepButton_(new QPushButton(QCoreApplication::translate("Lessons", "Шаг обучения"))),
      undoButton_(new QPushButton(QCoreApplication::translate("Lessons", "Отменить шаг"))), lines_(wrappedLabel(QStringLiteral("StepLines"))),
      tilesBox_(new QWidget), grid_(new QGridLayout(tilesBox_)), legend_(new TScaleLegend), outputs_(new TOutputsBeforeAfter),
      hand_(new THandPanel)
{
    hand_->setObjectName(QStringLiteral("StepHand"));
    setObjectName(QStringLiteral("StepView"));
    guessField_->setObjectName(QStringLiteral("StepGuessField"));
    guessLine_->setObjectName(QStringLiteral("StepGuess"));
    stepButton_->setObjectName(QStringLiteral("StepButton"));
    undoButton_->setObjectName(QStringLiteral("UndoStepButton"));
    stepButton_->setToolTip(QCoreApplication::translate("Lessons", "Выучить рисунок один раз как букву из поля «Правильный ответ»"));
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(4);
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(stepButton_);
    buttons->addWidget(undoButton_);
    buttons->addStretch(1);
    layout->addWidget(guessField_);
    layout->addLayout(buttons);
    // Over the lines that give the taught letter's output before and after,
    // in sight however many maps follow.
    layout->addWidget(guessLine_);
    layout->addWidget(lines_);
    auto *beside = new QHBoxLayout;
    beside->addWidget(tilesBox_, 0, Qt::AlignTop);
    beside->addWidget(hand_, 0, Qt::AlignTop);
    beside->addStretch(1);
    layout->addLayout(beside);
    layout->addWidget(legend_);
    layout->addWidget(outputs_);
    layout->addStretch(1);
    SetStep(nullptr);
}

// Shows a step, or with null the empty state. A note replaces the usual hint when there is no step
// and goes above the step's own lines when there is one.
void TStepView::SetStep(const TTeachingStep *step, const QString &note)
{
    // The number and size of tiles differ by kind of net and step, so they are made anew. Deleting
    // a widget also takes it out of grid_, which frees its cell for the new tiles.
    for (TMapTile *tile : tiles_)
        delete tile;
    tiles_.clear();
    // Undoing is offered only while a step is shown.
    undoButton_->setEnabled(step != nullptr);
    guessLine_->SetText(step ? GuessCaption(step->guess) : QString());
    if (!step) {
        lines_->setText(note.isEmpty() ? QCoreApplication::translate("Lessons", "Нарисуйте букву, впишите её в поле «Правильный ответ» и нажмите "
                                                     "«Шаг обучения»: здесь появится, как изменились веса.")
                                       : note);
        legend_->hide();
        outputs_->SetOutputs({}, {}, 0);
        outputs_->hide();
        hand_->SetSource(nullptr);
        hand_->hide();
        return;
    }
    TStepMaps maps = StepMaps(*step);
    const bool whole = step->kind == TNetKind::Whole;
    if (whole && maps.maps.size() < LetterCount) {
        // Every letter keeps its place in the alphabet: one whose weights
        // the step left as they were shows an empty map.
        std::vector<TValueMap> placed(LetterCount);
        for (int k = 1; k <= LetterCount; ++k) {
            placed[std::size_t(k - 1)].title = LetterText(k) + QStringLiteral(" =");
            placed[std::size_t(k - 1)].values.assign(std::size_t(TValueMap::Side * TValueMap::Side), 0.0);
            placed[std::size_t(k - 1)].scale = maps.scale;
        }
        // Entry i of moved is the letter, from 1, that map i belongs to. With moved holding 3 and
        // 27, map 0 goes to place 2 and map 1 to place 26, the rest keeping their zeros. Numbers
        // outside the alphabet are passed over, as they would index outside placed.
        for (std::size_t i = 0; i < maps.maps.size() && i < step->moved.size(); ++i)
            if (step->moved[i] >= 1 && step->moved[i] <= LetterCount)
                placed[std::size_t(step->moved[i] - 1)] = maps.maps[i];
        maps.maps = std::move(placed);
    }
    const int columns = 6;
    for (std::size_t i = 0; i < maps.maps.size(); ++i) {
        // The whole-glyph kind has a map for each letter, so its cells are the smallest.
        auto *tile = new TMapTile(whole ? 2 : step->kind == TNetKind::Deep ? 4 : 6);
        tile->setObjectName(QStringLiteral("StepMap%1").arg(i));
        tile->SetMap(maps.maps[i], true);
        // Rows of six: tile 7 lands in row 1, column 1.
        grid_->addWidget(tile, int(i) / columns, int(i) % columns);
        // The number is the tile's place after the filling above, so there it is the letter's
        // number less one, not its position in step->moved.
        watch(*hand_, tile, int(i));
        tiles_.push_back(tile);
    }
    // The arithmetic is worked out once and captured by value; each value pointed at then costs
    // only a StepCalculation. The callback does not hold the step pointer itself.
    hand_->SetSource([arithmetic = StepArithmetic(*step)](int map, int pixel) { return StepCalculation(arithmetic, map, pixel); });
    hand_->show();
    QStringList lines = maps.lines;
    if (!note.isEmpty())
        lines.prepend(note);
    lines_->setText(lines.join(u'\n'));
    legend_->show();
    legend_->SetScale(maps.scale, QCoreApplication::translate("Lessons", "сдвиг веса; оранжевое — усилен, синее — ослаблен"));
    outputs_->show();
    // The sums may be missing or of another length; SetOutputs then shows the outputs alone.
    outputs_->SetOutputs(step->outputsBefore, step->outputsAfter, step->letterClass, step->sumsBefore, step->sumsAfter);
}

QString TStepView::Text() const
{
    return lines_->text();
}
