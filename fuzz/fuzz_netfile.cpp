#include "network/DeepNetFile.h"
#include "network/NetFileError.h"
#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "platform/Exception.h"
#include "platform/Random.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Any input must load as the kind its first bytes name, or raise one of our
// exceptions and leave the network as it was; anything else (a crash, a
// sanitizer report, a half-loaded network) is a finding.
namespace {

// Every weight of net into weights, which keeps its storage between runs.
// The oracle's own branches tell the fuzzer nothing and would cost most of
// its time.
__attribute__((no_sanitize("coverage"))) void copyWeights(const TWholeNet &net, std::vector<double> &weights)
{
    weights.resize(TWholeNet::Size * TWholeNet::Inputs);
    double *out = weights.data();
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            *out++ = net.Weight(k, i);
}

bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

void loadWhole(const QByteArray &data)
{
    static TWholeNet &net = *[] {
        auto *created = new TWholeNet;
        RandSeed(1);
        created->Create();
        return created;
    }();
    static std::vector<double> before, after;
    copyWeights(net, before);
    try {
        LoadWholeNetFromBytes(net, data);
    } catch (const Exception &) {
        copyWeights(net, after);
        if (!sameBits(after, before))
            __builtin_trap();
        return;
    }
    // What loads saves to the same bytes.
    if (WholeNetFileBytes(net) != data)
        __builtin_trap();
}

// A deep network file: refused leaving every parameter and what the network
// reads, or loaded to save back to the same bytes.
void loadDeep(const QByteArray &data)
{
    static TDeepNet &net = *[] {
        auto *created = new TDeepNet;
        created->Create(3);
        return created;
    }();
    static quint32 inputs = 0;
    static std::vector<float> before;
    before = net.Parameters();
    const quint32 inputsBefore = inputs;
    try {
        LoadDeepNetFromBytes(net, inputs, data);
    } catch (const Exception &) {
        if (net.Parameters().size() != before.size()
            || std::memcmp(net.Parameters().data(), before.data(), before.size() * sizeof(float)) != 0
            || inputs != inputsBefore)
            __builtin_trap();
        return;
    }
    if (DeepNetFileBytes(net, inputs) != data)
        __builtin_trap();
}

// The classic 8192-byte file: the first record of each neuron's 8 bytes in every weight.
// Only the first and last weights are looked at, as all 1024 are one value.
void loadPixel(const QByteArray &data)
{
    static TNet &net = *[] {
        auto *created = new TNet;
        RandSeed(2);
        CreateNet(*created);
        return created;
    }();
    std::vector<double> before;
    for (int i = 1; i <= TNet::Size; ++i)
        before.push_back(net.Weight(i, 1));
    try {
        LoadNetFromBytes(net, data);
    } catch (const Exception &) {
        for (int i = 1; i <= TNet::Size; ++i) {
            const double w = net.Weight(i, 1);
            if (std::memcmp(&w, &before[i - 1], 8) != 0)
                __builtin_trap();
        }
        return;
    }
    for (int i = 1; i <= TNet::Size; ++i) {
        const double first = net.Weight(i, 1), last = net.Weight(i, TNeuron::Size);
        if (std::memcmp(data.constData() + 8 * (i - 1), &first, 8) != 0 ||
            std::memcmp(&first, &last, 8) != 0)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    if (NetFileKindOf(data) == TNetFileKind::Pixel) {
        loadPixel(data);
        return 0;
    }
    const auto load = NetFileKindOf(data) == TNetFileKind::Deep ? loadDeep : loadWhole;
    load(data);
    // The same bytes with the checksum that fits them, so that the checks
    // after the checksum (the weights) are reached as well.
    if (data.size() > WholeNetFile::ChecksumSize) {
        QByteArray signed_(data.constData(), data.size());
        const qsizetype at = signed_.size() - WholeNetFile::ChecksumSize;
        signed_.replace(at, WholeNetFile::ChecksumSize,
                        QCryptographicHash::hash(QByteArrayView(signed_).first(at), QCryptographicHash::Sha256));
        load(signed_);
    }
    return 0;
}
