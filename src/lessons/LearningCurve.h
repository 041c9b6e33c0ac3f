#pragma once

#include "network/LetterNetwork.h"

#include <QList>
#include <QString>

#include <cmath>
#include <optional>

// The figures of one teaching pass, or of a part of the first one.
struct TPassFigures {
    int pass = 0;
    // Samples taught, and those of them whose answer before teaching the
    // network could tell.
    int samples = 0;
    int known = 0;
    // The squared error of the letter outputs, averaged over the 33 outputs
    // and the known samples; 0 when none is known, NaN when not measured.
    double meanSquaredError = 0.0;
    // Samples answered right before teaching them, and their share of the
    // known ones (a whole-glyph network asks once for all of a sample's
    // versions), as the status bar gives it.
    int right = 0;
    double Accuracy() const { return known > 0 ? double(right) / known : 0.0; }
    // The share of the test folder read right after the pass, when one was tested.
    std::optional<double> testAccuracy;

    // The mean squared error and the share right in teaching as the curve
    // gives them: nothing while no sample known gives a figure (the views
    // show "—", the CSV an empty cell).
    std::optional<double> ErrorFigure() const
    {
        return known > 0 && !std::isnan(meanSquaredError) ? std::optional<double>(meanSquaredError) : std::nullopt;
    }
    std::optional<double> AccuracyFigure() const
    {
        return known > 0 ? std::optional<double>(Accuracy()) : std::nullopt;
    }
};

// One point of the curve: where it lies along the run, in passes (0 before
// teaching, 0.1 to 0.9 within the first pass, then 1, 2, ...), and its
// figures, those of the samples taught up to it in its pass.
struct TCurvePoint {
    double at = 0.0;
    TPassFigures figures;
};

// The figures of a teaching run: before it, at every tenth of its first
// pass, and pass by pass.
class TLearningCurve {
public:
    // Parts of the first pass that each end in a point.
    static constexpr int FirstPassParts = 10;

    // Every curve made, and every run begun, has a number of its own.
    TLearningCurve();

    // A pass begins; pass 1 begins a new run and forgets the last. A first
    // pass of passSamples samples (when known) gets a point at the end of
    // each tenth of them.
    void PassStarted(int pass, int passSamples = 0);
    // The run's network before teaching: the samples as given, each once,
    // read right out of known; the test folder's share read right.
    void SetStart(int samples, int right, std::optional<double> testAccuracy);
    // A sample of letter class rightClass (1..33) was taught. True when it
    // ended a tenth (or, in a pass of fewer than ten samples, several) of the
    // first pass, whose points InPassPoints() then ends with.
    bool SampleTaught(const TTaught &taught, int rightClass);
    // The first pass turned out to have no count of samples known: its
    // tenths go, and no more come.
    void ForgetParts();
    // The test folder's share read right at the points the last sample ended.
    void SetInPassTest(std::optional<double> testAccuracy);
    // The pass is over; testAccuracy is the test folder's share read right.
    void PassEnded(std::optional<double> testAccuracy);

    const QList<TPassFigures> &Passes() const { return passes_; }
    // The point before teaching, once measured.
    const std::optional<TPassFigures> &Start() const { return start_; }
    // The points within the first pass, in order.
    const QList<TCurvePoint> &InPassPoints() const { return inPass_; }
    // Every point in order along the run.
    QList<TCurvePoint> Points() const;
    // A remark on the run shown beside its figures (a test that failed);
    // cleared when a new run begins.
    const QString &Note() const { return note_; }
    void SetNote(const QString &note) { note_ = note; }
    bool IsEmpty() const { return passes_.isEmpty() && !start_; }
    // Which run the figures are of: no two runs of the program's life share
    // it, and copies of a curve keep it.
    quint64 RunId() const { return runId_; }
    // The run's settings as RunName writes them; empty until named.
    const QString &Name() const { return name_; }
    void SetName(const QString &name) { name_ = name; }
    // The class's guess of what the run would show, typed before it (as
    // GuessText keeps it); empty for none, and when a new run begins.
    const QString &Guess() const { return guess_; }
    void SetGuess(const QString &guess);
    // One line per point under a header: where it lies in passes, samples,
    // mean squared error, share right in teaching, share right on the test
    // folder, each empty when the point has no such figure (ErrorFigure,
    // AccuracyFigure, no test); shares as fractions, '.' as the decimal
    // point, as spreadsheets read them.
    QString Csv() const;

private:
    QList<TPassFigures> passes_;
    std::optional<TPassFigures> start_;
    QList<TCurvePoint> inPass_;
    QString note_;
    QString name_;
    QString guess_;
    quint64 runId_ = 0;
    double errorSum_ = 0.0;
    int passSamples_ = 0;
    bool open_ = false;
};

// A run of this session, kept to be compared with the others.
struct TKeptRun {
    TLearningCurve curve;
    // Counts the runs the history has taken, from 1: what the chart calls
    // it, and which colour it is drawn in.
    int number = 0;
    bool shown = true;
};

// The curves of this session's runs: the earlier ones and the current one,
// which is always the last. Keeps at most MaxRuns, dropping the oldest.
class TRunHistory {
public:
    static constexpr int MaxRuns = 12;

    // The current run's curve as it stands now. A curve of another run ends
    // the current one, which stays among the earlier runs when it has any
    // figures.
    void SetCurrent(const TLearningCurve &curve);
    const QList<TKeptRun> &Runs() const { return runs_; }
    // Shows or hides run index (0..) on the chart.
    void SetShown(int index, bool shown);
    // Forgets the earlier run index; the current run cannot be removed.
    // False when nothing was removed.
    bool Remove(int index);
    // Every kept run, one line per point under a header: the run's number
    // and name, the columns of TLearningCurve::Csv, then the class's guess
    // (an empty cell for none).
    QString Csv() const;

private:
    QList<TKeptRun> runs_;
    int taken_ = 0;
};
