#include "network/LetterNetwork.h"

QString NetKindName(TNetKind kind)
{
    switch (kind) {
    case TNetKind::Whole: return QStringLiteral("whole");
    case TNetKind::Deep: return QStringLiteral("deep");
    case TNetKind::Pixel: break;
    }
    return QStringLiteral("pixel");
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
