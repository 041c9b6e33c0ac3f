/*
 * Picks the concrete network class for a kind; anything but Whole gives the pixel network.
 */
#include "network/MakeNetwork.h"

#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"

std::unique_ptr<TLetterNetwork> MakeNetwork(TNetKind kind)
{
    if (kind == TNetKind::Whole)
        return std::make_unique<TWholeNetwork>();
    return std::make_unique<TPixelNetwork>();
}
