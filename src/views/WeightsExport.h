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
