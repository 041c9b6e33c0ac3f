#pragma once

#include <QString>

#include <optional>

// What a teaching run has done so far, for the status bar.
struct TRunProgress {
    int pass = 0;    // the pass under way, 1..passes
    int passes = 0;
    int samples = 0; // samples taught in this pass so far
    // The share of the last whole pass's samples answered right before
    // they were taught, when known.
    std::optional<double> lastPassRight;
    int total = 0;   // samples taught in the run so far, every pass's
};

// "Проход k из N · образцов в этом проходе m, всего t", with " · верно в прошлом проходе P%" once a
// pass is over.
QString RunProgressText(const TRunProgress &progress);

// How a run ended: "Обучение завершено" after its last pass, "Обучение
// остановлено на проходе k" when stopped after pass k, "Обучение прервано на
// проходе k" on a failure; each with the samples taught, the time taken and,
// when known, the share answered right in the last pass. A completed run that
// found no sample says "Обучение завершено · образцы не найдены".
enum class TRunEnd { Completed, Stopped, Failed };
QString RunEndText(TRunEnd end, int pass, int samples, double seconds, std::optional<double> lastPassRight = {});
