#pragma once

#include "lessons/LearningCurve.h"
#include "network/LetterNetwork.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

// Follows teaching runs into their learning curve: before the first pass it
// reads the taught samples as given and the test folder, at the end of each
// tenth of the first pass and after every pass the test folder again.
// Reading only recognises: it draws no random number and changes no weight,
// so that a run followed teaches the same network as one that is not. The
// window and the command line follow their runs with it.
class TCurveMeasure {
public:
    // afterReading, when given, is called whenever the network was given
    // other glyphs than the run's, so that whoever shows the network can
    // give it back its own.
    explicit TCurveMeasure(std::function<void()> afterReading = {});

    // The folder tested, ending with "/"; empty for none.
    const QString &TestFolder() const { return testFolder_; }
    void SetTestFolder(const QString &folder);
    // Called when a test of the folder fails: the curve's note then says so,
    // and the folder is not tested again in the run.
    std::function<void(const QString &folder, const std::exception &error)> TestFailed;

    // A run of network over folders (each ending with "/") begins pass
    // (1..). Pass 1 begins a new curve, named by runName from the samples
    // (each counted once) when given, and reads the network as it stands.
    void PassStarted(TLetterNetwork &network, int pass, const QStringList &folders,
                     const std::function<QString(int samples)> &runName = {});
    // A sample of the first letter of letter was taught with these figures.
    // True when that ended a tenth of the first pass, whose point then holds
    // the test folder's figure too.
    bool SampleTaught(TLetterNetwork &network, const TTaught &taught, const QString &letter);
    // The pass is over: the test folder is read.
    void PassEnded(TLetterNetwork &network);
    // Another network took the place of the last: its curve begins afresh,
    // and a test folder that failed is tried again.
    void Reset();

    const TLearningCurve &Curve() const { return curve_; }
    // The class's guess for the run the curve follows.
    void SetGuess(const QString &guess) { curve_.SetGuess(guess); }

private:
    void measureStart(TLetterNetwork &network, const QStringList &folders,
                      const std::function<QString(int)> &runName);
    // The test folder's share read right by network as it stands, when one
    // is set and can be read.
    std::optional<double> testNow(TLetterNetwork &network);
    // Calls afterReading when the network read other glyphs since the last call.
    void readingDone();

    std::function<void()> afterReading_;
    TLearningCurve curve_;
    QString testFolder_;
    bool testFailed_ = false;
    bool read_ = false;
};
