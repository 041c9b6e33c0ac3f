/*
 * Finds, for each hidden unit of a deep network, the glyphs it answers most strongly and the
 * letters it raises or lowers, and draws one row per unit. Start gives a background job a copy of
 * the network, ended passes the result to the grid, and SetNetwork keeps the note and the buttons
 * in step with the network in use. The parameters at the start of a search wait in searched_ and
 * move to foundOn_ with its result; SetNetwork compares them with the present ones to tell whether
 * the rows are out of date.
 */
#include "views/HiddenUnitsView.h"

#include "lessons/NetworkMaps.h"
#include "lessons/TestFolder.h"
#include "letters/Alphabet.h"
#include "network/DeepNetwork.h"
#include "network/NetworkCopy.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/Evaluation.h"
#include "views/ViewsHost.h"
#include "views/JobProgress.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Does not return, so the code after each call may count on the condition that was checked. Thrown
// inside the job it ends the search with an error; thrown in Start it reaches the caller.
void fail(const QString &message)
{
    throw Exception(message.toStdString());
}

// The grid's measures in pixels, used by both sizeHint and paintEvent: a row is the unit's label,
// then Top columns of Pitch each, then the letters. Change them here only, or the size asked for
// and the drawing part ways.
constexpr int Side = TDeepNet::Side;
constexpr int Gap = 6;
constexpr int LabelWidth = 90;
// A glyph's column: room for its caption, a letter and an output of four
// figures.
constexpr int Pitch = Side + 16;
// A glyph, and its letter and the unit's output for it under it.
constexpr int RowHeight = Side + 18;

// The glyph as the network was given it: ink dark on white.
QImage pictureOf(const std::vector<float> &inputs)
{
    QImage image(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            // Clamped so that the grey level stays within 0 to 255. Ink 0 gives 255, white; ink
            // 0.25 gives 191.25, rounded to 191; ink 1 gives 0, black.
            const double ink = std::clamp(double(inputs[std::size_t(y * Side + x)]), 0.0, 1.0);
            const int level = int(std::lround(255.0 * (1.0 - ink)));
            image.setPixel(x, y, qRgb(level, level, level));
        }
    return image;
}

} // namespace

THiddenUnitsGrid::THiddenUnitsGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HiddenUnitsGrid"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

// Turns the inputs into images once, so that repainting only copies them.
void THiddenUnitsGrid::SetUnits(const THiddenUnits &units)
{
    units_ = units;
    // pictures_ keeps the same indexes as inputs, since an example names its glyph by that index.
    // An input that is not Side by Side keeps a null image, and paintEvent draws just its frame
    // and caption.
    pictures_.assign(units_.inputs.size(), QImage());
    for (std::size_t n = 0; n < units_.inputs.size(); ++n)
        if (units_.inputs[n].size() == std::size_t(Side * Side))
            pictures_[n] = pictureOf(units_.inputs[n]);
    // Rows have a fixed height, so the widget must not be made lower than all of them together.
    setMinimumHeight(sizeHint().height());
    updateGeometry();
    update();
}

// unit counts from 0 and the text from 1, so unit 0 is "№1". A number outside the rows gives an
// empty string.
QString THiddenUnitsGrid::RowText(int unit) const
{
    if (unit < 0 || unit >= int(units_.units.size()))
        return {};
    const THiddenUnit &u = units_.units[std::size_t(unit)];
    const QString number = QCoreApplication::translate("HiddenUnits", "№%1").arg(unit + 1);
    if (u.fired == 0)
        return QCoreApplication::translate("HiddenUnits", "%1: не откликнулся ни на один рисунок").arg(number);
    return QCoreApplication::translate("HiddenUnits", "%1: откликается на %2 из %3").arg(number).arg(u.fired).arg(units_.looked);
}

QSize THiddenUnitsGrid::sizeHint() const
{
    // The last 160 are the least width planned for the letters. The height is that of at least one
    // row, which leaves room for the invitation drawn when there are no units.
    return QSize(LabelWidth + THiddenUnitsPage::Top * Pitch + 160,
                 std::max(1, int(units_.units.size())) * (RowHeight + Gap));
}

void THiddenUnitsGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    // The letters start after all Top columns even when a unit has fewer examples, so they line up
    // from row to row.
    const int textLeft = LabelWidth + THiddenUnitsPage::Top * Pitch + Gap;
    for (std::size_t h = 0; h < units_.units.size(); ++h) {
        const THiddenUnit &unit = units_.units[h];
        // Half the gap lies above a row and half below. The band of row h thus starts at h *
        // (RowHeight + Gap), and the shaded bands of odd rows meet their neighbours without a
        // seam.
        const int top = int(h) * (RowHeight + Gap) + Gap / 2;
        if (h % 2 == 1)
            painter.fillRect(0, top - Gap / 2, width(), RowHeight + Gap, palette().color(QPalette::AlternateBase));
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(small);
        painter.drawText(QRect(2, top, LabelWidth - 4, RowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         unit.fired == 0 ? QCoreApplication::translate("HiddenUnits", "№%1\nмолчит").arg(h + 1)
                                         : QCoreApplication::translate("HiddenUnits", "№%1\n%2 из %3")
                                               .arg(h + 1)
                                               .arg(unit.fired)
                                               .arg(units_.looked));
        painter.setFont(small);
        for (std::size_t i = 0; i < unit.strongest.size(); ++i) {
            const THiddenExample &example = unit.strongest[i];
            // Pitch is 16 wider than a glyph, so each picture stands 8 in from its column's left
            // edge. The caption below uses the full column, as it can be wider than the glyph.
            const int left = LabelWidth + int(i) * Pitch + (Pitch - Side) / 2;
            const QImage &picture = pictures_[std::size_t(example.sample)];
            if (!picture.isNull())
                painter.drawImage(left, top, picture);
            painter.setPen(QColor(160, 160, 160));
            // An outline drawn with a one-pixel pen reaches one further than its width and height,
            // so this frame runs just outside the picture and covers none of it.
            painter.drawRect(left - 1, top - 1, Side + 1, Side + 1);
            painter.setPen(palette().color(QPalette::Text));
            const int letter = units_.letters[std::size_t(example.sample)];
            // A letter number below 1 means the glyph's letter is not known and shows as "?".
            painter.drawText(QRect(left - (Pitch - Side) / 2, top + Side, Pitch, RowHeight - Side), Qt::AlignCenter,
                             QStringLiteral("%1 %2").arg(letter >= 1 ? LetterText(letter) : QStringLiteral("?"),
                                                         DecimalText(example.response, 2)));
        }
        QString letters;
        if (unit.raises.empty())
            letters = QCoreApplication::translate("HiddenUnits", "не поднимает ни одной буквы");
        else
            letters = QCoreApplication::translate("HiddenUnits", "за: %1").arg(RaisedLettersText(unit));
        // A class below 1 means that the unit lowers no letter, and the second line is left out.
        if (unit.lowers.letterClass >= 1)
            letters += QStringLiteral("\n")
                       + QCoreApplication::translate("HiddenUnits", "против: %1 %2")
                             .arg(LetterText(unit.lowers.letterClass), SumText(unit.lowers.weight));
        // In a very narrow window the width left for the letters could fall to nothing or below;
        // it is kept at 10 or more.
        painter.drawText(QRect(textLeft, top, std::max(10, width() - textLeft - 2), RowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, letters);
    }
    if (units_.units.empty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QCoreApplication::translate("HiddenUnits", "Нажмите «Найти», чтобы увидеть, на какие рисунки откликается каждый нейрон."));
    }
}

// testFolder is kept as a function rather than a path, so that the folder is asked for anew when
// the list is filled and when a search starts.
THiddenUnitsPage::THiddenUnitsPage(TViewsHost &host, std::function<QString()> testFolder, QWidget *parent)
    : QWidget(parent), host_(host), testFolder_(std::move(testFolder)), note_(new QLabel), source_(new QComboBox),
      start_(new QPushButton(QCoreApplication::translate("HiddenUnits", "Найти"))), stop_(new QPushButton(QCoreApplication::translate("HiddenUnits", "Остановить"))), progress_(new QProgressBar),
      status_(new QLabel), stale_(new QLabel), grid_(new THiddenUnitsGrid)
{
    setObjectName(QStringLiteral("HiddenUnitsPage"));
    note_->setObjectName(QStringLiteral("HiddenUnitsNote"));
    note_->setWordWrap(true);
    status_->setObjectName(QStringLiteral("HiddenUnitsStatus"));
    status_->setWordWrap(true);
    source_->setObjectName(QStringLiteral("HiddenUnitsSource"));
    // A long folder's name must not widen the page beyond the window.
    source_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    source_->setMinimumContentsLength(12);
    start_->setObjectName(QStringLiteral("HiddenUnitsStart"));
    stop_->setObjectName(QStringLiteral("HiddenUnitsStop"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QCoreApplication::translate("HiddenUnits", "Рисунки:")));
    row->addWidget(source_, 1);
    row->addWidget(start_);
    row->addWidget(stop_);
    layout->addLayout(row);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    stale_->setObjectName(QStringLiteral("HiddenUnitsStale"));
    stale_->setWordWrap(true);
    stale_->setText(QCoreApplication::translate("HiddenUnits", "Сеть с тех пор училась: это нейроны прежних весов. "
                                                               "Нажмите «Найти», чтобы увидеть нынешние."));
    QPalette warning = stale_->palette();
    warning.setColor(QPalette::WindowText, QColor(0x80, 0x30, 0x00));
    stale_->setPalette(warning);
    stale_->hide();
    layout->addWidget(stale_);
    layout->addWidget(grid_, 1);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    // Start raises when it cannot begin, so its call goes through Guard; Stop only sets a request
    // and needs none.
    connect(start_, &QPushButton::clicked, this, [this] { Guard([this] { Start(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
    FollowJobProgress(job_, *progress_);
    connect(&job_, &TBackgroundJob::ended, this, &THiddenUnitsPage::ended);
    // Fills the list for the first time. Its order matters: Start takes entry 0 for the taught
    // samples and anything else for the test folder.
    updateSources();
    setRunning(false);
    SetNetwork(TDeepNetwork());
}

// Meant to be called again whenever the network changes, its weights included. Only the comparison
// of weights is done on each call; the note is rewritten when the answer changes between no
// network, a deep one and one of another kind.
void THiddenUnitsPage::SetNetwork(const TLetterNetwork &network)
{
    const bool exists = network.Exists();
    const auto *deepNetwork = dynamic_cast<const TDeepNetwork *>(&network);
    const bool deep = exists && deepNetwork;
    // A step taken back makes the weights the same again, and the note goes.
    stale_->setVisible(deep && !foundOn_.empty() && deepNetwork->Net().Parameters() != foundOn_);
    // 0 for no network, 1 for a deep one, 2 for one without a hidden layer.
    const int said = !exists ? 0 : deep ? 1 : 2;
    if (said == said_)
        return;
    said_ = said;
    deep_ = deep;
    // What a hidden unit's glyphs and weights are, and what they are not,
    // is said where the class reads them.
    note_->setText(deep ? QCoreApplication::translate("HiddenUnits", "У глубокой сети 64 скрытых нейрона между слоями свёртки и 33 буквами. Для каждого — "
                               "рисунки, на которые он откликается сильнее всего (из выбранных, как их видит сеть, "
                               "с откликом под каждым), буквы, счёт которых он поднимает сильнее всего («за»), и "
                               "буква, которую он снижает сильнее всего («против»): его веса к выходам. Это примеры, а не точный ответ: другой рисунок может возбудить нейрон ещё "
                               "сильнее, а буква зависит от всех нейронов вместе.")
                        : exists ? QCoreApplication::translate("HiddenUnits", "У этой сети нет скрытого слоя: каждый её нейрон смотрит прямо на точки "
                                        "рисунка, и что он ищет, видно на странице «Веса». Скрытые нейроны есть "
                                        "только у глубокой сети.")
                                 : QCoreApplication::translate("HiddenUnits", "Сети нет: создайте или загрузите глубокую сеть."));
    // Rows of a deep network say nothing about a network of another kind. A search under way is
    // left alone, since it reads its own copy.
    if (!deep && !Running())
        Forget();
    // deep_ may have changed while the running state did not, and the buttons depend on both.
    setRunning(Running());
}

void THiddenUnitsPage::Forget()
{
    // The job goes first, so that the page is cleared with no search still at work.
    if (Running())
        job_.Cancel();
    grid_->SetUnits(THiddenUnits());
    // Cleared together with the rows, or SetNetwork would call an empty grid out of date.
    foundOn_.clear();
    stale_->hide();
    status_->clear();
    progress_->setRange(0, 1);
    progress_->setValue(0);
    setRunning(false);
}

void THiddenUnitsPage::updateSources()
{
    // clear() loses the current entry, so it is noted first. On the first call the list is empty
    // and the index -1, which becomes 0.
    const int chosen = std::max(0, source_->currentIndex());
    source_->clear();
    source_->addItem(QCoreApplication::translate("HiddenUnits", "обучающие образцы"));
    const QString folder = testFolder_ ? testFolder_() : QString();
    source_->addItem(folder.isEmpty() ? QCoreApplication::translate("HiddenUnits", "папка проверки (не выбрана)")
                                      : QCoreApplication::translate("HiddenUnits", "папка проверки: %1").arg(folder));
    source_->setCurrentIndex(chosen);
}

void THiddenUnitsPage::showEvent(QShowEvent *event)
{
    // The test folder can be chosen elsewhere while the page is hidden, so its name is refreshed
    // on showing. During a search the list stays as it was when the search began.
    if (!Running())
        updateSources();
    QWidget::showEvent(event);
}

void THiddenUnitsPage::Start()
{
    if (Running())
        return;
    TLetterNetwork &network = host_.Session().Network();
    // The casts to TDeepNetwork below, here and inside the job, are unchecked and rest on this
    // test of the kind.
    if (!network.Exists() || network.Kind() != TNetKind::Deep)
        fail(QCoreApplication::translate("HiddenUnits", "Скрытые нейроны есть только у глубокой сети: создайте или загрузите её."));
    const bool taught = source_->currentIndex() == 0;
    // The folder is asked for now rather than taken from the list's text, which may be older and
    // has words around the path.
    const QString folder = taught ? QString() : FolderWithSlash(testFolder_());
    if (!taught && folder.isEmpty())
        fail(QCoreApplication::translate("HiddenUnits", "Папка проверки не выбрана: выберите её в меню «Сеть»."));
    const QStringList folders = host_.Session().TaughtFolders();
    sourceName_ = taught ? QCoreApplication::translate("HiddenUnits", "обучающие образцы") : folder;
    // The search reads a copy of the network and loads the glyphs itself,
    // so the window answers while a folder is read.
    std::shared_ptr<TLetterNetwork> copy = CopyOfNetwork(network);
    // Taken together with the copy, so these are the very weights the search reads. They stay
    // apart from foundOn_ until the search succeeds, because the rows on show still belong to the
    // earlier weights.
    searched_ = static_cast<const TDeepNetwork &>(network).Net().Parameters();
    // Runs on the job's thread and uses only what it captured, never the page or its widgets.
    // Holding the shared pointer keeps the network's copy alive until the job is done with it.
    job_.Start([copy, taught, folder, folders](TJobControl &control) {
        QString reading;
        std::vector<TLabelledGlyph> glyphs;
        try {
            glyphs = taught ? LoadTaughtSamples(folders, &reading) : LoadTestSamples(folder, nullptr, &reading);
        } catch (const std::exception &error) {
            // reading names what was being loaded when the error came. With no name there is
            // nothing to add and the error goes on unchanged; otherwise the message says which
            // file or folder could not be read.
            if (reading.isEmpty())
                throw;
            fail(QCoreApplication::translate("HiddenUnits", "Не читается %1: %2").arg(reading, QString::fromUtf8(error.what())));
        }
        // An empty set is reported as an error, so that it does not pass for a network whose units
        // are all silent.
        if (glyphs.empty())
            fail(QCoreApplication::translate("HiddenUnits", "В «%1» нет образцов букв.")
                     .arg(taught ? QCoreApplication::translate("HiddenUnits", "обучающие образцы") : folder));
        const auto progress = [&control](int done, int total) { control.Progress(done, total); };
        return QVariant::fromValue(FindHiddenUnits(static_cast<const TDeepNetwork &>(*copy), glyphs, Top, TopLetters,
                                                   progress, control.StopRequest()));
    });
    // Loading comes before the first progress report, so the bar shows movement without a measure
    // until then.
    progress_->setRange(0, 0);
    status_->setText(QCoreApplication::translate("HiddenUnits", "Ищется на: %1").arg(sourceName_));
    setRunning(true);
}

// A stopped search still ends with a result: ended shows the units found from the glyphs read so
// far and marks the line as stopped.
void THiddenUnitsPage::Stop()
{
    job_.RequestStop();
}

void THiddenUnitsPage::Wait()
{
    job_.Wait();
}

// Takes over the result of a search. After an error the earlier rows, foundOn_ and the note about
// old weights stay as they are, since they still belong together.
void THiddenUnitsPage::ended(const QVariant &result, const QString &error)
{
    setRunning(false);
    if (!error.isEmpty()) {
        progress_->setRange(0, 1);
        progress_->setValue(0);
        status_->setText(QCoreApplication::translate("HiddenUnits", "Не удалось: %1").arg(error));
        ShowErrorBox(error);
        return;
    }
    const THiddenUnits found = result.value<THiddenUnits>();
    grid_->SetUnits(found);
    // From here on the weights searched are those the rows stand for, and SetNetwork compares
    // against them.
    foundOn_ = std::move(searched_);
    stale_->hide();
    QString line = QCoreApplication::translate("HiddenUnits", "%1 — прочитано рисунков: %2; молчат нейронов: %3 из %4.")
                       .arg(sourceName_)
                       .arg(found.looked)
                       .arg(found.Silent())
                       .arg(found.units.size());
    if (found.stopped)
        line += QCoreApplication::translate("HiddenUnits", " (остановлено)");
    status_->setText(line);
}

// Start and the list of sources need a deep network as well as an idle job. Stop depends on the
// job alone, so that a search can be stopped even after the network was replaced by one of another
// kind.
void THiddenUnitsPage::setRunning(bool running)
{
    start_->setEnabled(!running && deep_);
    stop_->setEnabled(running);
    source_->setEnabled(!running && deep_);
}
