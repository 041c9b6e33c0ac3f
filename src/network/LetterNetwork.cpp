#include "network/LetterNetwork.h"

#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"

QString NetKindName(TNetKind kind)
{
    return kind == TNetKind::Whole ? QStringLiteral("whole") : QStringLiteral("pixel");
}

std::unique_ptr<TLetterNetwork> MakeNetwork(TNetKind kind)
{
    if (kind == TNetKind::Whole)
        return std::make_unique<TWholeNetwork>();
    return std::make_unique<TPixelNetwork>();
}
