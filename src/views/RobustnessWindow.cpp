/*
 * Reads spoilt glyphs with a copy of the network in a background job and turns what comes back
 * into a chart line, a name under the plot and a table by letter. Start() gathers the settings and
 * glyphs and hands them to the job; the job's ended signal leads to tryEnded(), which keeps the
 * result and redraws. tries_, names_ and lines_ are parallel lists, one index standing for one
 * try, so they grow together and are emptied together. showDistortion() rebuilds the plot from
 * them and sets shown_, by which fitAxes() and showGuesses() then pick their tries.
 */
#include "views/RobustnessWindow.h"

#include "lessons/TestFolder.h"
#include "letters/Alphabet.h"
#include "network/NetworkCopy.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/Evaluation.h"
#include "views/GuessField.h"
#include "views/ViewsHost.h"
#include "views/JobProgress.h"

#include <QChart>
#include <QCoreApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

QString kindTitle(TNetKind kind)
{
    return NetKindShortName(kind);
}

// Does not return, so callers go on without an else. The message travels as UTF-8, which is how
// loadGlyphs() decodes what() when it adds the name of the thing being read.
void fail(const QString &message)
{
    throw Exception(message.toStdString());
}

// The cell's colour: red for none read right, through yellow, to green.
QColor shareColour(double share)
{
    // Hue is a fraction of the colour circle, and a third of it is green: a share of 0 gives 0
    // (red), 0.5 gives 1/6 (yellow), 1 gives 1/3 (green). The low saturation keeps the figure in
    // the cell readable.
    return QColor::fromHsvF(float(share / 3.0), 0.35f, 1.0f);
}

} // namespace

// A free function has no tr() of its own, so the texts name the window's translation context by
// hand. A value outside the cases gives an empty unit.
QString DistortionUnit(TDistortion kind)
{
    switch (kind) {
    case TDistortion::Noise:
        return QCoreApplication::translate("TRobustnessWindow", "% точек заменено");
    case TDistortion::Shift:
        return QCoreApplication::translate("TRobustnessWindow", "точек сдвига");
    case TDistortion::Rotation:
        return QCoreApplication::translate("TRobustnessWindow", "градусов поворота");
    case TDistortion::Pen:
        return QCoreApplication::translate("TRobustnessWindow", "точек тоньше (−) или толще (+)");
    }
    return {};
}


// Members are initialised in the order the class declares them, not the order written here:
// namesBox_ and guesses_ must stay declared before nameRows_ and guessRows_, which are built on
// them. testFolder must be callable, since updateSources() calls it before the constructor ends.
TRobustnessWindow::TRobustnessWindow(TViewsHost &host, std::function<QString()> testFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), host_(host), testFolder_(std::move(testFolder)), source_(new QComboBox(this)),
      distortion_(new QComboBox(this)), strengths_(new QLineEdit(this)), seed_(new QSpinBox(this)),
      guessField_(new TGuessField(tr("например: ниже половины при шуме 15 %"), this)),
      start_(new QPushButton(tr("Испытать"), this)), stop_(new QPushButton(tr("Остановить"), this)),
      clear_(new QPushButton(tr("Убрать линии"), this)), progress_(new QProgressBar(this)), status_(new QLabel(this)),
      chartView_(new QChartView(this)), strengthAxis_(new QValueAxis(this)), accuracyAxis_(new QValueAxis(this)),
      table_(new QTableWidget(this)), namesBox_(new QWidget(this)), nameRows_(new QVBoxLayout(namesBox_)),
      guesses_(new QWidget(this)), guessRows_(new QVBoxLayout(guesses_))
{
    setObjectName(QStringLiteral("robustnessWindow"));
    setWindowTitle(tr("Испытание на искажениях"));
    source_->setObjectName(QStringLiteral("RobustnessSource"));
    distortion_->setObjectName(QStringLiteral("RobustnessDistortion"));
    strengths_->setObjectName(QStringLiteral("RobustnessStrengths"));
    seed_->setObjectName(QStringLiteral("RobustnessSeed"));
    table_->setObjectName(QStringLiteral("RobustnessTable"));
    guessField_->setObjectName(QStringLiteral("RobustnessGuessField"));
    guesses_->setObjectName(QStringLiteral("RobustnessGuesses"));
    namesBox_->setObjectName(QStringLiteral("RobustnessNames"));
    for (QVBoxLayout *rows : {nameRows_, guessRows_}) {
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
    }
    for (const TDistortion kind : AllDistortions())
        distortion_->addItem(DistortionTitle(kind), int(kind));
    seed_->setRange(0, INT_MAX);
    // As the command line's --seed, so that a try with the defaults prints
    // the figures of one without.
    seed_->setValue(1);
    // The test folder's whole path may be long: the box shows its start.
    source_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    source_->setMinimumContentsLength(24);
    stop_->setEnabled(false);
    // A range of 0 to 0 would make the bar show a moving busy sign; 0 to 1 at 0 shows an empty one
    // until Start() sets the real total.
    progress_->setRange(0, 1);
    progress_->setValue(0);

    // The axes must be on the chart before showDistortion() at the end of the constructor, as
    // lines can be attached only to axes the chart already has.
    buildChart();
    layOut();

    // Choosing another distortion replaces whatever strengths were typed, since figures in one
    // unit mean nothing in another. They are joined by spaces, in the form Start() hands to
    // ParseStrengths().
    const auto defaults = [this] {
        QStringList texts;
        for (const int strength : DefaultStrengths(TDistortion(distortion_->currentData().toInt())))
            texts << QString::number(strength);
        strengths_->setText(texts.join(u' '));
        strengthAxis_->setTitleText(DistortionUnit(TDistortion(distortion_->currentData().toInt())));
    };
    defaults();
    connect(distortion_, &QComboBox::currentIndexChanged, this, defaults);
    connect(distortion_, &QComboBox::currentIndexChanged, this,
            [this] { showDistortion(TDistortion(distortion_->currentData().toInt())); });
    // Start() refuses by throwing, and an exception must not leave a slot into Qt's event loop, so
    // the click goes through Guard.
    connect(start_, &QPushButton::clicked, this, [this] { Guard([this] { Start(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
    connect(clear_, &QPushButton::clicked, this, [this] { clearLines(); });
    FollowJobProgress(try_, *progress_);
    // A result that holds no TRobustness comes out of value() as a default one, so tryEnded() can
    // be called the same way after a failure.
    connect(&try_, &TBackgroundJob::ended, this, [this](const QVariant &result, const QString &error) {
        tryEnded(result.value<TRobustness>(), error);
    });
    updateSources();
    showDistortion(TDistortion(distortion_->currentData().toInt()));
}

void TRobustnessWindow::buildChart()
{
    QChart *chart = chartView_->chart();
    chart->setTitle(tr("Доля прочитанных верно"));
    chart->setLocale(NumberLocale());
    chart->setLocalizeNumbers(true);
    chart->addAxis(strengthAxis_, Qt::AlignBottom);
    chart->addAxis(accuracyAxis_, Qt::AlignLeft);
    // The scale stays at 0 to 100 whatever is plotted, so that heights can be compared between
    // distortions; six ticks put a label at each 20 %.
    accuracyAxis_->setRange(0.0, 100.0);
    accuracyAxis_->setTitleText(tr("верно, %"));
    accuracyAxis_->setLabelFormat(QStringLiteral("%.0f"));
    accuracyAxis_->setTickCount(6);
    strengthAxis_->setLabelFormat(QStringLiteral("%.0f"));
    // The tries' names are under the plot, as wide as the window.
    chart->legend()->hide();
    chartView_->setRenderHint(QPainter::Antialiasing);
    // Narrow enough, with the table, for the room beside the main window.
    chartView_->setMinimumSize(280, 300);
}

void TRobustnessWindow::layOut()
{
    auto *form = new QFormLayout;
    form->addRow(tr("Образцы:"), source_);
    form->addRow(tr("Искажение:"), distortion_);
    form->addRow(tr("Силы:"), strengths_);
    form->addRow(tr("Зерно:"), seed_);
    form->addRow(guessField_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(clear_);
    buttons->addStretch();

    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setDefaultSectionSize(18);
    table_->horizontalHeader()->setDefaultSectionSize(36);
    table_->setMinimumWidth(120);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(chartView_);
    splitter->addWidget(table_);
    // Extra width goes to the chart, the table keeping its own. The starting sizes add up to the
    // 800 that OpeningSize() asks for at most.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({500, 300});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    layout->addWidget(splitter, 1);
    layout->addWidget(namesBox_);
    // Under the plot and the table, as wide as the window: the plot alone
    // leaves a guess too little room beside a projector's main window.
    layout->addWidget(guesses_);
}

QSize TRobustnessWindow::OpeningSize(const QSize &available)
{
    // A free area of 1024 by 600 gives 800 by 600: each side is cut on its own.
    return QSize(std::min(800, available.width()), std::min(640, available.height()));
}

QChart *TRobustnessWindow::Chart() const
{
    return chartView_->chart();
}

QStringList TRobustnessWindow::TryNames() const
{
    return names_;
}

bool TRobustnessWindow::Running() const
{
    return try_.Running();
}

void TRobustnessWindow::updateSources()
{
    const QString folder = testFolder_();
    // The choice is read before clear(), which resets it. On the first call the box is empty and
    // its index is -1, so the first entry is taken. loadGlyphs() and Start() tell the sources
    // apart by index, 0 being the test folder, so the order of the two entries matters.
    const int chosen = std::max(0, source_->currentIndex());
    source_->clear();
    source_->addItem(folder.isEmpty() ? tr("папка проверки (не выбрана)") : tr("папка проверки: %1").arg(folder));
    source_->addItem(tr("обучающие образцы"));
    source_->setCurrentIndex(chosen);
}

void TRobustnessWindow::showEvent(QShowEvent *event)
{
    // The folder may have been changed while the window was hidden. During a try the list is left
    // as it was when the try began.
    if (!Running())
        updateSources();
    QWidget::showEvent(event);
}

void TRobustnessWindow::closeEvent(QCloseEvent *event)
{
    // The try ends on its own thread after the strength it is reading; what
    // it found by then is still plotted.
    Stop();
    QWidget::closeEvent(event);
}

std::vector<TLabelledGlyph> TRobustnessWindow::loadGlyphs(QString &where) const
{
    QString reading;
    std::vector<TLabelledGlyph> glyphs;
    try {
        if (source_->currentIndex() == 0) {
            where = testFolder_();
            if (where.isEmpty())
                fail(tr("Папка проверки не выбрана: выберите её в меню «Сеть»."));
            glyphs = LoadTestSamples(where, nullptr, &reading);
        } else {
            where = tr("обучающие образцы");
            glyphs = LoadTaughtSamples(host_.Session().TaughtFolders(), &reading);
        }
    } catch (const std::exception &error) {
        // With nothing in reading, the error did not come from a particular thing being read, as
        // with the refusal above for an unchosen folder, and goes on unchanged. Otherwise the
        // message is wrapped with what was being read.
        if (reading.isEmpty())
            throw;
        fail(tr("Не читается %1: %2").arg(reading, QString::fromUtf8(error.what())));
    }
    return glyphs;
}

void TRobustnessWindow::Start()
{
    if (Running())
        return;
    TLetterNetwork &network = host_.Session().Network();
    if (!network.Exists())
        fail(tr("Сеть не создана: создайте или загрузите её, затем испытайте."));
    const TDistortion kind = TDistortion(distortion_->currentData().toInt());
    std::vector<int> strengths = ParseStrengths(strengths_->text());
    // The box allows nothing below 0, so the cast changes no value.
    const quint32 seed = quint32(seed_->value());
    QString where;
    std::vector<TLabelledGlyph> glyphs = loadGlyphs(where);
    if (glyphs.empty())
        fail(tr("В «%1» нет образцов букв.").arg(where));
    // The checks above come first, so a refusal leaves the fields of the previous try alone. The
    // number is one more than the tries kept: a try that ends without a point leaves its number to
    // the next, and after clearing the count begins at 1 again.
    tryName_ = tr("№%1 %2, %3, зерно %4")
                   .arg(names_.size() + 1)
                   .arg(kindTitle(network.Kind()), DistortionTitle(kind))
                   .arg(seed);
    const bool folder = source_->currentIndex() == 0;
    // The held-out folder's Russian name is said in the interface's words.
    const QString folderName = QDir(where).dirName() == QDir(HeldOutFolder(QStringLiteral("/"))).dirName()
                                   ? tr("папке проверки")
                                   : QDir(where).dirName();
    trySource_ = tr("%1 (%2)").arg(folder ? folderName : where).arg(glyphs.size());
    tryGuess_ = guessField_->Guess();
    // One step for each glyph at each strength: 5 strengths of 200 glyphs make 1000. It is counted
    // here because both vectors are moved into the job below.
    const int total = int(strengths.size() * glyphs.size());

    // The try reads a copy of the network and glyphs of its own.
    std::shared_ptr<TLetterNetwork> copy = CopyOfNetwork(network);
    // The job's function holds all it needs and touches no member of the window, so the lesson's
    // network and the settings can change while it runs. The shared pointer keeps the copied
    // network alive as long as the function exists.
    try_.Start([copy, glyphs = std::move(glyphs), kind, strengths = std::move(strengths), seed](TJobControl &control) {
        const auto progress = [&control](int done, int total) { control.Progress(done, total); };
        return QVariant::fromValue(TryDistortion(*copy, glyphs, kind, strengths, seed, progress, control.StopRequest()));
    });
    progress_->setRange(0, total);
    progress_->setValue(0);
    status_->setText(tr("Испытывается: %1 на %2").arg(tryName_, trySource_));
    // The guess is already kept in tryGuess_; the empty field is ready for the next try.
    guessField_->Clear();
    setRunning(true);
}

void TRobustnessWindow::Stop()
{
    // Only asks: the buttons change back when tryEnded() runs.
    try_.RequestStop();
}

void TRobustnessWindow::WaitForTry()
{
    try_.Wait();
}

void TRobustnessWindow::setRunning(bool running)
{
    // Clearing is locked because the running try already has its number: with two tries kept it is
    // №3, and would stand first in an emptied list. The distortion is locked so that the box still
    // names the kind tryEnded() plots. Strengths, seed and guess stay open, as Start() has taken
    // its own copies.
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    clear_->setEnabled(!running);
    source_->setEnabled(!running);
    distortion_->setEnabled(!running);
}

void TRobustnessWindow::tryEnded(const TRobustness &result, const QString &error)
{
    setRunning(false);
    QString name = tryName_;
    if (result.stopped)
        name += tr(" (остановлено)");
    // A stopped try keeps the strengths it finished; one with no points adds nothing to the lists.
    // The try and its name must be stored before addLine(), which redraws from all three lists.
    if (!result.points.empty()) {
        tries_.push_back(result);
        tries_.back().guess = tryGuess_;
        names_ << name;
        addLine(result, name);
        showLetters(result);
    }
    status_->setText(error.isEmpty() ? tr("%1 на %2").arg(name, trySource_) : tr("Не удалось: %1").arg(error));
    // The error box comes last, when the controls and the status are already up to date.
    if (!error.isEmpty())
        ShowErrorBox(error);
}

void TRobustnessWindow::addLine(const TRobustness &result, const QString &name)
{
    auto *series = new QLineSeries(this);
    series->setName(name);
    // The accuracy is a fraction and the axis is in per cent: 0.85 is plotted at 85.
    for (const TRobustnessPoint &point : result.points)
        series->append(point.strength, 100.0 * point.Accuracy());
    series->setPointsVisible(true);
    lines_.push_back(series);
    showDistortion(result.kind);
}

void TRobustnessWindow::showDistortion(TDistortion kind)
{
    // Strengths of different distortions have different units: each has
    // its plot, the lines of its own tries only.
    shown_ = kind;
    QChart *chart = Chart();
    // Removing a series does not delete it: the chart gives it up, and lines_ still points to it
    // for the next time its distortion is shown.
    for (QAbstractSeries *series : chart->series())
        chart->removeSeries(series);
    for (std::size_t i = 0; i < tries_.size(); ++i)
        if (tries_[i].kind == kind) {
            // A series must be on the chart before axes can be attached to it. Adding it also lets
            // the chart's theme give it a colour, which showGuesses() reads below, so that call
            // has to come after this loop.
            chart->addSeries(lines_[i]);
            lines_[i]->attachAxis(strengthAxis_);
            lines_[i]->attachAxis(accuracyAxis_);
        }
    chart->setTitle(tr("Доля прочитанных верно: %1").arg(DistortionTitle(kind)));
    strengthAxis_->setTitleText(DistortionUnit(kind));
    fitAxes();
    showGuesses();
}

namespace {

// Replaces the lines of rows, in box, with one line of text(i) for each try
// i that show(i) accepts, by the colour of its line.
void fillLines(QWidget &box, QVBoxLayout &rows, const QString &name, const std::vector<QLineSeries *> &lines,
               const std::function<bool(std::size_t)> &show, const std::function<QString(std::size_t)> &text)
{
    // takeAt() only takes the item out of the layout, so both the widget and the item are deleted
    // by hand, the widget first because it is reached through the item. The loop ends when the
    // layout has no item left and gives null.
    while (QLayoutItem *row = rows.takeAt(0)) {
        delete row->widget();
        delete row;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (show(i)) {
            auto *line = new TElidedLine(&box);
            // Object names count from 0 with the index, while the texts for the class count from
            // 1.
            line->setObjectName(name.arg(i));
            line->SetText(text(i), lines[i]->color());
            rows.addWidget(line);
        }
    // A box without lines is hidden, so that it takes no room in the window.
    box.setVisible(rows.count() > 0);
}

QList<TElidedLine *> linesOf(const QVBoxLayout &rows)
{
    QList<TElidedLine *> shown;
    for (int i = 0; i < rows.count(); ++i)
        if (auto *line = dynamic_cast<TElidedLine *>(rows.itemAt(i)->widget()))
            shown << line;
    return shown;
}

} // namespace

void TRobustnessWindow::showGuesses()
{
    fillLines(*namesBox_, *nameRows_, QStringLiteral("RobustnessName%1"), lines_,
              [this](std::size_t i) { return tries_[i].kind == shown_; }, [this](std::size_t i) { return names_[qsizetype(i)]; });
    // The try's number is the one in its name, as both count places in the same list. The guess is
    // put in by the last arg(), so a per cent sign typed by the class is not taken for a place
    // marker.
    fillLines(*guesses_, *guessRows_, QStringLiteral("RobustnessGuess%1"), lines_,
              [this](std::size_t i) { return tries_[i].kind == shown_ && !tries_[i].guess.isEmpty(); },
              [this](std::size_t i) { return tr("№%1 — прогноз класса: «%2»").arg(i + 1).arg(tries_[i].guess); });
}

QList<TElidedLine *> TRobustnessWindow::GuessLines() const
{
    return linesOf(*guessRows_);
}

QList<TElidedLine *> TRobustnessWindow::NameLines() const
{
    return linesOf(*nameRows_);
}

QList<QLineSeries *> TRobustnessWindow::ShownLines() const
{
    QList<QLineSeries *> shown;
    // The cast holds because showDistortion() is the only place that adds series, and it takes
    // them from lines_.
    for (QAbstractSeries *series : Chart()->series())
        shown << static_cast<QLineSeries *>(series);
    return shown;
}

void TRobustnessWindow::fitAxes()
{
    int low = 0, high = 1;
    bool any = false;
    for (const TRobustness &result : tries_)
        if (result.kind == shown_)
            for (const TRobustnessPoint &point : result.points) {
                // The first point replaces the starting values instead of being compared with
                // them: strengths from 5 to 15 give a scale from 5, not from 0.
                low = any ? std::min(low, point.strength) : point.strength;
                high = any ? std::max(high, point.strength) : point.strength;
                any = true;
            }
    // An empty plot shows a scale of whole figures.
    if (!any)
        high = 10;
    // A try of one strength, say 5, would leave the axis without width; it becomes 5 to 6.
    // applyNiceNumbers() may then widen the range to round ticks.
    if (high == low)
        ++high;
    strengthAxis_->setRange(low, high);
    strengthAxis_->applyNiceNumbers();
}

void TRobustnessWindow::clearLines()
{
    // The lines go with everything that named them: the table, the words
    // under the buttons.
    QChart *chart = Chart();
    // The chart owns the series it shows, so they are taken off it before they are deleted; lines_
    // also holds those of distortions not shown now.
    for (QAbstractSeries *series : chart->series())
        chart->removeSeries(series);
    for (QLineSeries *series : lines_)
        delete series;
    lines_.clear();
    tries_.clear();
    names_.clear();
    // clear() empties cells and headers but keeps the table's size, so the counts are set to 0 as
    // well.
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    status_->clear();
    // With the lists empty, this leaves a bare plot for the chosen distortion and hides the names
    // and guesses. It has to follow the clearing, since it plots whatever lines_ still holds.
    showDistortion(TDistortion(distortion_->currentData().toInt()));
}

void TRobustnessWindow::showLetters(const TRobustness &result)
{
    const int columns = int(result.points.size());
    // The counts are set before the labels, because the labels fill only rows and columns that
    // exist.
    table_->clear();
    table_->setColumnCount(columns);
    table_->setRowCount(34);
    QStringList strengths, letters{tr("все")};
    for (const TRobustnessPoint &point : result.points)
        strengths << QString::number(point.strength);
    for (int k = 1; k <= LetterCount; ++k)
        letters << LetterText(k);
    table_->setHorizontalHeaderLabels(strengths);
    table_->setVerticalHeaderLabels(letters);
    for (int column = 0; column < columns; ++column) {
        const TRobustnessPoint &point = result.points[std::size_t(column)];
        for (int row = 0; row < 34; ++row) {
            // Row 0 is for all letters together. Letters are numbered from 1 and the arrays from
            // 0, so row 5 is headed LetterText(5) and reads rightOf[4].
            const int right = row == 0 ? point.right : point.rightOf[row - 1];
            const int total = row == 0 ? point.total : point.totalOf[row - 1];
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // A letter with no samples has no share: the dash avoids dividing by zero, and the
            // cell stays uncoloured so that it is not taken for one read wrong.
            if (total == 0) {
                item->setText(QStringLiteral("—"));
            } else {
                const double share = double(right) / total;
                // With 45 right of 60 the share is 0.75: the cell shows 75, its tooltip both
                // counts, and its hue is 0.25, between yellow and green.
                item->setText(QString::number(qRound(100.0 * share)));
                item->setToolTip(tr("%1 из %2").arg(right).arg(total));
                item->setBackground(shareColour(share));
            }
            table_->setItem(row, column, item);
        }
    }
}
