#include "network/FastNet.h"
#include "network/DeepNetFile.h"
#include "network/DeepNetwork.h"
#include "network/NetFileError.h"
#include "network/PixelNetFile.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Each input is written to a file and loaded as the window's "Загрузить сеть"
// loads one: NetFileKind chooses the kind, and that kind's network loads the
// file. It must load, or raise one of our exceptions and leave the network as
// it was. What loads must save as it loaded, and then reads a glyph, by the
// fast path and by the reference, which must give the same letter or the
// same failure: a weight may be any double a pixel file holds (NaN, 1e300, a
// subnormal). Anything else (a crash, a sanitizer report, a half-loaded
// network, two answers) is a finding.
namespace {

// One network of a kind, made with the fast path on or off and always used
// that way, as the two ways may hold a network's state differently.
struct Way {
    bool fast = true;
    TPixelNetwork pixel;
    TWholeNetwork whole;
    TDeepNetwork deep;

    TLetterNetwork &Of(TNetKind kind)
    {
        if (kind == TNetKind::Whole)
            return whole;
        if (kind == TNetKind::Deep)
            return deep;
        return pixel;
    }
};

struct Outcome {
    bool loaded = false;
    QByteArray saved;
    std::string letterOrFailure;
};

// The oracle's own branches tell the fuzzer nothing and would cost most of
// its time.
#define VELMIK_NO_COVERAGE __attribute__((no_sanitize("coverage")))

// What a failed load may not change: whether the network exists, every
// weight of the whole-glyph network, and of the pixel network, whose load
// gives all 1024 weights of a neuron one value, its first and last weights.
VELMIK_NO_COVERAGE void fingerprint(Way &way, TNetKind kind, std::vector<double> &out)
{
    out.clear();
    if (!way.Of(kind).Exists())
        return;
    if (kind == TNetKind::Deep) {
        out = way.deep.AllWeights();
        return;
    }
    if (kind == TNetKind::Whole) {
        const TWholeNet &net = way.whole.Net();
        for (int k = 1; k <= TWholeNet::Size; ++k)
            for (int i = 1; i <= TWholeNet::Inputs; ++i)
                out.push_back(net.Weight(k, i));
        return;
    }
    TNet &net = way.pixel.Net();
    for (int i = 1; i <= TNet::Size; ++i) {
        out.push_back(net.Weight(i, 1));
        out.push_back(net.Weight(i, TNeuron::Size));
    }
}

VELMIK_NO_COVERAGE bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Whether the pixel network holds what data says: record k in every weight
// of neuron k + 1.
VELMIK_NO_COVERAGE bool holdsPixel(Way &way, const QByteArray &data)
{
    std::vector<double> weights;
    fingerprint(way, TNetKind::Pixel, weights);
    for (int i = 0; i < TNet::Size; ++i)
        if (std::memcmp(data.constData() + 8 * i, &weights[2 * i], 8) != 0 ||
            std::memcmp(&weights[2 * i], &weights[2 * i + 1], 8) != 0)
            return false;
    return true;
}

// Whether a save of what data loaded wrote saved: a whole-glyph file the same
// bytes; a pixel file, for each neuron, the mean of its 1024 weights, which
// are all the neuron's record.
VELMIK_NO_COVERAGE bool savedAsLoaded(TNetKind kind, const QByteArray &data, const QByteArray &saved)
{
    if (kind == TNetKind::Whole)
        return saved == data;
    if (saved.size() != NetFileSize)
        return false;
    static double row[TNeuron::Size];
    for (int i = 0; i < TNet::Size; ++i) {
        std::memcpy(row, data.constData() + 8 * i, 8);
        std::fill(row + 1, row + TNeuron::Size, row[0]);
        const double mean = NetFileValue(row);
        if (std::memcmp(saved.constData() + 8 * i, &mean, 8) != 0)
            return false;
    }
    return true;
}

// A "Т" of three-pixel strokes, whose box the whole-glyph preparation scales.
TBitmap glyph()
{
    TBitmap bitmap(32, 32);
    bitmap.FillRect(4, 4, 28, 7, clBlack);
    bitmap.FillRect(14, 7, 17, 29, clBlack);
    return bitmap;
}

Outcome loadAndRead(Way &way, const QString &path, const QString &savedPath, const QByteArray &data)
{
    static const TBitmap theGlyph = glyph();
    static std::vector<double> before, after;
    FastNet::SetEnabled(way.fast);
    const TNetKind kind = NetFileKind(path);
    TLetterNetwork &network = way.Of(kind);
    fingerprint(way, kind, before);
    Outcome outcome;
    try {
        // The file exists: a false here is a load that did nothing.
        if (!network.Load(path))
            __builtin_trap();
    } catch (const Exception &) {
        fingerprint(way, kind, after);
        if (!sameBits(after, before))
            __builtin_trap();
        FastNet::SetEnabled(true);
        return outcome;
    }
    outcome.loaded = true;
    if (kind == TNetKind::Pixel && !holdsPixel(way, data))
        __builtin_trap();
    try {
        network.Save(savedPath);
    } catch (const Exception &) {
        __builtin_trap();
    }
    outcome.saved = ReadFileAtMost(savedPath, std::max(WholeNetFile::Size, DeepNetFile::Size) + 1);
    try {
        outcome.letterOrFailure = network.Recognize(theGlyph).toStdString();
    } catch (const Exception &e) {
        outcome.letterOrFailure = std::string("failed: ") + e.what();
    }
    FastNet::SetEnabled(true);
    return outcome;
}

// The same bytes through the fast path's networks and the reference's.
void check(const QString &path, const QByteArray &data)
{
    static Way &fast = *new Way{true, {}, {}, {}};
    static Way &reference = *new Way{false, {}, {}, {}};
    FILE *file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file || std::fwrite(data.constData(), 1, std::size_t(data.size()), file) != std::size_t(data.size()) ||
        std::fclose(file) != 0) {
        std::perror("fuzz_netfile: cannot write the input's file");
        std::abort();
    }
    const QString savedPath = path + QStringLiteral(".saved");
    const Outcome byFast = loadAndRead(fast, path, savedPath, data);
    const Outcome byReference = loadAndRead(reference, path, savedPath, data);
    if (byFast.loaded != byReference.loaded || byFast.saved != byReference.saved ||
        byFast.letterOrFailure != byReference.letterOrFailure)
        __builtin_trap();
    if (byFast.loaded && !savedAsLoaded(NetFileKindOf(data), data, byFast.saved))
        __builtin_trap();
}

// A folder of the process's own for the input's file, removed at the end.
char folder[] = "/tmp/fuzz_netfile.XXXXXX";

QString inputPath()
{
    static const QString path = [] {
        if (!mkdtemp(folder)) {
            std::perror("fuzz_netfile: cannot make a folder for the inputs");
            std::abort();
        }
        std::atexit([] { QDir(QString::fromLocal8Bit(folder)).removeRecursively(); });
        return QString::fromLocal8Bit(folder) + QStringLiteral("/input.net");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    check(inputPath(), data);
    // The same bytes with the checksum that fits them, so that the checks
    // of a whole-glyph file after its checksum (the weights) are reached too.
    if (NetFileKindOf(data) == TNetKind::Whole && data.size() > WholeNetFile::ChecksumSize) {
        QByteArray signed_(data.constData(), data.size());
        const qsizetype at = signed_.size() - WholeNetFile::ChecksumSize;
        signed_.replace(at, WholeNetFile::ChecksumSize,
                        QCryptographicHash::hash(QByteArrayView(signed_).first(at), QCryptographicHash::Sha256));
        check(inputPath(), signed_);
    }
    return 0;
}
