/*
 * Feeds a learning curve from a teaching run: its start figures, the tenths of its first pass and
 * the ends of its passes. The start is read in place by PassStarted, or apart by PassOneStarted,
 * ReadStart and StartRead in that order, the run id tying the reading to its curve. One failed
 * test sets testFailed_, which keeps the test folder unread until a new run or Reset. Readings
 * through the network raise read_, which readingDone turns into one call of afterReading_.
 */
#include "lessons/CurveMeasure.h"

#include "lessons/TestFolder.h"
#include "letters/Alphabet.h"
#include "platform/Exception.h"
#include "teaching/Evaluation.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

TCurveMeasure::TCurveMeasure(std::function<void()> afterReading) : afterReading_(std::move(afterReading)) {}

void TCurveMeasure::SetTestFolder(const QString &folder)
{
    testFolder_ = FolderWithSlash(folder);
}

void TCurveMeasure::PassStarted(TLetterNetwork &network, int pass, const QStringList &folders,
                                const std::function<QString(int)> &runName)
{
    // Later passes leave testFailed_ alone, so a folder that failed in the first pass stays
    // untested.
    if (pass != 1) {
        curve_.PassStarted(pass);
        return;
    }
    testFailed_ = false;
    // A reading still on its way for an earlier run is refused by StartRead from here on.
    awaited_ = 0;
    // ReadStart is static and cannot raise the flag itself. It is raised even if the reading
    // fails, since some glyphs may have gone through the network by then.
    read_ = true;
    const TStartReading reading = ReadStart(network, {curve_.RunId(), folders, testFolder_});
    if (!reading.taughtError.isEmpty()) {
        curve_.PassStarted(1);
        if (runName)
            curve_.SetName(runName(0));
        curve_.SetNote(startFailedNote(reading.taughtError));
    } else {
        // The pass length counts versions, the name counts samples: 200 samples at 5 visits make a
        // pass of 1000, and 0 visits still count as one, giving 200.
        openRun(reading.samples * std::max(1, network.ShuffledVisits()), reading.samples, runName);
        setStart(reading);
    }
    readingDone();
}

TStartRequest TCurveMeasure::PassOneStarted(const TLetterNetwork &network, const QStringList &folders,
                                            const std::function<QString(int)> &runName)
{
    testFailed_ = false;
    int listed = 0;
    try {
        listed = CountTaughtSamples(folders);
    } catch (const Exception &) {
        // The reading then fails on the same folders and says why.
    }
    openRun(listed * std::max(1, network.ShuffledVisits()), listed, runName);
    // Taken after openRun, so that it is the new curve's id; StartAwaited compares the two.
    awaited_ = curve_.RunId();
    awaitedName_ = runName;
    return {awaited_, folders, testFolder_};
}

TStartReading TCurveMeasure::ReadStart(TLetterNetwork &network, const TStartRequest &request)
{
    TStartReading reading;
    reading.runId = request.runId;
    reading.testFolder = request.testFolder;
    try {
        const TEvaluation taught = EvaluateTaughtSamples(network, request.folders);
        reading.samples = taught.Total();
        reading.right = taught.right;
    } catch (const Exception &error) {
        reading.taughtError = QString::fromUtf8(error.what());
        return reading;
    }
    if (request.testFolder.isEmpty())
        return reading;
    // A separate try from the one above: a test folder that fails leaves the taught figures
    // standing.
    try {
        const TEvaluation evaluation = EvaluateFolder(network, request.testFolder);
        if (evaluation.Total() > 0)
            reading.testAccuracy = evaluation.Accuracy();
    } catch (const Exception &) {
        // Kept as a pointer so that the failure can cross threads and be rethrown in
        // testFailedWith.
        reading.testFailure = std::current_exception();
    }
    return reading;
}

bool TCurveMeasure::StartRead(const TStartReading &reading)
{
    if (!StartAwaited() || reading.runId != awaited_)
        return false;
    // Cleared before the reading is used, so a second delivery of it is refused.
    awaited_ = 0;
    const std::function<QString(int)> runName = std::exchange(awaitedName_, {});
    if (reading.taughtError.isEmpty()) {
        setStart(reading);
        return true;
    }
    // As if the start had failed before the pass: no tenths, no count.
    curve_.ForgetParts();
    if (runName)
        curve_.SetName(runName(0));
    // A test folder that failed at a tenth since had the last word.
    if (!testFailed_)
        curve_.SetNote(startFailedNote(reading.taughtError));
    return true;
}

void TCurveMeasure::openRun(int passSamples, int samples, const std::function<QString(int)> &runName)
{
    // A pass teaches each sample once, or once for each of its versions.
    curve_.PassStarted(1, passSamples);
    if (runName)
        curve_.SetName(runName(samples));
}

void TCurveMeasure::setStart(const TStartReading &reading)
{
    // The reading's own folder is named, as testFolder_ may have been set anew since the request.
    if (reading.testFailure && !testFailed_)
        testFailedWith(reading.testFolder, reading.testFailure);
    curve_.SetStart(reading.samples, reading.right, reading.testFailure ? std::nullopt : reading.testAccuracy);
}

QString TCurveMeasure::startFailedNote(const QString &error)
{
    return QCoreApplication::translate("CurveMeasure", "Проверка до обучения не удалась: %1").arg(error);
}

void TCurveMeasure::testFailedWith(const QString &folder, const std::exception_ptr &failure)
{
    // Rethrowing recovers the type; whatever is not an Exception passes on to the caller.
    try {
        std::rethrow_exception(failure);
    } catch (const Exception &error) {
        // A test folder that cannot be read must not end the teaching.
        testFailed_ = true;
        // Both arguments go in at once, so a "%2" within the folder's name is not taken for a
        // place to fill.
        curve_.SetNote(QCoreApplication::translate("CurveMeasure", "Проверка на %1 не удалась: %2")
                           .arg(folder, QString::fromUtf8(error.what())));
        if (TestFailed)
            TestFailed(folder, error);
    }
}

std::optional<double> TCurveMeasure::testNow(TLetterNetwork &network)
{
    std::optional<double> tested;
    if (testFolder_.isEmpty() || testFailed_)
        return tested;
    read_ = true;
    try {
        // An evaluation that counted no samples gives no figure, rather than an accuracy of zero.
        const TEvaluation evaluation = EvaluateFolder(network, testFolder_);
        if (evaluation.Total() > 0)
            tested = evaluation.Accuracy();
    } catch (const Exception &) {
        testFailedWith(testFolder_, std::current_exception());
    }
    return tested;
}

void TCurveMeasure::readingDone()
{
    // The flag is lowered before the call, and stays down when no test was run, so a tenth without
    // a test folder calls nothing.
    if (std::exchange(read_, false) && afterReading_)
        afterReading_();
}

bool TCurveMeasure::SampleTaught(TLetterNetwork &network, const TTaught &taught, const QString &letter)
{
    if (!curve_.SampleTaught(taught, ClassOfText(letter)))
        return false;
    curve_.SetInPassTest(testNow(network));
    readingDone();
    return true;
}

void TCurveMeasure::PassEnded(TLetterNetwork &network)
{
    curve_.PassEnded(testNow(network));
    readingDone();
}

void TCurveMeasure::Reset()
{
    // The test folder chosen is kept; only what belongs to the run goes.
    curve_ = TLearningCurve();
    testFailed_ = false;
    awaited_ = 0;
    awaitedName_ = {};
}
