/*
 * Compares how a painted network and its taught counterpart read the same test folder, and words
 * the result for one letter. CheckPainting loads the samples, has both networks read them, and
 * takes each one's LetterRow out of its evaluation. PaintCheckLines then makes three lines of the
 * check, using LetterRowText for the two rows. The painted network keeps its weights, because the
 * taught ones are set on a copy.
 */
#include "lessons/PaintCheck.h"

#include "lessons/NetworkMaps.h"
#include "network/NetworkCopy.h"
#include "platform/Exception.h"

#include <QCoreApplication>

#include <algorithm>

TLetterRow LetterRow(const TEvaluation &evaluation, int letter)
{
    TLetterRow row;
    row.letter = letter;
    // Tested before letter - 1 is used as an index; such a letter gets a row of zeros.
    if (letter < 1 || letter > LetterCount)
        return row;
    // Counted from the samples rather than by adding up the confusion row, which has no place for
    // an answer that is no letter. So right and the counts in readAs may add up to less than
    // samples.
    for (const TEvaluatedSample &sample : evaluation.samples)
        row.samples += sample.rightClass == letter;
    const auto &counts = evaluation.confusion[std::size_t(letter - 1)];
    for (int answer = 1; answer <= LetterCount; ++answer) {
        const int count = counts[std::size_t(answer - 1)];
        if (answer == letter)
            row.right = count;
        else if (count > 0)
            row.readAs.emplace_back(answer, count);
        // The table is indexed by right letter, then answer, so this walks down the letter's
        // column while counts runs along its row.
        if (answer != letter)
            row.takenFor += evaluation.confusion[std::size_t(answer - 1)][std::size_t(letter - 1)];
    }
    // Pairs were added in rising class order, which the stable sort keeps on a tie: (5, 1), (9,
    // 3), (12, 1) becomes 9, 5, 12.
    std::stable_sort(row.readAs.begin(), row.readAs.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return row;
}

TPaintCheck CheckPainting(TLetterNetwork &network, const std::vector<double> &taughtWeights, const QString &folder,
                          int letter)
{
    TPaintCheck check;
    check.folder = folder;
    // Read once, then recognised by both networks.
    const std::vector<TLabelledGlyph> samples = folder.isEmpty() ? std::vector<TLabelledGlyph>() : LoadTestSamples(folder);
    if (samples.empty())
        throw Exception(QCoreApplication::translate("PaintCheck", "В папке проверки нет образцов: %1. Выберите её: «Сеть» → «Проверить на папке…».")
                            .arg(folder.isEmpty() ? QCoreApplication::translate("PaintCheck", "папка не выбрана") : folder)
                            .toStdString());
    // With taughtWeights empty the copy keeps the weights it was made with, and both readings then
    // come from the same weights.
    const std::unique_ptr<TLetterNetwork> taught = CopyOfNetwork(network);
    if (!taughtWeights.empty())
        taught->SetAllWeights(taughtWeights);
    const TEvaluation painted = EvaluateSamples(network, samples);
    const TEvaluation before = EvaluateSamples(*taught, samples);
    check.total = painted.Total();
    check.paintedShare = painted.Accuracy();
    check.taughtShare = before.Accuracy();
    check.painted = LetterRow(painted, letter);
    check.taught = LetterRow(before, letter);
    return check;
}

QString LetterRowText(const TLetterRow &row)
{
    const QString letter = LetterText(row.letter);
    QString text = QCoreApplication::translate("PaintCheck", "%1: верно %2 из %3").arg(letter).arg(row.right).arg(row.samples);
    QStringList others;
    // readAs is sorted by count, so the four named are the most frequent; with six entries, four
    // are named and "…" stands for the other two.
    for (std::size_t i = 0; i < row.readAs.size() && i < 4; ++i)
        others << QStringLiteral("%1 — %2").arg(LetterText(row.readAs[i].first)).arg(row.readAs[i].second);
    if (row.readAs.size() > 4)
        others << QStringLiteral("…");
    if (!others.isEmpty())
        text += QCoreApplication::translate("PaintCheck", "; прочитаны как %1").arg(others.join(QStringLiteral(", ")));
    text += QCoreApplication::translate("PaintCheck", "; за «%1» приняты чужих: %2").arg(letter).arg(row.takenFor);
    return text;
}

QStringList PaintCheckLines(const TPaintCheck &check)
{
    // In the two network lines one arg call fills both markers in a single pass, so the percent
    // sign in the share cannot be taken for part of a marker.
    return {QCoreApplication::translate("PaintCheck", "Папка %1, образцов: %2.").arg(check.folder).arg(check.total),
            QCoreApplication::translate("PaintCheck", "Нарисованная сеть: верно %1. %2").arg(OutputText(check.paintedShare), LetterRowText(check.painted)),
            QCoreApplication::translate("PaintCheck", "Обученная сеть: верно %1. %2").arg(OutputText(check.taughtShare), LetterRowText(check.taught))};
}
