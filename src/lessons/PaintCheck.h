#pragma once

#include "network/LetterNetwork.h"
#include "teaching/Evaluation.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// How one letter's samples of a test were read: its row of the confusion
// table, and how many samples of other letters were taken for it.
struct TLetterRow {
    int letter = 0;   // 1..33
    int samples = 0;  // of the letter
    int right = 0;    // of them read as the letter
    // The other letters its samples were read as, with their counts, the
    // most first and the lower class first on a tie; answers that are no
    // letter are counted in samples only.
    std::vector<std::pair<int, int>> readAs;
    int takenFor = 0; // samples of other letters read as this one
};
TLetterRow LetterRow(const TEvaluation &evaluation, int letter);

// The test folder read with the painted network and with the taught weights,
// for the letter painted.
struct TPaintCheck {
    QString folder;
    int total = 0;
    double paintedShare = 0.0, taughtShare = 0.0;
    TLetterRow painted, taught;
};

// Reads every sample of folder (as EvaluateFolder does) with network as it
// stands and with a copy of it that holds taughtWeights, which network is
// left without. A folder without samples is refused with its message.
TPaintCheck CheckPainting(TLetterNetwork &network, const std::vector<double> &taughtWeights, const QString &folder,
                          int letter);

// "Ш: верно 8 из 10; прочитаны как Щ — 2; за «Ш» приняты 3 чужих".
QString LetterRowText(const TLetterRow &row);
// The check's lines: the share read right by each network, then each one's row.
QStringList PaintCheckLines(const TPaintCheck &check);
