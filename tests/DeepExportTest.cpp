/*
 * Checks the CSV text made from the deep network's parameters, first as a string and then as the
 * file an export writes. The first test looks rows up by parameter offset. The second gives the
 * exporter a network kind and the same parameters through a callback, answers its file dialogs
 * from lambdas, and compares the file with the text the first test has checked.
 */
#include "lessons/DeepExport.h"

#include "lessons/MapExport.h"
#include "network/DeepNet.h"
#include "platform/Exception.h"
#include "views/WeightsExport.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Net = TDeepNet;

// Every parameter a value of its own that a rounded print would lose.
std::vector<double> countingParameters()
{
    std::vector<double> p(Net::ParameterCount);
    // Thirds have no short decimal form: n = 1 gives about 0.4333 as a float, then widened to
    // double, so the exact comparison of the cells needs enough digits in the text.
    for (std::size_t n = 0; n < p.size(); ++n)
        p[n] = double(float(n) / 3.0f + 0.1f);
    return p;
}

// One row per parameter, named by its layer and its place there, each value
// read back bit for bit; anything but a whole network gives nothing.
TEST(DeepExport, TheCsvListsEveryParameterByItsLayer)
{
    const std::vector<double> p = countingParameters();
    const QStringList rows = DeepWeightsCsv(p).split(u'\n', Qt::SkipEmptyParts);
    // The extra row is the header. The check is fatal because the rows are indexed by parameter
    // below.
    ASSERT_EQ(rows.size(), Net::ParameterCount + 1);
    EXPECT_EQ(rows[0], QStringLiteral("layer,index,weight"));
    // Both sides of a block's edge are looked at: the first convolution has 9 × 8 = 72 weights, so
    // its last is index 71 and the next row starts the biases at 0.
    const struct {
        int at;
        const char *name;
        int index;
    } places[] = {{Net::Conv1Weights, "conv1_weights", 0},          {Net::Conv1Biases - 1, "conv1_weights", 71},
                  {Net::Conv1Biases, "conv1_biases", 0},            {Net::Conv2Biases + 15, "conv2_biases", 15},
                  {Net::HiddenWeights + 1000, "hidden_weights", 1000}, {Net::OutputWeights, "output_weights", 0},
                  {Net::ParameterCount - 1, "output_biases", 32}};
    for (const auto &place : places) {
        // Row 0 is the header, so parameter 0 stands in rows[1].
        const QStringList cells = rows[place.at + 1].split(u',');
        ASSERT_EQ(cells.size(), 3) << place.at;
        EXPECT_EQ(cells[0], QString::fromLatin1(place.name)) << place.at;
        EXPECT_EQ(cells[1].toInt(), place.index) << place.at;
        EXPECT_EQ(cells[2].toDouble(), p[std::size_t(place.at)]) << place.at;
    }
    EXPECT_TRUE(DeepWeightsCsv(std::vector<double>(p.begin(), p.end() - 1)).isEmpty());
    EXPECT_TRUE(DeepWeightsCsv({}).isEmpty());
}

// The export of the deep network: its CSV lists its parameters, and the maps
// of letters, which it has not, are refused and not offered.
TEST(DeepExport, TheExportOffersTheDeepNetworkItsCsvAndNoLetterMaps)
{
    QTemporaryDir folder;
    const std::vector<double> p = countingParameters();
    TWeightsExport exporter(nullptr, [&] { return std::pair(TNetKind::Deep, p); });
    exporter.AskLetter = [] { return std::optional<int>(1); };
    int asked = 0;
    exporter.PngDialog.setRunner([&](QFileDialog &) { return ++asked, false; });
    for (void (TWeightsExport::*command)() : {&TWeightsExport::ExportLetterMap, &TWeightsExport::ExportSheet}) {
        try {
            (exporter.*command)();
            ADD_FAILURE() << "a map of letters for the deep network";
        } catch (const Exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("У глубокой сети нет карт букв: её веса ведут не от точек рисунка к буквам, а через "
                                     "слои. Сохраните их в таблицу CSV."));
        }
    }
    EXPECT_EQ(asked, 0) << "refused before any dialog";
    exporter.CsvDialog.setRunner([&](QFileDialog &shown) {
        shown.selectFile(folder.filePath("deep.csv"));
        return true;
    });
    exporter.ExportCsv();
    QFile csv(folder.filePath("deep.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()), DeepWeightsCsv(p));

    QMenu *menu = exporter.Button()->menu();
    // The menu is not opened here, so the signal is sent by hand before the items' enabled state
    // is read.
    emit menu->aboutToShow();
    for (QAction *item : menu->actions())
        EXPECT_EQ(item->isEnabled(), item->objectName() == QStringLiteral("ExportCsvItem")) << item->objectName().toStdString();
}

} // namespace
