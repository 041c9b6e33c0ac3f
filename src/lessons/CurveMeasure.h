#pragma once

#include "lessons/LearningCurve.h"
#include "network/LetterNetwork.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <optional>

// What a run's first pass reads before teaching, and where its figures go.
struct TStartRequest {
    // The curve the figures belong to (TLearningCurve::RunId).
    quint64 runId = 0;
    QStringList folders;
    // Empty when no test folder is read.
    QString testFolder;
};

// The figures read before teaching: the taught samples as given (each once)
// and the test folder.
struct TStartReading {
    quint64 runId = 0;
    int samples = 0;
    int right = 0;
    // Set when the taught samples could not be read; nothing else is then.
    QString taughtError;
    std::optional<double> testAccuracy;
    // The test folder read, and what it failed with when it could not be read.
    QString testFolder;
    std::exception_ptr testFailure;
};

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
    // The same as PassStarted for pass 1, but the network is read apart:
    // the curve begins now, its tenths counted from the taught samples as
    // listed, and the request says what ReadStart is to read for StartRead.
    TStartRequest PassOneStarted(const TLetterNetwork &network, const QStringList &folders,
                                 const std::function<QString(int samples)> &runName = {});
    // Reads what request asks of network on any thread; touches nothing of
    // a measure. A failure the program reports (Exception) is told in the
    // reading rather than raised.
    static TStartReading ReadStart(TLetterNetwork &network, const TStartRequest &request);
    // Puts the reading into the curve, as PassStarted would have had it;
    // false, changing nothing, when the curve is of another run by now or
    // already has its start.
    bool StartRead(const TStartReading &reading);
    // True between PassOneStarted and the StartRead of its reading.
    bool StartAwaited() const { return awaited_ != 0 && awaited_ == curve_.RunId(); }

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
    // Begins the curve of a new run of passSamples in its first pass, named
    // for samples when runName is given.
    void openRun(int passSamples, int samples, const std::function<QString(int)> &runName);
    // The start as reading has it; a failure of the test folder is told
    // unless one was told in the run already.
    void setStart(const TStartReading &reading);
    static QString startFailedNote(const QString &error);
    // folder failed with failure, an Exception: the note says so, and the
    // folder is not tested again in the run.
    void testFailedWith(const QString &folder, const std::exception_ptr &failure);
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
    // The run whose start PassOneStarted left to StartRead, and its name.
    quint64 awaited_ = 0;
    std::function<QString(int)> awaitedName_;
};
