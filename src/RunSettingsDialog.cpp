/*
 * Builds the modal form for a run's seed and learning rate, and a number prompt for the variations
 * count. The constructor fills the controls from the settings passed in, Settings() reads them
 * back into a new value, and AskRunSettings joins the two around exec(), so the caller's settings
 * stay as they were. For a kind other than Whole the rate box is disabled, and that disabled state
 * is what makes Settings() hand back the rate it was given.
 */
#include "RunSettingsDialog.h"

#include "platform/widgets/Application.h"

#include <QCoreApplication>
#include <QInputDialog>

#include "network/WholeNet.h"
#include "platform/widgets/Application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The rates offered: 1, 1/2, ..., 1/256.
constexpr int OfferedShifts = 9;

} // namespace

TRunSettingsDialog::TRunSettingsDialog(const TRunSettings &settings, TNetKind kind, QWidget *parent)
    : QDialog(parent),
      seedSet_(new QCheckBox(tr("задать"), this)),
      seed_(new QSpinBox(this)),
      rate_(new QComboBox(this)),
      note_(new QLabel(this)),
      kept_(settings.rate)
{
    setWindowTitle(tr("Настройки обучения"));
    setObjectName(QStringLiteral("RunSettingsDialog"));
    seedSet_->setObjectName(QStringLiteral("RunSeedSet"));
    seed_->setObjectName(QStringLiteral("RunSeed"));
    rate_->setObjectName(QStringLiteral("RunRate"));
    seed_->setRange(0, 2147483647);
    // The range must be set first: a spin box starts with 0 to 99 and would cut a seed of 1000 to
    // 99.
    seed_->setValue(int(OrderSeed(settings)));
    seedSet_->setChecked(settings.seed.has_value());
    // toggled fires only on a change and is connected below, so the first enabled state is set by
    // hand.
    seed_->setEnabled(seedSet_->isChecked());
    connect(seedSet_, &QCheckBox::toggled, seed_, &QWidget::setEnabled);
    for (int shift = 0; shift < OfferedShifts; ++shift) {
        // ldexp gives exact powers of two (shift 3 gives 0.125), so comparing doubles with == here
        // and finding them with findData later is reliable.
        const double rate = std::ldexp(1.0, -shift);
        QString text = RateText(rate);
        if (rate == TWholeNet::DefaultRate)
            text += tr(" (обычная)");
        rate_->addItem(text, rate);
    }
    if (kind == TNetKind::Whole) {
        // findData gives -1 for a rate not on the list, such as 0.3; max turns that into index 0,
        // so the box shows the rate 1 instead of standing empty.
        rate_->setCurrentIndex(std::max(0, rate_->findData(settings.rate)));
        note_->setText(tr("Зерно задаёт порядок образцов в проходах; без него берётся зерно 1."));
    } else {
        rate_->setCurrentIndex(rate_->findData(TWholeNet::ClassicRate));
        rate_->setEnabled(false);
        note_->setText(tr("У сети точек скорость всегда 1/2. Зерно задаёт её начальные веса; без него они "
                          "случайны."));
    }
    note_->setObjectName(QStringLiteral("RunSettingsNote"));
    note_->setWordWrap(true);
    auto *seedRow = new QHBoxLayout;
    seedRow->addWidget(seedSet_);
    seedRow->addWidget(seed_, 1);
    auto *form = new QFormLayout;
    form->addRow(tr("Зерно:"), seedRow);
    form->addRow(tr("Скорость обучения:"), rate_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note_);
    layout->addWidget(buttons);
}

TRunSettings TRunSettingsDialog::Settings() const
{
    TRunSettings settings;
    // The spin box holds a number even while disabled; the check box alone decides whether it
    // counts as a seed.
    if (seedSet_->isChecked())
        settings.seed = quint32(seed_->value());
    // The pixel network's fixed rate shown is not the whole-glyph one's.
    settings.rate = rate_->isEnabled() ? rate_->currentData().toDouble() : kept_;
    return settings;
}

std::optional<TRunSettings> AskRunSettings(const TRunSettings &settings, TNetKind kind, QWidget *parent)
{
    TRunSettingsDialog dialog(settings, kind, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Settings();
}

std::optional<int> AskVariationsCount(int current, int most, QWidget *parent)
{
    // On cancel getInt returns current, and 0 is a valid answer, so only ok tells a choice from a
    // cancel.
    bool ok = false;
    const int count = QInputDialog::getInt(parent, WindowName,
                                           QCoreApplication::translate("TMainForm", "Вариаций каждого образца при обучении:"),
                                           current, 0, most, 1, &ok);
    return ok ? std::optional<int>(count) : std::nullopt;
}
