#include "network/NetworkCopy.h"

#include "GlyphSupport.h"
#include "network/MakeNetwork.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

class NetworkCopyTest : public testing::TestWithParam<TNetKind> {};

// A bar on a white glyph, a second letter beside the Т.
TBitmap Bar()
{
    TBitmap bar(32, 32);
    bar.FillRect(0, 0, 32, 32, clWhite);
    bar.FillRect(10, 2, 13, 30, clBlack);
    return bar;
}

// A network of kind made from seed and taught the Т once.
std::unique_ptr<TLetterNetwork> TaughtTe(TNetKind kind, quint32 seed)
{
    RandSeed(seed);
    auto network = MakeNetwork(kind);
    network->Create();
    network->TeachOnce(DrawnTe(), QStringLiteral("Т"));
    return network;
}

// The copy holds the weights bit for bit and answers as the network does,
// outputs included; making it draws nothing from the program's generator,
// and teaching the copy leaves the network as it was.
TEST_P(NetworkCopyTest, ReadsAsTheNetworkAndSharesNothing)
{
    const auto network = TaughtTe(GetParam(), 3);
    const TBitmap te = DrawnTe(), bar = Bar();
    network->TeachOnce(bar, QStringLiteral("Г"));

    RandSeed(11);
    const auto copy = CopyOfNetwork(*network);
    const int drawnAfterCopy = Random(1 << 30);
    RandSeed(11);
    EXPECT_EQ(drawnAfterCopy, Random(1 << 30));

    ASSERT_EQ(copy->Kind(), GetParam());
    const std::vector<double> weights = network->AllWeights();
    const std::vector<double> copied = copy->AllWeights();
    ASSERT_EQ(copied.size(), weights.size());
    EXPECT_EQ(std::memcmp(copied.data(), weights.data(), weights.size() * sizeof(double)), 0);
    for (const TBitmap &glyph : {te, bar}) {
        EXPECT_EQ(copy->Recognize(glyph), network->Recognize(glyph));
        EXPECT_EQ(copy->State().letterOutputs, network->State().letterOutputs);
    }

    copy->TeachOnce(te, QStringLiteral("А"));
    const std::vector<double> after = network->AllWeights();
    EXPECT_EQ(std::memcmp(after.data(), weights.data(), weights.size() * sizeof(double)), 0);
}

// A copy works on another thread while the network goes on: each teaches and
// reads as a third network, alone, does. Built with ThreadSanitizer
// (scripts/tsan.sh), this also shows that the two share no data.
TEST_P(NetworkCopyTest, WorksOnAnotherThreadWhileTheNetworkGoesOn)
{
    const auto network = TaughtTe(GetParam(), 5);
    const TBitmap te = DrawnTe(), bar = Bar();
    const auto copy = CopyOfNetwork(*network);
    const auto alone = CopyOfNetwork(*network);

    const auto work = [&te, &bar](TLetterNetwork &net, std::vector<QString> &answers) {
        for (int i = 0; i < 12; ++i) {
            net.TeachOnce(i % 2 ? te : bar, i % 2 ? QStringLiteral("Т") : QStringLiteral("Г"));
            answers.push_back(net.Recognize(i % 3 ? te : bar));
        }
    };
    std::vector<QString> expected, byCopy, byNetwork;
    work(*alone, expected);
    std::thread other([&] { work(*copy, byCopy); });
    work(*network, byNetwork);
    other.join();

    EXPECT_EQ(byCopy, expected);
    EXPECT_EQ(byNetwork, expected);
    const std::vector<double> weights = alone->AllWeights();
    for (const TLetterNetwork *net : {copy.get(), network.get()}) {
        const std::vector<double> taught = net->AllWeights();
        ASSERT_EQ(taught.size(), weights.size());
        EXPECT_EQ(std::memcmp(taught.data(), weights.data(), weights.size() * sizeof(double)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NetworkCopyTest,
                         testing::Values(TNetKind::Pixel, TNetKind::Whole, TNetKind::Deep),
                         [](const testing::TestParamInfo<TNetKind> &info) {
                             return info.param == TNetKind::Pixel ? "Pixel"
                                    : info.param == TNetKind::Whole ? "Whole"
                                                                    : "Deep";
                         });

} // namespace
