#pragma once

#include "network/LetterNetwork.h"

#include <QList>
#include <QString>

#include <optional>

// The figures of one teaching pass.
struct TPassFigures {
    int pass = 0;
    // Samples taught, and those of them whose answer before teaching the
    // network could tell.
    int samples = 0;
    int known = 0;
    // The squared error of the letter outputs, averaged over the 33 outputs
    // and the known samples; 0 when none is known.
    double meanSquaredError = 0.0;
    // Samples answered right before teaching them, and their share of the
    // known ones (a whole-glyph network asks once for all of a sample's
    // versions), as the status bar gives it.
    int right = 0;
    double Accuracy() const { return known > 0 ? double(right) / known : 0.0; }
    // The share of the test folder read right after the pass, when one was tested.
    std::optional<double> testAccuracy;
};

// The figures of a teaching run, pass by pass.
class TLearningCurve {
public:
    // A pass begins; pass 1 begins a new run and forgets the last.
    void PassStarted(int pass);
    // A sample of letter class rightClass (1..33) was taught.
    void SampleTaught(const TTaught &taught, int rightClass);
    // The pass is over; testAccuracy is the test folder's share read right.
    void PassEnded(std::optional<double> testAccuracy);

    const QList<TPassFigures> &Passes() const { return passes_; }
    // A remark on the run shown beside its figures (a test that failed);
    // cleared when a new run begins.
    const QString &Note() const { return note_; }
    void SetNote(const QString &note) { note_ = note; }
    bool IsEmpty() const { return passes_.isEmpty(); }
    // One line per pass under a header: pass, samples, mean squared error,
    // share right in teaching, share right on the test folder (empty when
    // none was tested); shares as fractions, '.' as the decimal point.
    QString Csv() const;

private:
    QList<TPassFigures> passes_;
    QString note_;
    double errorSum_ = 0.0;
    bool open_ = false;
};
