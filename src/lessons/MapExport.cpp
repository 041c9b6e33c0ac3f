/*
 * Exports a network's weights as maps, as one picture and as CSV. All of it relies on one layout:
 * the weights of neuron 1, then of neuron 2 and so on, Row values each. LetterWeightMaps cuts that
 * list into maps under one scale, MapSheet paints them in a grid sized by MapSheetSize with a
 * legend below, and WeightsCsv writes the same list as text.
 */
#include "lessons/MapExport.h"

#include "letters/Alphabet.h"
#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

constexpr std::size_t Row = TValueMap::Side * TValueMap::Side;
constexpr int TitleHeight = 18;
constexpr int Gap = 8;
constexpr int LegendHeight = 34;

void paintLegend(QPainter &painter, const QRect &box, double scale)
{
    const QRect bar(box.left() + 50, box.top(), box.width() - 100, 10);
    // Each column of the bar stands for a value from −scale to +scale: in a bar 201 wide, x = 0 is
    // −scale, 100 is 0 and 200 is +scale. The divisor is at least 1 for the narrowest bar.
    for (int x = 0; x < bar.width(); ++x) {
        painter.setPen(QColor(DivergingColour(scale * (2.0 * x / std::max(1, bar.width() - 1) - 1.0), scale)));
        painter.drawLine(bar.left() + x, bar.top(), bar.left() + x, bar.bottom());
    }
    painter.setPen(Qt::black);
    const QLocale numbers = NumberLocale();
    const QRect text(box.left(), bar.bottom() + 2, box.width(), box.bottom() - bar.bottom() - 2);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("−") + numbers.toString(scale, 'g', 3));
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, QCoreApplication::translate("Lessons", "0 (вес; синее — против, оранжевое — за)"));
    painter.drawText(text, Qt::AlignRight | Qt::AlignTop, u'+' + numbers.toString(scale, 'g', 3));
}

} // namespace

std::vector<TValueMap> LetterWeightMaps(TNetKind kind, const std::vector<double> &allWeights)
{
    std::vector<TValueMap> maps;
    const std::size_t neurons = kind == TNetKind::Whole ? LetterCount : Row;
    // A list that does not fit the kind gives no maps, so the slices below stay within it.
    if (allWeights.size() != neurons * Row)
        return maps;
    // Taken over the letters' neurons only, so the pixel network's other neurons do not affect the
    // colours.
    const double scale = SymmetricScale(allWeights.data(), LetterCount * Row);
    for (int k = 1; k <= LetterCount; ++k) {
        TValueMap map;
        map.title = LetterText(k);
        // Letter 3 starts at 2 × 1024 = 2048.
        const auto first = allWeights.begin() + std::ptrdiff_t((k - 1) * Row);
        map.values.assign(first, first + std::ptrdiff_t(Row));
        map.scale = scale;
        maps.push_back(std::move(map));
    }
    return maps;
}

// Qt's default scaling is unsmoothed, so each weight stays a sharp square of cell pixels.
QImage MapPicture(const TValueMap &map, int cell)
{
    return map.Image().scaled(TValueMap::Side * cell, TValueMap::Side * cell);
}

// Rows are rounded up, so one map beyond a full row adds another. With no maps there are no rows,
// yet the gaps and the legend's strip remain.
QSize MapSheetSize(int count, int cell)
{
    const int side = TValueMap::Side * cell;
    const int rows = (count + SheetColumns - 1) / SheetColumns;
    return QSize(Gap + SheetColumns * (side + Gap), Gap + rows * (TitleHeight + side + Gap) + LegendHeight);
}

QImage MapSheet(const std::vector<TValueMap> &maps, int cell)
{
    QImage sheet(MapSheetSize(int(maps.size()), cell), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    const int side = TValueMap::Side * cell;
    for (int i = 0; i < int(maps.size()); ++i) {
        // The same steps as in MapSheetSize; change them together or maps run off the sheet.
        const int left = Gap + (i % SheetColumns) * (side + Gap);
        const int top = Gap + (i / SheetColumns) * (TitleHeight + side + Gap);
        painter.setPen(Qt::black);
        painter.drawText(QRect(left, top, side, TitleHeight), Qt::AlignCenter, maps[std::size_t(i)].title);
        painter.drawImage(QPoint(left, top + TitleHeight), MapPicture(maps[std::size_t(i)], cell));
    }
    // The legend takes the first map's scale, so it holds for the whole sheet only when the maps
    // share one, as those of LetterWeightMaps do.
    if (!maps.empty())
        paintLegend(painter, QRect(Gap, sheet.height() - LegendHeight, sheet.width() - 2 * Gap, LegendHeight - 4),
                    maps.front().scale);
    return sheet;
}

// Seventeen significant digits let a double be read back exactly, and QString::number writes '.'
// in every locale, so the commas separate cells only.
QString WeightsCsv(const std::vector<double> &allWeights)
{
    const std::size_t neurons = allWeights.size() / Row;
    QString csv = QStringLiteral("letter");
    for (std::size_t i = 1; i <= Row; ++i)
        csv += QStringLiteral(",w%1").arg(i);
    csv += u'\n';
    for (std::size_t n = 0; n < neurons; ++n) {
        // Neurons past the alphabet leave the first cell empty, which keeps the columns aligned.
        csv += n < LetterCount ? LetterText(int(n + 1)) : QString();
        for (std::size_t i = 0; i < Row; ++i)
            csv += u',' + QString::number(allWeights[n * Row + i], 'g', 17);
        csv += u'\n';
    }
    return csv;
}
