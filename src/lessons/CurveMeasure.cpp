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
    if (pass != 1) {
        curve_.PassStarted(pass);
        return;
    }
    testFailed_ = false;
    measureStart(network, folders, runName);
    readingDone();
}

void TCurveMeasure::measureStart(TLetterNetwork &network, const QStringList &folders,
                                 const std::function<QString(int)> &runName)
{
    std::optional<TEvaluation> taught;
    read_ = true;
    try {
        taught = EvaluateTaughtSamples(network, folders);
    } catch (const Exception &error) {
        curve_.PassStarted(1);
        if (runName)
            curve_.SetName(runName(0));
        curve_.SetNote(QCoreApplication::translate("CurveMeasure", "Проверка до обучения не удалась: %1")
                           .arg(QString::fromUtf8(error.what())));
        return;
    }
    // A pass teaches each sample once, or once for each of its versions.
    const int passSamples = taught->Total() * std::max(1, network.ShuffledVisits());
    curve_.PassStarted(1, passSamples);
    if (runName)
        curve_.SetName(runName(taught->Total()));
    curve_.SetStart(taught->Total(), taught->right, testNow(network));
}

std::optional<double> TCurveMeasure::testNow(TLetterNetwork &network)
{
    std::optional<double> tested;
    if (testFolder_.isEmpty() || testFailed_)
        return tested;
    read_ = true;
    try {
        const TEvaluation evaluation = EvaluateFolder(network, testFolder_);
        if (evaluation.Total() > 0)
            tested = evaluation.Accuracy();
    } catch (const Exception &error) {
        // A test folder that cannot be read must not end the teaching.
        testFailed_ = true;
        curve_.SetNote(QCoreApplication::translate("CurveMeasure", "Проверка на %1 не удалась: %2")
                           .arg(testFolder_, QString::fromUtf8(error.what())));
        if (TestFailed)
            TestFailed(testFolder_, error);
    }
    return tested;
}

void TCurveMeasure::readingDone()
{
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
    curve_ = TLearningCurve();
    testFailed_ = false;
}
