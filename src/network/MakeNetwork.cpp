/*
 * Builds an empty network for a given kind, and loads a file into whichever network the caller
 * supplies for the kind its content shows.
 */
#include "network/MakeNetwork.h"

#include "network/DeepNetwork.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/FileIO.h"

std::unique_ptr<TLetterNetwork> MakeNetwork(TNetKind kind)
{
    switch (kind) {
    case TNetKind::Whole: return std::make_unique<TWholeNetwork>();
    case TNetKind::Deep: return std::make_unique<TDeepNetwork>();
    case TNetKind::Pixel: break;
    }
    return std::make_unique<TPixelNetwork>();
}

TNetKind LoadNetworkFile(const QString &path, const std::function<TLetterNetwork &(TNetKind)> &networkOf)
{
    // Going on silently would leave the user with the network held before.
    if (!FileExists(path))
        throw EInOutError(2);
    const TNetKind kind = NetFileKind(path);
    // The pixel network's Load gives false for a missing file, so one that vanishes after the
    // check above still raises.
    if (!networkOf(kind).Load(path))
        throw EInOutError(2);
    return kind;
}
