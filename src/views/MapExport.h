#pragma once

#include "network/LetterNetwork.h"
#include "platform/widgets/FileDialog.h"
#include "views/NetworkMaps.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QToolButton;
class QWidget;

// The 33 letter maps of weights: letter k's 1024 weights (for the pixel
// network, those of neuron k), all under the greatest magnitude among them;
// empty when allWeights is not a whole network of kind.
std::vector<TValueMap> LetterWeightMaps(TNetKind kind, const std::vector<double> &allWeights);

// map as a picture of 32 × cell pixels square, each value a square of cell.
QImage MapPicture(const TValueMap &map, int cell = 8);
// The size of the sheet that MapSheet draws count maps on.
QSize MapSheetSize(int count, int cell);
// maps on one sheet, SheetColumns across, each under its title, and a legend
// of the first map's scale below them.
QImage MapSheet(const std::vector<TValueMap> &maps, int cell = 4);
constexpr int SheetColumns = 11;

// The weights as CSV: a header "letter,w1,...,w1024", then one row per
// neuron with its letter (empty for the pixel network's neurons 34..1024)
// and its 1024 weights, each written so that it reads back bit for bit.
QString WeightsCsv(const std::vector<double> &allWeights);

// Writes bytes to fileName, replacing the file only once it is whole.
void WriteWholeFile(const QString &fileName, const QByteArray &bytes);

// The views window's "Экспорт" button: a letter's map or all 33 as PNG, and
// the weights as CSV, each through a save dialog.
class TWeightsExport : public QObject {
public:
    // What is exported: the kind and every weight of the network held; the
    // kind with no weights when there is none.
    using Source = std::function<std::pair<TNetKind, std::vector<double>>()>;
    TWeightsExport(QWidget *parent, Source source);

    // The button with its menu, for the window to place.
    QToolButton *Button() const { return button_; }
    TFileDialog PngDialog;
    TFileDialog CsvDialog;
    // Asks which letter's map to export; nothing when cancelled. Tests replace it.
    std::function<std::optional<int>()> AskLetter;

    // The menu's three commands; each refuses when there is no network.
    void ExportLetterMap();
    void ExportSheet();
    void ExportCsv();

private:
    std::vector<TValueMap> maps() const;
    QWidget *parent_;
    Source source_;
    QToolButton *button_;
};
