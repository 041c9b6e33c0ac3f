/*
 * Checks the map tile's texts and the weight export commands without a person at the dialogs. Each
 * file dialog gets a runner that answers in its place: it may select a file, and its result stands
 * for accepting or cancelling. The exporter asks a callback for the network's kind and weights,
 * and another for the letter. The folder of the last export outlives a single exporter, so the
 * test of proposed names first sets it to a known state.
 */
#include "views/LessonViews.h"

#include "lessons/MapExport.h"
#include "views/ExportPlace.h"
#include "views/WeightsExport.h"

#include "MapSupport.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QStandardPaths>
#include <QTimer>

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
    // The file is captured by value because the runner is called later, during the export, when
    // choose has already returned.
    auto choose = [](TFileDialog &dialog, const QString &file) {
        dialog.setRunner([file](QFileDialog &shown) {
            shown.selectFile(file);
            return true;
        });
    };
    // Letters count from 1, so letter 27 is maps[26] below.
    exporter.AskLetter = [] { return std::optional<int>(27); };
    // The name has no extension here; the export has to add ".png".
    choose(exporter.PngDialog, folder.filePath("shcha"));
    exporter.ExportLetterMap();
    const QImage one(folder.filePath("shcha.png"));
    // A file that is missing or unreadable loads as a null image of size 0×0, so this also proves
    // that the file was written. A side of 256 gives each of the 32 cells 8 pixels.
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

namespace {

// Each export proposes a name that says what it holds, in the folder the
// last export wrote to (the documents folder, else home, when that is gone),
// and the letter's map proposes the letter the maps highlight.
TEST(WeightsExport, DialogsProposeANamedFileInTheLastFolderUsed)
{
    const std::vector<double> weights = CountingWeights(33);
    TWeightsExport exporter(nullptr, [&] { return std::pair(TNetKind::Whole, weights); });
    QStringList proposed;
    // An empty answer makes the runner cancel. The runners hold it by reference, so changing it
    // steers the exports that follow.
    QString answer;
    for (TFileDialog *dialog : {&exporter.PngDialog, &exporter.CsvDialog})
        dialog->setRunner([&](QFileDialog &shown) {
            // The proposal is noted before selectFile replaces it.
            proposed << shown.selectedFiles().value(0);
            if (answer.isEmpty())
                return false;
            shown.selectFile(answer);
            return true;
        });
    {
        // The folder is deleted at the end of this block, which leaves the remembered export
        // folder pointing at nothing.
        QTemporaryDir gone;
        KeepExportFolder(gone.filePath("x.png"));
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString start = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    exporter.AskLetter = [] { return std::optional<int>(27); };
    exporter.ExportLetterMap();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(proposed[0], QDir(start).filePath("карта-Щ-" + today + ".png"));

    QTemporaryDir folder;
    answer = folder.filePath("mine.csv");
    exporter.ExportCsv();
    EXPECT_TRUE(QFileInfo::exists(answer));
    // From here the dialogs are cancelled, so just the proposals are collected.
    answer.clear();
    exporter.ExportSheet();
    exporter.ExportCsv();
    ASSERT_EQ(proposed.size(), 4);
    // This was proposed before the CSV file was written, so it still lies in the starting folder.
    EXPECT_EQ(proposed[1], QDir(start).filePath("веса-" + today + ".csv"));
    // The CSV export moved the folder for the PNG dialog too: both kinds share it.
    EXPECT_EQ(proposed[2], folder.filePath("карты-33-букв-" + today + ".png"));
    EXPECT_EQ(proposed[3], folder.filePath("веса-" + today + ".csv"));
    EXPECT_EQ(ExportName("карта-Ж", "png", QDate(2027, 1, 5)), "карта-Ж-2027-01-05.png");
    EXPECT_EQ(TellWritten(nullptr, {"/a/b.png"}), "Записан файл /a/b.png");

    // The choice of a letter starts at the highlighted one.
    TWeightsExport asking(nullptr, [&] { return std::pair(TNetKind::Whole, weights); });
    asking.Highlighted = [] { return 8; };
    QString offered;
    // AskLetter blocks in its dialog's own event loop, so the answer is queued first and runs
    // inside that loop.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            offered = dialog->textValue();
            dialog->reject();
        }
    });
    // A rejected dialog yields no letter.
    EXPECT_FALSE(asking.AskLetter());
    EXPECT_EQ(offered, "Ж");
}

} // namespace
