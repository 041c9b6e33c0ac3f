#pragma once

#include "lessons/NetworkMaps.h"
#include "network/LetterNetwork.h"
#include "platform/widgets/FileDialog.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QToolButton;
class QWidget;

// The views window's "Экспорт" button: a letter's map or all 33 as PNG, and
// the weights as CSV, each through a save dialog that proposes a name that
// says what the file holds, in the folder of the last export.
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
    // The letter the maps highlight (the network's answer), 0 for none: the
    // letter the choice of a map proposes.
    std::function<int()> Highlighted;
    // Asks which letter's map to export, proposing the highlighted one;
    // nothing when cancelled. Tests replace it.
    std::function<std::optional<int>()> AskLetter;

    // The menu's three commands; each refuses when there is no network, and
    // the two maps a network without letter maps (the deep one), whose CSV
    // lists its parameters layer by layer.
    void ExportLetterMap();
    void ExportSheet();
    void ExportCsv();

private:
    std::vector<TValueMap> maps() const;
    // Runs dialog in the export folder proposing what's name; keeps the
    // folder chosen and gives the path with suffix, empty when cancelled.
    QString askFile(TFileDialog &dialog, const QString &what, const QString &suffix);
    // Writes bytes to file and says where.
    void write(const QString &file, const QByteArray &bytes);
    QWidget *parent_;
    Source source_;
    QToolButton *button_;
};
