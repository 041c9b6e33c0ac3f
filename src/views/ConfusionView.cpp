/*
 * Shows the result of testing a network on a folder as a clickable heat map with a summary above
 * it and a file list below. SetEvaluation stores the evaluation and hands its counts to the map. A
 * press on a cell goes from mousePressEvent through cellClicked to ChooseCell, which looks up that
 * cell's files in the stored evaluation; activating a file emits sampleChosen with its path. Cells
 * are numbered from 1 outside the count array, which leaves 0 free to mean no cell.
 */
#include "views/ConfusionView.h"

#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int Cell = 18;
constexpr int Margin = 22; // room for the letters along the top and the left

QString letter(int letterClass)
{
    return LetterText(letterClass);
}

// Right answers in green, confusions in red, stronger with the count on a
// square-root scale so that single confusions still show.
QColor cellColour(int count, int most, bool diagonal)
{
    if (count == 0)
        return QColor(252, 252, 252);
    // The floor of 0.15 keeps a rare count apart from the near-white of an empty cell. With count
    // 1 and most 100 the root is 0.1 and t is 0.235, so a diagonal cell comes out as (195, 221,
    // 205); when count equals most, t is 1 and the end colour is reached.
    const double t = 0.15 + 0.85 * std::sqrt(double(count) / std::max(1, most));
    const QColor end = diagonal ? QColor(0, 109, 44) : QColor(203, 24, 29);
    auto mix = [t](int far) { return int(std::lround(255 + (far - 255) * t)); };
    return QColor(mix(end.red()), mix(end.green()), mix(end.blue()));
}

} // namespace

TConfusionMap::TConfusionMap(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setObjectName(QStringLiteral("ConfusionMap"));
    setToolTip(QCoreApplication::translate("TConfusionView", "строки — правильная буква, столбцы — ответ сети; щёлкните клетку"));
    setAccessibleName(QCoreApplication::translate("TConfusionView", "Таблица ответов сети"));
}

QSize TConfusionMap::sizeHint() const
{
    // With 33 letters this is 22 + 594 + 4 = 620 pixels a side; the scroll area gives the map this
    // size when it takes it.
    return QSize(Margin + LetterCount * Cell + 4, Margin + LetterCount * Cell + 4);
}

void TConfusionMap::SetCounts(const std::array<std::array<int, LetterCount>, LetterCount> &confusion)
{
    counts_ = confusion;
    most_ = 0;
    for (const auto &row : counts_)
        for (int count : row)
            most_ = std::max(most_, count);
    // The frame marked a cell of the counts just replaced, so it goes; no cellClicked is sent for
    // this.
    selected_ = {0, 0};
    update();
}

std::pair<int, int> TConfusionMap::CellAt(QPoint point) const
{
    const int column = (point.x() - Margin) / Cell, row = (point.y() - Margin) / Cell;
    // The margin is tested on the point itself because integer division rounds toward zero: x = 10
    // gives (10 - 22) / 18 = 0, which would pass for the first column. The point (60, 25) gives
    // column 2 and row 0, returned as (1, 3).
    if (point.x() < Margin || point.y() < Margin || column >= LetterCount || row >= LetterCount)
        return {0, 0};
    return {row + 1, column + 1};
}

QPoint TConfusionMap::CellCentre(int right, int answer) const
{
    // The inverse of CellAt: cell (1, 3) has its centre at (67, 31), which CellAt maps back to (1,
    // 3).
    return QPoint(Margin + (answer - 1) * Cell + Cell / 2, Margin + (right - 1) * Cell + Cell / 2);
}

void TConfusionMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont small = painter.font();
    small.setPixelSize(10);
    painter.setFont(small);
    // The labels are drawn before the cells, while the painter still has its first pen; the loop
    // below changes it.
    for (int k = 1; k <= LetterCount; ++k) {
        painter.drawText(QRect(Margin + (k - 1) * Cell, 0, Cell, Margin), Qt::AlignCenter, letter(k));
        painter.drawText(QRect(0, Margin + (k - 1) * Cell, Margin, Cell), Qt::AlignCenter, letter(k));
    }
    for (int right = 1; right <= LetterCount; ++right) {
        for (int answer = 1; answer <= LetterCount; ++answer) {
            const int count = counts_[std::size_t(right - 1)][std::size_t(answer - 1)];
            const QRect cell(Margin + (answer - 1) * Cell, Margin + (right - 1) * Cell, Cell, Cell);
            const QColor colour = cellColour(count, most_, right == answer);
            painter.fillRect(cell, colour);
            painter.setPen(QColor(225, 225, 225));
            // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width
            // and height, so the rectangle is shrunk to keep it inside the cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            if (count > 0) {
                painter.setPen(colour.lightness() < 140 ? Qt::white : Qt::black);
                painter.drawText(cell, Qt::AlignCenter, QString::number(count));
            }
        }
    }
    // Drawn after the whole table, since its two-pixel line spills over neighbouring cells that
    // would otherwise paint over it.
    if (selected_.first > 0) {
        painter.setPen(QPen(QColor(255, 170, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Margin + (selected_.second - 1) * Cell, Margin + (selected_.first - 1) * Cell, Cell, Cell);
    }
}

void TConfusionMap::mousePressEvent(QMouseEvent *event)
{
    const auto cell = CellAt(event->position().toPoint());
    // A press on the labels or past the table keeps the earlier choice and sends nothing.
    if (cell.first == 0)
        return;
    selected_ = cell;
    update();
    emit cellClicked(cell.first, cell.second);
}

TConfusionView::TConfusionView(QWidget *parent)
    : QWidget(parent, Qt::Window),
      summary_(new QLabel(this)),
      map_(new TConfusionMap(this)),
      cellTitle_(new QLabel(this)),
      files_(new QListWidget(this))
{
    setWindowTitle(QCoreApplication::translate("TConfusionView", "Проверка на папке"));
    setObjectName(QStringLiteral("ConfusionView"));
    summary_->setObjectName(QStringLiteral("ConfusionSummary"));
    summary_->setWordWrap(true);
    cellTitle_->setObjectName(QStringLiteral("CellTitle"));
    cellTitle_->setWordWrap(true);
    cellTitle_->setText(QCoreApplication::translate("TConfusionView", "Щёлкните клетку, чтобы увидеть её образцы; двойной щелчок по файлу откроет его."));
    files_->setObjectName(QStringLiteral("CellFiles"));
    files_->setMinimumHeight(80);
    // The table keeps its size and scrolls, so that the window can sit
    // beside the main window on a small screen.
    auto *mapArea = new QScrollArea(this);
    mapArea->setObjectName(QStringLiteral("ConfusionMapArea"));
    mapArea->setWidget(map_);
    mapArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(mapArea, 3);
    layout->addWidget(cellTitle_);
    layout->addWidget(files_, 1);
    connect(map_, &TConfusionMap::cellClicked, this, &TConfusionView::ChooseCell);
    connect(files_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { emit sampleChosen(item->data(Qt::UserRole).toString()); });
}

void TConfusionView::SetEvaluation(const QString &folder, const TEvaluation &evaluation)
{
    // A copy is kept because ChooseCell looks up files in it later, when the caller's object may
    // be gone.
    evaluation_ = evaluation;
    map_->SetCounts(evaluation.confusion);
    files_->clear();
    const QList<TConfusion> top = TopConfusions(evaluation, 5);
    QStringList confused;
    for (const TConfusion &c : top)
        confused << QStringLiteral("%1→%2 (%3)").arg(letter(c.rightClass), letter(c.answerClass)).arg(c.count);
    summary_->setText(QCoreApplication::translate("TConfusionView", "Папка %1: верно %2 из %3, %4.%5")
                          .arg(QDir::toNativeSeparators(folder))
                          .arg(evaluation.right)
                          .arg(evaluation.Total())
                          .arg(PercentText(evaluation.Accuracy()))
                          .arg(confused.isEmpty() ? QString() : QCoreApplication::translate("TConfusionView", " Чаще всего путает: ") + confused.join(QStringLiteral(", "))));
    // The table's figures for a screen reader: what the summary says.
    map_->setAccessibleDescription(summary_->text());
}

void TConfusionView::MarkOfAnotherNetwork()
{
    const QString mark = QCoreApplication::translate("TConfusionView", "Это проверка прежней сети. ");
    // Checked so that a second call does not add the mark twice; the next SetEvaluation writes the
    // summary anew and so removes it.
    if (!summary_->text().startsWith(mark))
        summary_->setText(mark + summary_->text());
    map_->setAccessibleDescription(summary_->text());
}

QString TConfusionView::Summary() const
{
    return summary_->text();
}

void TConfusionView::ChooseCell(int right, int answer)
{
    files_->clear();
    const QStringList paths = CellSamples(evaluation_, right, answer);
    cellTitle_->setText(QCoreApplication::translate("TConfusionView", "Правильная буква %1, ответ %2: %3.")
                            .arg(letter(right), letter(answer))
                            .arg(CountText(paths.size(), QCoreApplication::translate("TConfusionView", "файл"), QCoreApplication::translate("TConfusionView", "файла"),
                                           QCoreApplication::translate("TConfusionView", "файлов"))));
    for (const QString &path : paths) {
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), files_);
        // The list shows the bare file name, so the full path travels with the item for
        // sampleChosen.
        item->setData(Qt::UserRole, path);
    }
}
