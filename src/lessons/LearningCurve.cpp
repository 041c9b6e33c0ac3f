/*
 * Records how a network's figures change over a run of teaching, and keeps several runs to compare
 * and export. Within a run PassStarted comes first, then SampleTaught for the samples, then
 * PassEnded; the first pass also leaves points partway through, so that its quick changes can be
 * drawn. Points joins the start, these parts and the passes into one list, which both CSV exports
 * write out. The history recognises a run by its id, so handing it the same run again updates the
 * entry instead of adding one.
 */
#include "lessons/LearningCurve.h"
#include "lessons/Guess.h"
#include "letters/Alphabet.h"

#include <atomic>

namespace {

// Ids start at 1, and the atomic counter keeps them distinct even when curves are made on several
// threads.
quint64 newRunId()
{
    static std::atomic<quint64> last = 0;
    return ++last;
}

// A figure as a CSV cell: empty for none.
QString csvCell(const std::optional<double> &figure)
{
    // QString::number writes a decimal point whatever the locale, so a figure cannot bring a comma
    // into the row.
    return figure ? QString::number(*figure, 'g', 10) : QString();
}

// One line of figures, as TLearningCurve::Csv writes it, without its end.
QString csvFigures(const TCurvePoint &point)
{
    const TPassFigures &figures = point.figures;
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(point.at, 0, 'g', 10)
        .arg(figures.samples)
        .arg(csvCell(figures.ErrorFigure()), csvCell(figures.AccuracyFigure()), csvCell(figures.testAccuracy));
}

// A field that may hold commas or quotes, quoted as spreadsheets read it.
QString csvText(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

TLearningCurve::TLearningCurve() : runId_(newRunId()) {}

void TLearningCurve::PassStarted(int pass, int passSamples)
{
    // A first pass begins a new run and clears everything, so the guess and the start figures must
    // be set after this call or they are lost.
    if (pass <= 1) {
        runId_ = newRunId();
        name_.clear();
        guess_.clear();
        passes_.clear();
        start_.reset();
        inPass_.clear();
        note_.clear();
    }
    TPassFigures figures;
    figures.pass = pass;
    passes_.append(figures);
    errorSum_ = 0.0;
    // Above 0 just while the first pass is being split into parts; SampleTaught and Points both
    // test it.
    passSamples_ = pass == 1 ? passSamples : 0;
    open_ = true;
}

void TLearningCurve::SetGuess(const QString &guess)
{
    guess_ = GuessText(guess);
}

void TLearningCurve::SetStart(int samples, int right, std::optional<double> testAccuracy)
{
    TPassFigures figures;
    figures.samples = samples;
    // All the samples count as known here, but no error was measured, hence the NaN.
    figures.known = samples;
    figures.right = right;
    figures.meanSquaredError = std::nan("");
    figures.testAccuracy = testAccuracy;
    start_ = figures;
}

bool TLearningCurve::SampleTaught(const TTaught &taught, int rightClass)
{
    if (!open_)
        return false;
    TPassFigures &figures = passes_.last();
    ++figures.samples;
    if (taught.known) {
        ++figures.known;
        errorSum_ += taught.squaredError;
        // The squared error is a sum over the letters' outputs, so the mean divides by letters as
        // well as by known samples.
        figures.meanSquaredError = errorSum_ / (double(LetterCount) * figures.known);
        if (taught.answerBefore == rightClass && rightClass != 0)
            ++figures.right;
    }
    // A part ends at the sample whose count first reaches its share of the
    // pass; in a pass of fewer than ten samples one sample ends several.
    bool ended = false;
    // The last part is left out because the finished pass gives that point itself. With ten parts
    // and 25 samples, part 1 ends at sample 3, as 3 × 10 ≥ 25; with 4 samples, sample 1 ends parts
    // 1 and 2.
    for (int part = int(inPass_.size()) + 1; passSamples_ > 0 && part < FirstPassParts; ++part) {
        if (qint64(figures.samples) * FirstPassParts < qint64(part) * passSamples_)
            break;
        inPass_.append(TCurvePoint{double(part) / FirstPassParts, figures});
        ended = true;
    }
    return ended;
}

void TLearningCurve::ForgetParts()
{
    inPass_.clear();
    // Stops further parts, and lets Points show the open first pass as an ordinary point.
    passSamples_ = 0;
}

void TLearningCurve::SetInPassTest(std::optional<double> testAccuracy)
{
    // One sample may have ended several parts, and they share a test result, so all the trailing
    // points with the same sample count get it. An empty list ends the loop before last() is
    // called.
    for (qsizetype i = inPass_.size() - 1; i >= 0 && inPass_[i].figures.samples == inPass_.last().figures.samples; --i)
        inPass_[i].figures.testAccuracy = testAccuracy;
}

void TLearningCurve::PassEnded(std::optional<double> testAccuracy)
{
    if (!open_)
        return;
    passes_.last().testAccuracy = testAccuracy;
    passSamples_ = 0;
    open_ = false;
}

QList<TCurvePoint> TLearningCurve::Points() const
{
    QList<TCurvePoint> points;
    if (start_)
        points.append(TCurvePoint{0.0, *start_});
    points.append(inPass_);
    for (const TPassFigures &figures : passes_)
        // The first pass under way is shown by its tenths.
        if (!(open_ && passSamples_ > 0 && figures.pass == 1))
            points.append(TCurvePoint{double(figures.pass), figures});
    return points;
}

QString TLearningCurve::Csv() const
{
    QString csv = QStringLiteral("pass,samples,mean_squared_error,taught_right,test_right\n");
    for (const TCurvePoint &point : Points())
        csv += csvFigures(point) + u'\n';
    return csv;
}

void TRunHistory::SetCurrent(const TLearningCurve &curve)
{
    // A run that never got a figure gives its place to the next.
    if (!runs_.isEmpty() && (runs_.last().curve.RunId() == curve.RunId() || runs_.last().curve.IsEmpty())) {
        // Just the curve is replaced; the entry keeps its number and whether it is shown.
        runs_.last().curve = curve;
        return;
    }
    // Numbers come from a running count, not the list's length, so removing a run does not give
    // its number to another.
    runs_.append(TKeptRun{curve, ++taken_, true});
    while (runs_.size() > MaxRuns)
        runs_.removeFirst();
}

void TRunHistory::SetShown(int index, bool shown)
{
    if (index >= 0 && index < runs_.size())
        runs_[index].shown = shown;
}

bool TRunHistory::Remove(int index)
{
    // The last entry is the current run and cannot be removed: of three runs, indexes 0 and 1 can.
    if (index < 0 || index >= runs_.size() - 1)
        return false;
    runs_.removeAt(index);
    return true;
}

QString TRunHistory::Csv() const
{
    QString csv = QStringLiteral("run,settings,pass,samples,mean_squared_error,taught_right,test_right,guess\n");
    for (const TKeptRun &run : runs_) {
        const QString guess = run.curve.Guess().isEmpty() ? QString() : csvText(run.curve.Guess());
        for (const TCurvePoint &point : run.curve.Points())
            csv += QStringLiteral("%1,%2,%3,%4\n").arg(run.number).arg(csvText(run.curve.Name()), csvFigures(point), guess);
    }
    return csv;
}
