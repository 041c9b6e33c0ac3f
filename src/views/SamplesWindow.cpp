/*
 * Surveys the taught folders and shows the result as bars, a tree of duplicates and a table of
 * files left out, then ranks the samples the network reads worst. Refresh surveys on the calling
 * thread, fills those views at once and hands copies of the network and the survey to a background
 * job. The job's end comes back through readingEnded, which fills the first tab. Rows of worst_
 * hold indices into survey_.samples, so the two must come from the same survey: Refresh cancels
 * the old reading and empties worst_ whenever it replaces survey_. A clicked row finds its sample
 * by the path stored under PathRole.
 */
#include "views/SamplesWindow.h"

#include "letters/Alphabet.h"
#include "lessons/TestFolder.h"
#include "network/NetworkCopy.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"
#include "views/ViewsHost.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The role under which a row keeps its sample's path.
constexpr int PathRole = Qt::UserRole + 1;

// The table that the item is set into takes ownership of it. Without a path the role stays unset
// and reads back as an empty string, which the click handlers ignore.
QTableWidgetItem *cell(const QString &text, const QString &path = {})
{
    auto *item = new QTableWidgetItem(text);
    if (!path.isEmpty()) {
        item->setData(PathRole, path);
        item->setToolTip(path);
    }
    return item;
}

// An output as a percentage with a tenth, as the views give outputs; one
// above zero that rounds to nothing is "<0,1%", so that it is not taken for
// an exact zero. A taught network's outputs are often far below that.
QString outputText(double value)
{
    // Tested first, since a NaN fails both comparisons below and would reach PercentText as if it
    // were a number.
    if (std::isnan(value))
        return QStringLiteral("—");
    // With a tenth of a percent shown, 0.0003 (0.03%) would round to zero, so it becomes the least
    // step, 0.001, behind a "<". An exact 0.0 skips this and is printed as zero.
    if (value > 0.0 && value < 0.0005)
        return u'<' + PercentText(0.001);
    return PercentText(value);
}

// A lead of one output over another, in percent, with its sign.
QString marginText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("—");
    const QString text = PercentText(value);
    // The sign is judged on the rounded text, not on the value: a lead of 0.0002 reads the same as
    // zero and so gets no plus. A leading hyphen is exchanged for a true minus sign.
    return text.startsWith(u'-') ? QStringLiteral("−") + text.mid(1) : text == PercentText(0.0) ? text : u'+' + text;
}

QString fileName(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole name is kept.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QTableWidget *table(QWidget *parent, const QStringList &headers, const char *name)
{
    auto *widget = new QTableWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setColumnCount(int(headers.size()));
    widget->setHorizontalHeaderLabels(headers);
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->verticalHeader()->hide();
    widget->verticalHeader()->setDefaultSectionSize(20);
    widget->horizontalHeader()->setStretchLastSection(true);
    return widget;
}

} // namespace

TSampleBars::TSampleBars(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SampleBars"));
    setMinimumHeight(140);
}

// The few-samples flags are worked out once here rather than at each repaint, so counts and
// colours change together.
void TSampleBars::SetCounts(const std::array<int, LetterCount> &countOf)
{
    counts_ = countOf;
    few_ = FewSamples(countOf);
    update();
}

QSize TSampleBars::sizeHint() const
{
    return QSize(LetterCount * 18, 160);
}

void TSampleBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = painter.fontMetrics();
    const int labels = metrics.height() + 2;
    // A strip one label high is kept free above the bars, so that the count over the tallest one
    // still fits in the widget.
    const int top = labels;
    const int bottom = height() - labels;
    const double step = double(width()) / LetterCount;
    // At least 1, so that a survey without samples draws empty bars instead of dividing by zero.
    const int most = std::max(1, *std::max_element(counts_.begin(), counts_.end()));
    for (int k = 0; k < LetterCount; ++k) {
        const int left = int(k * step);
        // Computed just as the next letter's left edge is, so columns meet without gaps or
        // overlaps when the width does not divide evenly.
        const int right = int((k + 1) * step);
        // Multiplied before dividing, as these are integers: 10 samples of at most 40 over 100
        // pixels give 1000 / 40 = 25. Dividing first would give 0 for every bar but the tallest.
        const int bar = (bottom - top) * counts_[k] / most;
        const QColor colour = few_[k] ? QColor(0xd9, 0x53, 0x4f) : QColor(0x4a, 0x7e, 0xbb);
        painter.fillRect(QRect(left + 2, bottom - bar, right - left - 4, bar), colour);
        painter.setPen(few_[k] ? colour : palette().text().color());
        // Letter classes count from 1, the arrays from 0.
        painter.drawText(QRect(left, bottom, right - left, labels), Qt::AlignCenter, LetterText(k + 1));
        painter.drawText(QRect(left, bottom - bar - labels, right - left, labels), Qt::AlignHCenter | Qt::AlignBottom,
                         QString::number(counts_[k]));
    }
}

QString NotTaughtText(const TNotTaught &file)
{
    // Only an unreadable file and one of the wrong size use detail, which carries the error or the
    // size found. There is no default case; a value outside the enumeration falls through to an
    // empty text.
    switch (file.reason) {
    case TNotTaughtReason::Folder:
        return QCoreApplication::translate("TSamplesWindow", "папка: образцы в ней не берутся");
    case TNotTaughtReason::NotBmp:
        return QCoreApplication::translate("TSamplesWindow", "в имени нет «bmp»");
    case TNotTaughtReason::NoLetter:
        return QCoreApplication::translate("TSamplesWindow", "имя не начинается с буквы");
    case TNotTaughtReason::Unreadable:
        return QCoreApplication::translate("TSamplesWindow", "не читается: %1").arg(file.detail);
    case TNotTaughtReason::WrongSize:
        return QCoreApplication::translate("TSamplesWindow", "размер %1 точек, а нужен 32×32").arg(file.detail);
    case TNotTaughtReason::NoInk:
        return QCoreApplication::translate("TSamplesWindow", "пустой рисунок");
    }
    return {};
}

TSamplesWindow::TSamplesWindow(TViewsHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), host_(host), folders_(new QLabel(this)), summary_(new QLabel(this)),
      bars_(new TSampleBars(this)), pages_(new QTabWidget(this)),
      worstTable_(table(this, {tr("Файл"), tr("Буква"), tr("Ответ"), tr("Выход своей"), tr("Перевес над другой")}, "WorstSamples")),
      duplicates_(new QTreeWidget(this)),
      notTaught_(table(this, {tr("Файл"), tr("Почему не взят")}, "NotTaughtFiles"))
{
    setObjectName(QStringLiteral("samplesWindow"));
    setWindowTitle(tr("Образцы"));
    folders_->setWordWrap(true);
    folders_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setObjectName(QStringLiteral("SamplesSummary"));
    duplicates_->setObjectName(QStringLiteral("DuplicateSamples"));
    duplicates_->setHeaderHidden(true);
    // The order matters: later code renames these tabs by index, 0 for the worst, 1 for the
    // duplicates and 2 for the files not taught.
    pages_->addTab(worstTable_, tr("Хуже всего"));
    pages_->addTab(duplicates_, tr("Повторы"));
    pages_->addTab(notTaught_, tr("Не взяты"));
    auto *refresh = new QPushButton(tr("Обновить"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folders_);
    layout->addWidget(summary_);
    layout->addWidget(bars_);
    layout->addWidget(pages_, 1);
    layout->addWidget(refresh, 0, Qt::AlignRight);

    // Copied into both click handlers. The heading rows of the duplicates tree carry no path, so a
    // click on one opens nothing.
    const auto open = [this](const QString &path) {
        if (!path.isEmpty())
            Guard([this, &path] { host_.OpenSample(path); });
    };
    connect(worstTable_, &QTableWidget::itemClicked, this,
            [open](QTableWidgetItem *item) { open(item->data(PathRole).toString()); });
    connect(duplicates_, &QTreeWidget::itemClicked, this,
            [open](QTreeWidgetItem *item) { open(item->data(0, PathRole).toString()); });
    connect(refresh, &QPushButton::clicked, this, [this] { Guard([this] { Refresh(); }); });
    connect(&reading_, &TBackgroundJob::ended, this,
            [this](const QVariant &worst, const QString &error) { readingEnded(worst, error); });
}

QSize TSamplesWindow::OpeningSize(const QSize &available)
{
    return QSize(std::min(680, available.width()), std::min(640, available.height()));
}

void TSamplesWindow::Refresh()
{
    // What a reading of the folders as they were would find is of no use.
    reading_.Cancel();
    const QStringList folders = host_.Session().TaughtFolders();
    {
        // The guard puts the cursor back at the end of the block even when the survey throws;
        // survey_ then keeps its former contents.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        survey_ = SurveySamples(folders);
    }
    // The held-out folder of samples to test with is kept out of teaching
    // on purpose: no file left out by mistake.
    QStringList heldOut;
    // Both sides of the comparison go through cleanPath, so that a trailing slash or a doubled one
    // does not keep the held-out folder in the list.
    for (const QString &folder : folders)
        heldOut << QDir::cleanPath(HeldOutFolder(FolderWithSlash(folder)));
    survey_.notTaught.removeIf([&heldOut](const TNotTaught &file) {
        return file.reason == TNotTaughtReason::Folder && heldOut.contains(QDir::cleanPath(file.path));
    });
    folders_->setText(tr("Папки обучения: %1").arg(folders.join(QStringLiteral(", "))));
    showSurvey();
    // The old rows index the survey just replaced, so they go before the table is filled again.
    worst_.clear();
    showWorst();
    const TLetterNetwork &network = host_.Session().Network();
    if (!network.Exists()) {
        // Set after showWorst, which writes its own count into the same tab. With no network the
        // table stays empty and no reading starts.
        pages_->setTabText(0, tr("Хуже всего (нет сети)"));
        return;
    }
    // The worst samples are read by a copy of the network and of the survey.
    std::shared_ptr<TLetterNetwork> copy = CopyOfNetwork(network);
    // The job owns both copies, so teaching may go on and survey_ may be replaced while it reads.
    // The indices it returns refer to the survey it was given.
    reading_.Start([copy, survey = survey_](TJobControl &control) {
        return QVariant::fromValue(DoubtfulSamples(*copy, survey, WorstCount, control.StopRequest()));
    });
    pages_->setTabText(0, tr("Хуже всего (читается…)"));
}

void TSamplesWindow::WaitForReading()
{
    reading_.Wait();
}

void TSamplesWindow::readingEnded(const QVariant &worst, const QString &error)
{
    // A result that holds no such list converts to an empty one, so a failed reading leaves an
    // empty table and a count of 0 in the tab.
    worst_ = worst.value<std::vector<TDoubtfulSample>>();
    showWorst();
    if (!error.isEmpty())
        ShowErrorBox(error);
}

void TSamplesWindow::showSurvey()
{
    bars_->SetCounts(survey_.countOf);
    int few = 0;
    // The same rule colours the bars, so this number agrees with the bars drawn in red.
    for (const bool isFew : FewSamples(survey_.countOf))
        few += isFew;
    // Duplicates are counted in groups: three files with the same pixels add one, not three.
    summary_->setText(tr("Образцов: %1; букв, где их мало: %2; повторов: %3; не взято файлов: %4.")
                          .arg(survey_.samples.size())
                          .arg(few)
                          .arg(survey_.duplicates.size())
                          .arg(survey_.notTaught.size()));

    // Deletes the items of the last survey; without it each refresh would add its groups below the
    // old ones.
    duplicates_->clear();
    for (const std::vector<int> &group : survey_.duplicates) {
        auto *top = new QTreeWidgetItem(duplicates_);
        top->setText(0, tr("Одинаковые точки: %1").arg(CountText(qsizetype(group.size()), tr("файл"), tr("файла"), tr("файлов"))));
        for (const int n : group) {
            // A group holds indices into survey_.samples, not paths.
            const QString &path = survey_.samples[std::size_t(n)].path;
            auto *child = new QTreeWidgetItem(top);
            child->setText(0, path);
            child->setData(0, PathRole, path);
        }
        top->setExpanded(true);
    }
    pages_->setTabText(1, tr("Повторы (%1)").arg(survey_.duplicates.size()));

    // Rows beyond the new count are deleted with their items; in those that stay, setItem replaces
    // the old item.
    notTaught_->setRowCount(int(survey_.notTaught.size()));
    for (int row = 0; row < notTaught_->rowCount(); ++row) {
        const TNotTaught &file = survey_.notTaught[row];
        // Made without a path, so only the tooltip tells where the file lies.
        notTaught_->setItem(row, 0, cell(fileName(file.path)));
        notTaught_->item(row, 0)->setToolTip(file.path);
        notTaught_->setItem(row, 1, cell(NotTaughtText(file)));
    }
    notTaught_->resizeColumnToContents(0);
    pages_->setTabText(2, tr("Не взяты (%1)").arg(survey_.notTaught.size()));
}

void TSamplesWindow::showWorst()
{
    worstTable_->setRowCount(int(worst_.size()));
    for (int row = 0; row < int(worst_.size()); ++row) {
        const TDoubtfulSample &doubtful = worst_[std::size_t(row)];
        const TSurveyedSample &sample = survey_.samples[std::size_t(doubtful.sample)];
        worstTable_->setItem(row, 0, cell(fileName(sample.path), sample.path));
        worstTable_->setItem(row, 1, cell(LetterText(sample.letterClass), sample.path));
        // Class 0 stands for no answer and has no letter to show.
        worstTable_->setItem(row, 2,
                             cell(doubtful.answerClass == 0 ? QStringLiteral("—") : LetterText(doubtful.answerClass),
                                  sample.path));
        worstTable_->setItem(row, 3, cell(outputText(doubtful.ownOutput), sample.path));
        worstTable_->setItem(row, 4, cell(marginText(doubtful.margin), sample.path));
        // No answer counts as a wrong one here. The colouring comes after all five items are set,
        // because item gives null for an empty cell; the 5 must match the headers given in the
        // constructor.
        if (doubtful.answerClass != sample.letterClass)
            for (int column = 0; column < 5; ++column)
                worstTable_->item(row, column)->setForeground(QColor(0xc0, 0x30, 0x30));
    }
    worstTable_->resizeColumnToContents(0);
    pages_->setTabText(0, tr("Хуже всего (%1)").arg(worst_.size()));
}
