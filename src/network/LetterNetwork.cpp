/*
 * Maps a network kind to its command-line and interface names, measures an answer's squared error
 * against one-hot targets, and turns a bare glyph list into a pass plan for the virtual ReadyPass.
 */
#include "network/LetterNetwork.h"

#include <QCoreApplication>

QString NetKindName(TNetKind kind)
{
    switch (kind) {
    case TNetKind::Whole: return QStringLiteral("whole");
    case TNetKind::Deep: return QStringLiteral("deep");
    // Pixel shares the return after the switch, so a value outside the enum also reads as "pixel".
    case TNetKind::Pixel: break;
    }
    return QStringLiteral("pixel");
}

QString NetKindShortName(TNetKind kind)
{
    switch (kind) {
    case TNetKind::Whole: return QCoreApplication::translate("NetKind", "нейроны букв");
    case TNetKind::Deep: return QCoreApplication::translate("NetKind", "глубокая сеть");
    case TNetKind::Pixel: break;
    }
    return QCoreApplication::translate("NetKind", "нейрон на точку");
}

QString NetKindLongName(TNetKind kind)
{
    switch (kind) {
    case TNetKind::Whole: return QCoreApplication::translate("NetKind", "Нейроны букв видят весь рисунок");
    case TNetKind::Deep: return QCoreApplication::translate("NetKind", "Глубокая сеть");
    case TNetKind::Pixel: break;
    }
    return QCoreApplication::translate("NetKind", "Нейрон видит свою точку");
}

void NoteTaught(TTaught &taught, const double *letterOutputs, int answerClass, int letterClass)
{
    taught.answerBefore = answerClass;
    taught.squaredError = 0.0;
    for (int k = 1; k <= 33; ++k) {
        // An output of 0.75 adds 0.0625 for the target letter, but 0.5625 for another.
        const double error = (k == letterClass ? 1.0 : 0.0) - letterOutputs[k - 1];
        taught.squaredError += error * error;
    }
    taught.known = true;
}

void TLetterNetwork::ReadyToTeach(const std::vector<const TBitmap *> &glyphs, const TReadyProgress &progress)
{
    TPassPlan plan;
    plan.files = int(glyphs.size());
    // Captured by reference: glyphs must outlive ReadyPass. Scratch stays unused because the
    // bitmaps already exist, and concurrent calls only read the vector.
    plan.glyph = [&glyphs](int file, TBitmap &) { return glyphs[std::size_t(file)]; };
    ReadyPass(plan, progress);
}
