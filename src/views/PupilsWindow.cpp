/*
 * Measures how well a network reads each pupil's samples when taught without them, beside one
 * taught on everybody's, and shows both shares in a table and a bar chart. Start collects the
 * samples, the starting network and the settings on the window's thread and hands them to a
 * background job. The job's progress moves the bar, and its end arrives in checkEnded, which fills
 * both displays from the same result. Stopping is only a request, so the buttons change back when
 * the job has really ended.
 */
#include "views/PupilsWindow.h"

#include "letters/Alphabet.h"
#include "network/SampleFolders.h"
#include "network/WholeNetwork.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"
#include "views/ViewsHost.h"
#include "views/JobProgress.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <memory>

namespace {

// The cell's colour: red for none read right, through yellow, to green.
QColor shareColour(double share)
{
    // A third of the hue circle is green, so share 0 gives hue 0 (red), 0.5 gives 1/6 (yellow) and
    // 1 gives 1/3 (green). The low saturation keeps the colour pale behind the cell's text.
    return QColor::fromHsvF(float(share / 3.0), 0.35f, 1.0f);
}

// The share as a whole percentage, as the table and the bars show it.
int percent(const TEvaluation &evaluation)
{
    // Rounded to the nearest whole: 2 right of 3 is 66.67 and shows as 67.
    return qRound(100.0 * evaluation.Accuracy());
}

// The order must match the header labels set in layOut. Columns stands last and so equals the
// number of columns, 5.
enum Column { PupilColumn, SamplesColumn, WithoutColumn, WithColumn, HardestColumn, Columns };

} // namespace

// Qt::Window makes it a window of its own even when it has a parent.
TPupilsWindow::TPupilsWindow(TViewsHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), host_(host), lesson_(new QLabel(this)), passes_(new QSpinBox(this)),
      start_(new QPushButton(tr("Проверить"), this)), stop_(new QPushButton(tr("Остановить"), this)),
      progress_(new QProgressBar(this)), status_(new QLabel(this)), table_(new QTableWidget(this)),
      chartView_(new QChartView(this)), bars_(new QBarSeries(this)), pupilAxis_(new QBarCategoryAxis(this)),
      shareAxis_(new QValueAxis(this))
{
    setObjectName(QStringLiteral("pupilsWindow"));
    setWindowTitle(tr("Проверка по ученикам"));
    passes_->setObjectName(QStringLiteral("PupilsPasses"));
    table_->setObjectName(QStringLiteral("PupilsTable"));
    lesson_->setWordWrap(true);
    status_->setWordWrap(true);
    passes_->setRange(1, 1000);
    passes_->setValue(20);
    stop_->setEnabled(false);
    // A range of 0 to 0 would make the bar show endless activity; 0 to 1 with value 0 shows an
    // empty one.
    progress_->setRange(0, 1);
    progress_->setValue(0);

    buildChart();
    layOut();

    connect(start_, &QPushButton::clicked, this, [this] { Guard([this] { Start(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
    FollowJobProgress(check_, *progress_);
    // After a failure the result may hold no TPupilCheck, and value() then gives a default one.
    // checkEnded therefore looks at the error first.
    connect(&check_, &TBackgroundJob::ended, this, [this](const QVariant &result, const QString &error) {
        checkEnded(result.value<TPupilCheck>(), error);
    });
    describeLesson();
}

// Builds the fixed parts once; showChart later changes only the bar sets and the pupils' names.
void TPupilsWindow::buildChart()
{
    QChart *chart = chartView_->chart();
    chart->setTitle(tr("Доля образцов ученика, прочитанных верно"));
    chart->setLocale(NumberLocale());
    chart->setLocalizeNumbers(true);
    chart->addSeries(bars_);
    chart->addAxis(pupilAxis_, Qt::AlignBottom);
    chart->addAxis(shareAxis_, Qt::AlignLeft);
    // A series can be tied to an axis only after both are in the chart, so these calls follow
    // addSeries and addAxis.
    bars_->attachAxis(pupilAxis_);
    bars_->attachAxis(shareAxis_);
    bars_->setLabelsVisible(true);
    bars_->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    shareAxis_->setRange(0.0, 100.0);
    shareAxis_->setTitleText(tr("верно, %"));
    shareAxis_->setLabelFormat(QStringLiteral("%.0f"));
    // Six ticks over 0 to 100 fall on 0, 20, 40, 60, 80 and 100, which suits labels without
    // decimals.
    shareAxis_->setTickCount(6);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(280, 240);
}

void TPupilsWindow::layOut()
{
    auto *form = new QFormLayout;
    form->addRow(tr("Проходов обучения:"), passes_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addStretch();

    table_->setColumnCount(Columns);
    table_->setHorizontalHeaderLabels(
        {tr("Ученик"), tr("Образцов"), tr("Без его образцов, %"), tr("Со всеми, %"), tr("Труднее всего")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    // The last column, with its list of letters, takes the width left over, while the others fit
    // their contents.
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setMinimumHeight(90);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table_);
    splitter->addWidget(chartView_);
    // Index 1 is the chart: it takes the extra height when the window grows, and the table keeps
    // its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 340});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lesson_);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    layout->addWidget(splitter, 1);
}

// Wants 760 by 640 but never more than the screen space given: for 1366 by 600 it returns 760 by
// 600.
QSize TPupilsWindow::OpeningSize(const QSize &available)
{
    return QSize(std::min(760, available.width()), std::min(640, available.height()));
}

QChart *TPupilsWindow::Chart() const
{
    return chartView_->chart();
}

void TPupilsWindow::describeLesson()
{
    const TLessonSession &session = host_.Session();
    lesson_->setText(tr("Каждый ученик по очереди не участвует в обучении новой сети вида «%1»; она читает его "
                        "образцы. Для сравнения — сеть, обученная на образцах всех. Образцы учеников: %2")
                         .arg(NetKindShortName(session.Kind()), session.SampleFolder));
}

// While a check runs, the text stays as Start wrote it, since the session may have moved on to
// another kind or folder that the check does not use.
void TPupilsWindow::showEvent(QShowEvent *event)
{
    if (!Running())
        describeLesson();
    QWidget::showEvent(event);
}

// Asks the job to stop but does not wait for it, so closing does not block.
void TPupilsWindow::closeEvent(QCloseEvent *event)
{
    Stop();
    QWidget::closeEvent(event);
}

// Refuses a second run, then does on this thread what can fail early. An exception from reading
// the samples leaves before the job starts, with the buttons still set for another try.
void TPupilsWindow::Start()
{
    if (Running())
        return;
    describeLesson();
    TLessonSession &session = host_.Session();
    const TNetKind kind = session.Kind();
    QString reading;
    std::vector<TPupilSamples> pupils;
    // The two special cases stand before the general handler so that they pass on with their own
    // text. Other failures gain the name of what was being read, if reading was filled in by then.
    try {
        pupils = PupilSamples(session.SampleFolder, &reading);
    } catch (const ENoPupilSamples &) {
        throw;
    } catch (const EOnePupilOnly &) {
        throw;
    } catch (const std::exception &error) {
        if (reading.isEmpty())
            throw;
        throw Exception(tr("Не читается %1: %2").arg(reading, QString::fromUtf8(error.what())).toStdString());
    }
    const TRunSettings &settings = session.RunSettings();
    // Made here: the pixel and deep networks draw their start from the
    // program's one generator, which only this thread uses.
    std::shared_ptr<TLetterNetwork> start = session.StartNetwork();
    const QStringList shipped = KindSampleFolders(kind, session.Locations.ShippedSampleFolder());
    const QString own = session.SampleFolder;
    const int passes = passes_->value();
    const quint32 seed = OrderSeed(settings);
    // Counted before the list is moved into the job below, after which pupils can no longer be
    // relied on.
    const int pupilCount = int(pupils.size());
    // The job owns what it uses: values are captured by copy or move, and the shared pointer keeps
    // the starting network alive. It touches no widget; progress and the stop request go through
    // control.
    check_.Start([start, shipped, own, pupils = std::move(pupils), passes, seed](TJobControl &control) {
        QString failedAt;
        try {
            const auto progress = [&control](int done, int total) { control.Progress(done, total); };
            return QVariant::fromValue(
                CheckByPupil(*start, shipped, own, pupils, passes, seed, progress, control.StopRequest(), &failedAt));
        } catch (const std::exception &error) {
            if (failedAt.isEmpty())
                throw;
            throw Exception(TPupilsWindow::tr("Не удалось на образце %1: %2")
                                .arg(failedAt, QString::fromUtf8(error.what()))
                                .toStdString());
        }
    });
    // One network is taught for each pupil left out and one more on all samples, each for the
    // given passes. With 10 pupils and 20 passes that makes (10 + 1) * 20 = 220 steps.
    progress_->setRange(0, (pupilCount + 1) * passes);
    progress_->setValue(0);
    status_->setText(tr("Проверяется: %1, сеть вида «%2», %3, зерно %4.")
                         .arg(CountText(pupilCount, tr("ученик"), tr("ученика"), tr("учеников")),
                              NetKindShortName(kind),
                              CountText(passes, tr("проход"), tr("прохода"), tr("проходов")))
                         .arg(seed));
    // Comes last, so the buttons switch over only once the job has been started.
    setRunning(true);
}

void TPupilsWindow::Stop()
{
    check_.RequestStop();
}

void TPupilsWindow::WaitForCheck()
{
    check_.Wait();
}

// The number of passes is locked too: the running job and the bar's range were made from it.
void TPupilsWindow::setRunning(bool running)
{
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    passes_->setEnabled(!running);
}

// A failure leaves the table and chart of the previous check in place. A stopped check is no
// failure: it arrives as a result holding the pupils finished so far, so the status may read 3 of
// 10.
void TPupilsWindow::checkEnded(const TPupilCheck &check, const QString &error)
{
    setRunning(false);
    if (!error.isEmpty()) {
        status_->setText(tr("Не удалось: %1").arg(error));
        ShowErrorBox(error);
        return;
    }
    shown_ = check;
    showTable(check);
    showChart(check);
    QString text = tr("Проверено учеников: %1 из %2, сеть вида «%3», %4, зерно %5.")
                       .arg(check.pupils.size())
                       .arg(check.pupilCount)
                       .arg(NetKindShortName(check.kind),
                            CountText(check.passes, tr("проход"), tr("прохода"), tr("проходов")))
                       .arg(check.seed);
    if (check.stopped)
        text += tr(" Остановлено.");
    status_->setText(text);
}

// Every cell is made anew for each result. The table owns its items and deletes the one that
// setItem replaces, so nothing of an earlier check remains.
void TPupilsWindow::showTable(const TPupilCheck &check)
{
    table_->setRowCount(int(check.pupils.size()));
    for (int row = 0; row < check.pupils.size(); ++row) {
        const TPupilShare &pupil = check.pupils[row];
        // Returns the item so that the percentage cells can add their tooltip and colour after it
        // is placed.
        const auto cell = [this, row](int column, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(column == PupilColumn || column == HardestColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                   : Qt::AlignCenter);
            table_->setItem(row, column, item);
            return item;
        };
        cell(PupilColumn, PupilName(pupil.author));
        cell(SamplesColumn, QString::number(pupil.without.Total()));
        // Both shares are treated alike: the cell shows the rounded percentage, the tooltip the
        // exact counts behind it, and the colour comes from the unrounded share.
        for (const auto &[column, evaluation] : {std::pair{int(WithoutColumn), &pupil.without},
                                                 std::pair{int(WithColumn), &pupil.with}}) {
            QTableWidgetItem *item = cell(column, QString::number(percent(*evaluation)));
            item->setToolTip(tr("%1 из %2").arg(evaluation->right).arg(evaluation->Total()));
            item->setBackground(shareColour(evaluation->Accuracy()));
        }
        QStringList hardest;
        for (const THardLetter &hard : HardestLetters(pupil.without, 4)) {
            QString text = tr("%1 %2 из %3").arg(LetterText(hard.letterClass)).arg(hard.right).arg(hard.total);
            // A commonAnswer of 0 means there is no letter to name, so the addition is left out.
            // Otherwise a letter with 2 right of 5 reads as its name, the counts, and the letter
            // it was taken for.
            if (hard.commonAnswer != 0)
                text += tr(" (как %1)").arg(LetterText(hard.commonAnswer));
            hardest << text;
        }
        cell(HardestColumn, hardest.isEmpty() ? tr("все прочитаны верно") : hardest.join(QStringLiteral(", ")));
    }
}

// Bars and names are matched by position, so both sets and the list of names are filled in one
// loop over the pupils. clear() also deletes the old sets, which the series owned.
void TPupilsWindow::showChart(const TPupilCheck &check)
{
    bars_->clear();
    auto *without = new QBarSet(tr("обучена без его образцов"));
    auto *with = new QBarSet(tr("обучена со всеми"));
    QStringList names;
    for (const TPupilShare &pupil : check.pupils) {
        names << PupilName(pupil.author);
        *without << percent(pupil.without);
        *with << percent(pupil.with);
    }
    bars_->append(without);
    bars_->append(with);
    pupilAxis_->clear();
    pupilAxis_->append(names);
    shareAxis_->setRange(0.0, 100.0);
}
