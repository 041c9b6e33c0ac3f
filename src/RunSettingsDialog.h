#pragma once

#include "network/LetterNetwork.h"
#include "teaching/RunSettings.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// "Настройки обучения": the seed of the next runs and the whole-glyph
// network's learning rate, offered as the powers of two from 1 to 1/256. For
// the pixel network the rate is shown disabled at its fixed 1/2.
class TRunSettingsDialog : public QDialog {
    Q_OBJECT
public:
    TRunSettingsDialog(const TRunSettings &settings, TNetKind kind, QWidget *parent = nullptr);
    // The settings as the controls stand.
    TRunSettings Settings() const;

    QCheckBox *SeedSet() const { return seedSet_; }
    QSpinBox *Seed() const { return seed_; }
    QComboBox *Rate() const { return rate_; }

private:
    QCheckBox *seedSet_;
    QSpinBox *seed_;
    QComboBox *rate_;
    QLabel *note_;
    double kept_;
};

// Asks for run settings starting from settings; nothing when cancelled.
std::optional<TRunSettings> AskRunSettings(const TRunSettings &settings, TNetKind kind, QWidget *parent);

// Asks for the number of variations taught beside each sample, 0 to most,
// starting at current; nothing when cancelled.
std::optional<int> AskVariationsCount(int current, int most, QWidget *parent);
