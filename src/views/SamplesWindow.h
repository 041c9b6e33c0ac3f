#pragma once

#include "letters/Alphabet.h"
#include "jobs/BackgroundJob.h"
#include "teaching/SampleSurvey.h"

#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class TViewsHost;


// The count of samples of each letter as bars, the letters with few of them
// standing out.
class TSampleBars : public QWidget {
public:
    explicit TSampleBars(QWidget *parent = nullptr);
    void SetCounts(const std::array<int, LetterCount> &countOf);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<int, LetterCount> counts_{};
    std::array<bool, LetterCount> few_{};
};

// "Образцы": what the taught folders hold. The count per letter, the samples
// with the same pixels, the files not taught and why, and, once there is a
// network, the samples it reads worst; a sample clicked opens into the
// glyph.
class TSamplesWindow : public QWidget {
    Q_OBJECT

public:
    // Samples listed as read worst.
    static constexpr int WorstCount = 30;

    explicit TSamplesWindow(TViewsHost &host, QWidget *parent = nullptr);
    // The size the window opens at on a screen's free area: room for a bar
    // of each letter.
    static QSize OpeningSize(const QSize &available);
    // Looks at the taught folders again, and reads them with a copy of the
    // network as it stands, on a thread of its own.
    void Refresh();
    // True while the samples are being read.
    bool Reading() const { return reading_.Running(); }
    // Waits for the reading to end and shows what it found.
    void WaitForReading();

    const TSampleSurvey &Survey() const { return survey_; }
    const std::vector<TDoubtfulSample> &Worst() const { return worst_; }
    TSampleBars *Bars() const { return bars_; }
    QTreeWidget *Duplicates() const { return duplicates_; }
    QTableWidget *NotTaught() const { return notTaught_; }
    QTableWidget *WorstTable() const { return worstTable_; }
    QTabWidget *Pages() const { return pages_; }

private:
    void showSurvey();
    void readingEnded(const QVariant &worst, const QString &error);
    void showWorst();

    TViewsHost &host_;
    TSampleSurvey survey_;
    std::vector<TDoubtfulSample> worst_;
    QLabel *folders_;
    QLabel *summary_;
    TSampleBars *bars_;
    QTabWidget *pages_;
    QTableWidget *worstTable_;
    QTreeWidget *duplicates_;
    QTableWidget *notTaught_;
    // Last, so that it stops and waits for its reading before the rest goes.
    TBackgroundJob reading_;
};

// Why a file is not taught, as the window says it.
QString NotTaughtText(const TNotTaught &file);
