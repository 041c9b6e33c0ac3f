#include "network/NetworkCopy.h"

#include "network/DeepNetwork.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Exception.h"

namespace {

std::unique_ptr<TLetterNetwork> pixelCopy(const std::vector<double> &weights)
{
    // Made from the weights directly: creating a pixel network the usual way
    // would draw its random weights from the program's one generator.
    TNet net;
    try {
        for (int n = 1; n <= TNet::Size; ++n)
            net.Put(n, std::make_unique<TNeuron>(0.5, weights.data() + std::size_t(n - 1) * TNeuron::Size));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    auto copy = std::make_unique<TPixelNetwork>();
    copy->Net() = std::move(net);
    return copy;
}

} // namespace

std::unique_ptr<TLetterNetwork> CopyOfNetwork(const TLetterNetwork &network)
{
    const std::vector<double> weights = network.AllWeights();
    if (network.Kind() == TNetKind::Pixel)
        return pixelCopy(weights);
    if (network.Kind() == TNetKind::Deep) {
        const auto &deep = static_cast<const TDeepNetwork &>(network);
        auto copy = std::make_unique<TDeepNetwork>();
        copy->SetInputs(deep.Inputs());
        copy->SetVariations(deep.Variations());
        // All of it, the momentum included: the copy goes on teaching as
        // the network would.
        copy->Net() = deep.Net();
        return copy;
    }
    // Its rate and variations too: the copy teaches as the network would.
    const auto &whole = static_cast<const TWholeNetwork &>(network);
    auto copy = std::make_unique<TWholeNetwork>();
    copy->SetVariations(whole.Variations());
    copy->Net().Create(whole.Net().Rate());
    copy->SetAllWeights(weights);
    return copy;
}
