#include "network/LetterNetwork.h"

#include <QCoreApplication>

QString NetKindName(TNetKind kind)
{
    return kind == TNetKind::Whole ? QStringLiteral("whole") : QStringLiteral("pixel");
}

QString NetKindShortName(TNetKind kind)
{
    return kind == TNetKind::Whole ? QCoreApplication::translate("NetKind", "нейроны букв")
                                   : QCoreApplication::translate("NetKind", "нейрон на точку");
}

QString NetKindLongName(TNetKind kind)
{
    return kind == TNetKind::Whole ? QCoreApplication::translate("NetKind", "Нейроны букв видят весь рисунок")
                                   : QCoreApplication::translate("NetKind", "Нейрон видит свою точку");
}

void NoteTaught(TTaught &taught, const double *letterOutputs, int answerClass, int letterClass)
{
    taught.answerBefore = answerClass;
    taught.squaredError = 0.0;
    for (int k = 1; k <= 33; ++k) {
        const double error = (k == letterClass ? 1.0 : 0.0) - letterOutputs[k - 1];
        taught.squaredError += error * error;
    }
    taught.known = true;
}

void TLetterNetwork::ReadyToTeach(const std::vector<const TBitmap *> &glyphs, const TReadyProgress &progress)
{
    TPassPlan plan;
    plan.files = int(glyphs.size());
    plan.glyph = [&glyphs](int file, TBitmap &) { return glyphs[std::size_t(file)]; };
    ReadyPass(plan, progress);
}
