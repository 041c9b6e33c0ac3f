#pragma once

#include "glyph/Distortions.h"
#include "jobs/BackgroundJob.h"
#include "lessons/Robustness.h"
#include "teaching/Evaluation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QValueAxis;
class QVBoxLayout;
class TElidedLine;
class TGuessField;
class TViewsHost;

QString DistortionUnit(TDistortion kind);

// "Испытание на искажениях": glyphs of the test folder or of the taught
// samples spoilt by one distortion over a range of strengths and read by a
// copy of the network on a thread of their own, the share read right
// plotted against strength. The lines of earlier tries stay, named, to
// compare, each on the plot of its distortion (the one chosen in the box);
// the table gives the last try letter by letter.
class TRobustnessWindow : public QWidget {
    Q_OBJECT

public:
    // testFolder gives the folder the check after each pass uses.
    TRobustnessWindow(TViewsHost &host, std::function<QString()> testFolder, QWidget *parent = nullptr);

    // The size the window opens at on a screen's free area: room for the
    // plot and the table beside it.
    static QSize OpeningSize(const QSize &available);

    // Begins a try with the settings shown; refusals raise their message.
    void Start();
    // Asks the running try to end after the strength it is reading.
    void Stop();
    bool Running() const;
    // Waits for the running try to end and shows what it found.
    void WaitForTry();

    // The tries kept, as plotted, the first first.
    const std::vector<TRobustness> &Tries() const { return tries_; }
    QStringList TryNames() const;

    QComboBox *SourceBox() const { return source_; }
    QComboBox *DistortionBox() const { return distortion_; }
    QLineEdit *StrengthsEdit() const { return strengths_; }
    QSpinBox *SeedBox() const { return seed_; }
    QPushButton *StartButton() const { return start_; }
    QPushButton *StopButton() const { return stop_; }
    QProgressBar *Progress() const { return progress_; }
    QTableWidget *Table() const { return table_; }
    QChart *Chart() const;
    // The lines on the plot: the tries of the distortion shown.
    QList<QLineSeries *> ShownLines() const;
    QLabel *Status() const { return status_; }
    QPushButton *ClearButton() const { return clear_; }
    // The class's guess for the next try, and under the plot the guesses of
    // the tries it shows, each by its line's colour.
    TGuessField *GuessField() const { return guessField_; }
    QList<TElidedLine *> GuessLines() const;
    // Under the plot, the names of the tries it shows, each by its line's
    // colour: the plot's own legend would cut them at the window's width.
    QList<TElidedLine *> NameLines() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildChart();
    void layOut();
    // The glyphs of the source chosen; where names it.
    std::vector<TLabelledGlyph> loadGlyphs(QString &where) const;
    void tryEnded(const TRobustness &result, const QString &error);
    void addLine(const TRobustness &result, const QString &name);
    void showLetters(const TRobustness &result);
    // Plots the tries of kind, its strength's unit on the axis.
    void showDistortion(TDistortion kind);
    void showGuesses();
    void fitAxes();
    void clearLines();
    void updateSources();
    void setRunning(bool running);

    TViewsHost &host_;
    std::function<QString()> testFolder_;
    QComboBox *source_;
    QComboBox *distortion_;
    QLineEdit *strengths_;
    QSpinBox *seed_;
    TGuessField *guessField_;
    QPushButton *start_;
    QPushButton *stop_;
    QPushButton *clear_;
    QProgressBar *progress_;
    QLabel *status_;
    QChartView *chartView_;
    QValueAxis *strengthAxis_;
    QValueAxis *accuracyAxis_;
    QTableWidget *table_;
    QWidget *namesBox_;
    QVBoxLayout *nameRows_;
    QWidget *guesses_;
    QVBoxLayout *guessRows_;
    std::vector<TRobustness> tries_;
    // Each try's line, kept while another distortion is plotted.
    std::vector<QLineSeries *> lines_;
    TDistortion shown_ = TDistortion::Noise;
    QStringList names_;
    // The running try's name and the glyphs it reads, as the window tells them.
    QString tryName_;
    QString trySource_;
    QString tryGuess_;
    // Last, so that it stops and waits for its try before the rest goes.
    TBackgroundJob try_;
};
