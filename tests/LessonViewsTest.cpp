#include "views/LessonViews.h"

#include "lessons/MapExport.h"
#include "views/WeightsExport.h"

#include "MapSupport.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tile's tooltip and accessible description give its map's numbers in
// words.
TEST(LessonViews, TileDescribesItsNumbers)
{
    TMapTile tile(2);
    tile.SetMap(DescribedMap(), true);
    EXPECT_EQ(tile.toolTip(), DescribedMapText());
    EXPECT_EQ(tile.accessibleDescription(), DescribedMapText());
}

// The export commands write through the save dialog what they say.
TEST(WeightsExport, CommandsWriteTheChosenFiles)
{
    QTemporaryDir folder;
    const std::vector<double> weights = CountingWeights(33);
    TWeightsExport exporter(nullptr, [&] { return std::pair(TNetKind::Whole, weights); });
    auto choose = [](TFileDialog &dialog, const QString &file) {
        dialog.setRunner([file](QFileDialog &shown) {
            shown.selectFile(file);
            return true;
        });
    };
    exporter.AskLetter = [] { return std::optional<int>(27); };
    choose(exporter.PngDialog, folder.filePath("shcha"));
    exporter.ExportLetterMap();
    const QImage one(folder.filePath("shcha.png"));
    ASSERT_EQ(one.size(), QSize(256, 256));
    const std::vector<TValueMap> maps = LetterWeightMaps(TNetKind::Whole, weights);
    EXPECT_EQ(one.pixel(0, 0), DivergingColour(maps[26].values[0], maps[26].scale));

    choose(exporter.PngDialog, folder.filePath("all.png"));
    exporter.ExportSheet();
    EXPECT_EQ(QImage(folder.filePath("all.png")).size(), MapSheetSize(33, 4));

    choose(exporter.CsvDialog, folder.filePath("weights.csv"));
    exporter.ExportCsv();
    QFile csv(folder.filePath("weights.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()), WeightsCsv(weights));
}

} // namespace
