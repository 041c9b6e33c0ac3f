/*
 * Searches in the background for the pixels to flip so that the network reads a chosen letter,
 * then shows them and applies them on request. Start copies the glyph into searched_ and hands the
 * job its own inputs; ended accepts the result into found_ only if the window's glyph still equals
 * searched_. Apply and GlyphShown make the same comparison, because the pixel numbers in found_
 * mean something only for that glyph. found_ is empty during a search, after an apply and once
 * another glyph is shown.
 */
#include "views/FewestFlipsBox.h"

#include "jobs/BackgroundJob.h"
#include "letters/Alphabet.h"
#include "platform/Exception.h"
#include "platform/widgets/ErrorBox.h"
#include "views/LessonViews.h"
#include "views/ViewsHost.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The colours of the marks: ink to add as the winner's, ink to take away as
// the runner-up's on the maps above.
const QColor AddedColour(230, 97, 1);
const QColor ErasedColour(33, 102, 172);

} // namespace

// The controls are made without a parent; putting them into this widget's layouts gives them one,
// and with it an owner that deletes them.
TFewestFlipsBox::TFewestFlipsBox(TViewsHost &host, QWidget *parent)
    : QWidget(parent), host_(host), target_(new QComboBox), find_(new QPushButton(QCoreApplication::translate("Lessons", "Найти"))),
      apply_(new QPushButton(QCoreApplication::translate("Lessons", "Применить"))), progress_(new QProgressBar), tile_(new TMapTile(4)), lines_(new QLabel),
      job_(std::make_unique<TBackgroundJob>())
{
    setObjectName(QStringLiteral("FewestFlips"));
    target_->setObjectName(QStringLiteral("FewestTarget"));
    find_->setObjectName(QStringLiteral("FewestFind"));
    apply_->setObjectName(QStringLiteral("FewestApply"));
    progress_->setObjectName(QStringLiteral("FewestProgress"));
    tile_->setObjectName(QStringLiteral("FewestMap"));
    lines_->setObjectName(QStringLiteral("FewestLines"));
    lines_->setWordWrap(true);
    lines_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Each item carries its letter's number as data. Start reads the number back with currentData
    // and Suggest finds the item by it, so neither depends on the item's text or place.
    for (int k = 1; k <= LetterCount; ++k)
        target_->addItem(LetterText(k), k);
    find_->setToolTip(QCoreApplication::translate("Lessons", "Найти, какие точки рисунка изменить, чтобы сеть прочитала выбранную букву"));
    apply_->setToolTip(QCoreApplication::translate("Lessons", "Изменить эти точки в рисунке; Ctrl+Z вернёт их все сразу"));
    apply_->setEnabled(false);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(10);
    progress_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QCoreApplication::translate("Lessons", "Что изменить, чтобы стало"));
    label->setBuddy(target_);
    row->addWidget(label);
    row->addWidget(target_);
    row->addWidget(new QLabel(QStringLiteral("?")));
    row->addStretch(1);
    layout->addLayout(row);
    // The buttons under the question: in one row they make the page wider
    // than the views window opens beside the main one.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(find_);
    buttons->addWidget(apply_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(progress_);
    auto *result = new QHBoxLayout;
    result->addWidget(tile_, 0, Qt::AlignTop);
    result->addWidget(lines_, 1);
    layout->addLayout(result);
    tile_->hide();
    lines_->setText(QCoreApplication::translate("Lessons", "Выберите букву и нажмите «Найти»: найдутся точки, после изменения которых сеть "
                       "прочитает её. Поиск читает каждый изменённый рисунок заново."));

    // activated comes only from the user's own choice, not from setCurrentIndex, so a letter set
    // by Suggest does not count as chosen and later suggestions can still replace it.
    connect(target_, &QComboBox::activated, this, [this] { chosen_ = true; });
    // One button does both: what a click means is decided by whether a search is running at that
    // moment.
    connect(find_, &QPushButton::clicked, this, [this] { Guard([this] { Running() ? Stop() : Start(); }); });
    connect(apply_, &QPushButton::clicked, this, [this] { Guard([this] { Apply(); }); });
    connect(job_.get(), &TBackgroundJob::progressed, this, [this](int done, int total) {
        // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1. The value
        // is held to the total because QProgressBar ignores values outside its range: 120 readings
        // of 100 show a full bar, while the text still says 120.
        progress_->setRange(0, std::max(1, total));
        progress_->setValue(std::min(done, total));
        lines_->setText(QCoreApplication::translate("Lessons", "Ищу… прочитано рисунков: %1.").arg(done));
    });
    connect(job_.get(), &TBackgroundJob::ended, this, [this](const QVariant &, const QString &error) { ended(error); });
}

// Defined here, where TBackgroundJob is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TFewestFlipsBox::~TFewestFlipsBox() = default;

bool TFewestFlipsBox::Running() const
{
    return job_->Running();
}

void TFewestFlipsBox::Start()
{
    if (Running())
        return;
    const TLetterNetwork &network = host_.Session().Network();
    if (!network.Exists())
        throw Exception(QCoreApplication::translate("Lessons", "Сети нет: создайте её кнопкой «Создать сеть» или загрузите из файла.").toStdString());
    const TBitmap *glyph = host_.Glyph();
    if (!glyph)
        throw Exception(QCoreApplication::translate("Lessons", "В окне нет точечного рисунка: менять нечего.").toStdString());
    // Made before any member changes, as are the checks above, so that an exception up to here
    // leaves the last result and its marks as they were.
    const TReaderMaker readers = ReadersOf(network);
    searched_ = *glyph;
    found_.reset();
    // The job writes its answer into this shared object and ended reads it through running_. The
    // lambda holds a share too, so the object outlives whichever side lets go first.
    auto result = std::make_shared<TFewestFlips>();
    running_ = result;
    const int target = target_->currentData().toInt();
    // The glyph, the letter and the limits go into the job by value: changing Limits or the
    // drawing afterwards does not reach a search already under way.
    const TFlipLimits limits = Limits;
    job_->Start([result, glyph = searched_, target, readers, limits](TJobControl &control) {
        *result = FindFewestFlips(glyph, target, readers, limits, control.StopRequest(),
                                  [&control](std::int64_t readings, std::int64_t most) {
                                      // Progress takes ints, so 64-bit counts are capped first:
                                      // 3000000000 is passed on as 2147483647 instead of wrapping
                                      // to a negative number.
                                      control.Progress(int(std::min<std::int64_t>(readings, INT32_MAX)),
                                                       int(std::min<std::int64_t>(most, INT32_MAX)));
                                  });
        // A mere token of completion; ended ignores it and takes the answer from the shared
        // object.
        return QVariant(true);
    });
    find_->setText(QCoreApplication::translate("Lessons", "Стоп"));
    apply_->setEnabled(false);
    tile_->hide();
    // With no range the bar shows movement without a measure until the first progress report sets
    // a real one.
    progress_->setRange(0, 0);
    progress_->show();
    lines_->setText(QCoreApplication::translate("Lessons", "Ищу…"));
}

// Only a request: the button's words, the bar and the result change later, in ended.
void TFewestFlipsBox::Stop()
{
    job_->RequestStop();
}

void TFewestFlipsBox::WaitForSearch()
{
    job_->Wait();
}

// Comes after a finished, a stopped or a failed search alike, and first puts the button and the
// bar back so that each way out leaves them ready.
void TFewestFlipsBox::ended(const QString &error)
{
    find_->setText(QCoreApplication::translate("Lessons", "Найти"));
    progress_->hide();
    // Taken out of running_ at once, so that none of the returns below leaves an old result
    // behind.
    std::shared_ptr<TFewestFlips> result = std::exchange(running_, nullptr);
    if (!error.isEmpty()) {
        lines_->setText(QCoreApplication::translate("Lessons", "Поиск не удался: %1").arg(error));
        return;
    }
    // The user can draw while the search runs. An answer for a glyph that has since changed is
    // dropped before it reaches found_, so Apply stays disabled.
    const TBitmap *glyph = host_.Glyph();
    if (!glyph || *glyph != searched_) {
        lines_->setText(QCoreApplication::translate("Lessons", "Рисунок изменился во время поиска: нажмите «Найти» снова."));
        return;
    }
    found_ = *result;
    showGlyph(searched_, QCoreApplication::translate("Lessons", "что изменить"), found_->pixels);
    lines_->setText(FewestFlipsText(*found_));
    // A search can end without an answer, or with one that names no pixels; in both cases there is
    // nothing to flip.
    apply_->setEnabled(found_->found && !found_->pixels.empty());
}

void TFewestFlipsBox::Apply()
{
    // Checked here as well as by the button's state, because Apply is public and can be called
    // without the button.
    if (!found_ || !found_->found || found_->pixels.empty())
        throw Exception(QCoreApplication::translate("Lessons", "Применять нечего: сначала найдите точки.").toStdString());
    const TBitmap *glyph = host_.Glyph();
    if (!glyph || *glyph != searched_)
        throw Exception(QCoreApplication::translate("Lessons", "Рисунок изменился после поиска: нажмите «Найти» снова.").toStdString());
    // Copied because found_ is cleared before the glyph changes. If GlyphShown is called during
    // the flip it then finds no result and returns, rather than hiding the tile and replacing the
    // text.
    const TFewestFlips flips = *found_;
    found_.reset();
    apply_->setEnabled(false);
    host_.FlipGlyphPixels(flips.pixels, QCoreApplication::translate("Lessons", "точки для «%1»").arg(LetterText(flips.target)));
    const TBitmap *now = host_.Glyph();
    if (!now)
        return;
    // The network as it stands reads the changed glyph: what it says now is
    // the proof.
    const QString answer = host_.Session().Network().Recognize(*now);
    showGlyph(*now, QCoreApplication::translate("Lessons", "после изменения"), flips.pixels);
    lines_->setText(QCoreApplication::translate("Lessons", "Точки изменены: сеть теперь отвечает «%1». Ctrl+Z («Правка» → «Отменить») вернёт их все сразу.")
                        .arg(answer));
}

// No glyph counts as a different one. During a search found_ is empty, so this does nothing and
// ended makes the comparison instead.
void TFewestFlipsBox::GlyphShown(const TBitmap *glyph)
{
    if (!found_ || (glyph && *glyph == searched_))
        return;
    found_.reset();
    apply_->setEnabled(false);
    tile_->hide();
    lines_->setText(QCoreApplication::translate("Lessons", "Рисунок изменился: нажмите «Найти», чтобы искать для него."));
}

// Ignored once the user has chosen a letter, and during a search, so that the box goes on naming
// the letter being looked for.
void TFewestFlipsBox::Suggest(int letter)
{
    if (chosen_ || Running() || letter < 1 || letter > LetterCount)
        return;
    target_->setCurrentIndex(target_->findData(letter));
}

QString TFewestFlipsBox::Text() const
{
    return lines_->text();
}

// Draws glyph with the pixels in marks coloured. glyph must have the size of searched_, since mark
// numbers are split by glyph's width and then looked up in searched_.
void TFewestFlipsBox::showGlyph(const TBitmap &glyph, const QString &title, const std::vector<int> &marks)
{
    // Each mark's colour says what its pixel was in the glyph searched.
    TValueMap map;
    map.title = title;
    map.width = glyph.Width();
    map.height = glyph.Height();
    map.diverging = false;
    map.values.resize(std::size_t(map.width) * std::size_t(map.height));
    // Any colour other than white counts as ink, and values run row by row, the same numbering
    // that the marks use.
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            map.values[std::size_t(y) * map.width + x] = glyph.Pixel(x, y) != clWhite ? 1.0 : 0.0;
    std::vector<std::pair<int, QColor>> marked;
    // In a glyph 16 wide, pixel 35 is x = 3, y = 2. After Apply a white pixel has already become
    // ink in glyph, but searched_ still has it white, so its mark keeps AddedColour.
    for (int pixel : marks)
        marked.emplace_back(pixel, searched_.Pixel(pixel % map.width, pixel / map.width) == clWhite ? AddedColour : ErasedColour);
    tile_->SetMap(map, false, std::move(marked));
    tile_->show();
}
