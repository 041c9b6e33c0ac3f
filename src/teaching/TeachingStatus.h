#pragma once

#include <QString>

#include <optional>

// The samples of a whole pass answered right before they were taught: their
// share of the outOf samples the network could be asked about (a whole-glyph
// network asks once for all of a sample's versions).
struct TPassRight {
    double share = 0.0;
    int outOf = 0;
};

// What a teaching run has done so far, for the status bar.
struct TRunProgress {
    int pass = 0;    // the pass under way, 1..passes
    int passes = 0;
    int samples = 0; // samples taught in this pass so far
    // The last whole pass's share right, when known.
    std::optional<TPassRight> lastPassRight;
    int total = 0;   // samples taught in the run so far, every pass's
};

// "Проход k из N · образцов в этом проходе m, всего t", with " · верно в
// прошлом проходе P% из n" once a pass is over: a share always with the count
// it is of, so that a share of a few samples is not taken for a taught network.
QString RunProgressText(const TRunProgress &progress);

// How a run ended: "Обучение завершено" after its last pass, "Обучение
// остановлено на проходе k" when stopped after pass k, "Обучение прервано на
// проходе k" on a failure; each with the samples taught, the time taken and,
// when known, the share answered right in the last pass with its count, as
// RunProgressText gives it. A completed run that found no sample says
// "Обучение завершено · образцы не найдены".
enum class TRunEnd { Completed, Stopped, Failed };
QString RunEndText(TRunEnd end, int pass, int samples, double seconds, std::optional<TPassRight> lastPassRight = {});
