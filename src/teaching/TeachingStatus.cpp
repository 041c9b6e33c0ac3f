/*
 * Turns the figures of a teaching run into the Russian lines that describe it: one while the run
 * goes on, one when it is over. Both functions keep no state and build their text in parts, and
 * the share answered right is appended only when the optional holds one.
 */
#include "teaching/TeachingStatus.h"

#include "platform/NumberText.h"

#include <QCoreApplication>

QString RunProgressText(const TRunProgress &progress)
{
    // Each number says what it counts, as the end of the run does.
    QString text = QCoreApplication::translate("TeachingStatus", "Проход %1 из %2 · образцов в этом проходе %3, всего %4")
                       .arg(progress.pass)
                       .arg(progress.passes)
                       .arg(progress.samples)
                       .arg(progress.total);
    if (progress.lastPassRight)
        text += QCoreApplication::translate("TeachingStatus", " · верно в прошлом проходе %1 из %2")
                    .arg(PercentText(progress.lastPassRight->share))
                    .arg(progress.lastPassRight->outOf);
    return text;
}

QString RunEndText(TRunEnd end, int pass, int samples, double seconds, std::optional<TPassRight> lastPassRight)
{
    // A run over folders that hold no sample teaches nothing, as the classic
    // run does, but says so.
    if (end == TRunEnd::Completed && samples == 0)
        return QCoreApplication::translate("TeachingStatus", "Обучение завершено · образцы не найдены");
    QString text;
    // There is no default case: an end added to TRunEnd needs its own case here, or the text would
    // begin with the separator of the samples part.
    switch (end) {
    case TRunEnd::Completed:
        text = QCoreApplication::translate("TeachingStatus", "Обучение завершено");
        break;
    case TRunEnd::Stopped:
        text = QCoreApplication::translate("TeachingStatus", "Обучение остановлено на проходе %1").arg(pass);
        break;
    case TRunEnd::Failed:
        text = QCoreApplication::translate("TeachingStatus", "Обучение прервано на проходе %1").arg(pass);
        break;
    }
    // A stopped or failed run that taught nothing still comes here and reports 0 samples; the
    // arguments fill this part's own %1 and %2 before it is appended.
    text += QCoreApplication::translate("TeachingStatus", " · образцов всего %1 за %2 с").arg(samples).arg(DecimalText(seconds, 1));
    if (lastPassRight)
        text += QCoreApplication::translate("TeachingStatus", " · верно в последнем проходе %1 из %2")
                    .arg(PercentText(lastPassRight->share))
                    .arg(lastPassRight->outOf);
    return text;
}
