/*
 * Accumulates per-pass teaching figures: a pass must be opened before samples count, each sample
 * updates the newest entry, and closing it adds the test share.
 */
#include "views/LearningCurve.h"

void TLearningCurve::PassStarted(int pass)
{
    if (pass <= 1) {
        passes_.clear();
        note_.clear();
    }
    TPassFigures figures;
    figures.pass = pass;
    passes_.append(figures);
    errorSum_ = 0.0;
    open_ = true;
}

void TLearningCurve::SampleTaught(const TTaught &taught, int rightClass)
{
    // An open pass guarantees a last entry, so last() never meets an empty list.
    if (!open_)
        return;
    TPassFigures &figures = passes_.last();
    ++figures.samples;
    if (!taught.known)
        return;
    ++figures.known;
    errorSum_ += taught.squaredError;
    // Recomputed from the running sum, so it holds mid-pass: errors 3.3 then 9.9 give 0.1, then
    // 13.2 / 66 = 0.2.
    figures.meanSquaredError = errorSum_ / (33.0 * figures.known);
    // Class 0 matching answer 0 does not count as right.
    if (taught.answerBefore == rightClass && rightClass != 0)
        ++figures.right;
}

void TLearningCurve::PassEnded(std::optional<double> testAccuracy)
{
    if (!open_)
        return;
    passes_.last().testAccuracy = testAccuracy;
    open_ = false;
}

QString TLearningCurve::Csv() const
{
    QString csv = QStringLiteral("pass,samples,mean_squared_error,taught_right,test_right\n");
    for (const TPassFigures &figures : passes_) {
        // Plain %n markers ignore the locale, so a decimal comma cannot split a column.
        csv += QStringLiteral("%1,%2,%3,%4,%5\n")
                   .arg(figures.pass)
                   .arg(figures.samples)
                   .arg(figures.meanSquaredError, 0, 'g', 10)
                   .arg(figures.Accuracy(), 0, 'g', 10)
                   .arg(figures.testAccuracy ? QString::number(*figures.testAccuracy, 'g', 10) : QString());
    }
    return csv;
}
