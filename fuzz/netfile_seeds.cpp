#include "network/DeepNetFile.h"
#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "platform/FileIO.h"
#include "platform/Random.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

// Writes the network-file harness's seeds into the folder given: files of
// both kinds, sound ones written by the program's own savers, cut ones, and
// about half of them classic 8192-byte pixel files, whose every double is a
// weight: NaNs, infinities, 1e300 and subnormals among them, so that the
// harness's recognition meets them from the start.
namespace {

void write(const QDir &dir, const char *name, const QByteArray &bytes)
{
    WriteFileReplacing(dir.filePath(QString::fromLatin1(name)), bytes);
}

// A pixel file whose neuron k (1..1024) holds value(k).
QByteArray pixelFile(const std::function<double(int)> &value)
{
    QByteArray data(NetFileSize, '\0');
    for (int k = 1; k <= TNet::Size; ++k)
        qToLittleEndian(value(k), data.data() + 8 * (k - 1));
    return data;
}

// A signalling NaN: loading it as an operand is an invalid operation.
double signallingNan()
{
    return std::numeric_limits<double>::signaling_NaN();
}

void writePixelSeeds(const QDir &dir)
{
    TNet pixel;
    CreateNet(pixel);
    SaveNet(pixel, dir.filePath("pixel-random"));
    const QByteArray random = ReadFileHead(dir.filePath("pixel-random"), NetFileSize);
    write(dir, "pixel-random-longer", random + QByteArray(100, '\x5A'));
    write(dir, "pixel-cut", random.left(NetFileSize - 1));
    write(dir, "pixel-zeros", QByteArray(NetFileSize, '\0'));
    // Neuron 5 ("Д") wins every glyph with ink.
    write(dir, "pixel-one-letter", pixelFile([](int k) { return k == 5 ? 1.0 : 0.0; }));
    write(dir, "pixel-nan", pixelFile([](int k) { return k % 7 == 3 ? std::nan("") : 0.25; }));
    write(dir, "pixel-nan-letter", pixelFile([](int k) { return k == 20 ? std::nan("") : -0.5; }));
    write(dir, "pixel-signalling-nan", pixelFile([](int k) { return k == 2 ? signallingNan() : 0.5; }));
    write(dir, "pixel-infinite", pixelFile([](int k) { return k % 2 ? HUGE_VAL : -HUGE_VAL; }));
    write(dir, "pixel-1e300", pixelFile([](int k) { return k % 3 ? 1e300 : -1e300; }));
    // A neuron sees its pixel on all 1024 inputs: 1024 times 1e306 overflows
    // a double.
    write(dir, "pixel-overflow", pixelFile([](int k) { return k % 2 ? 1e306 : 1e300; }));
    write(dir, "pixel-subnormal", pixelFile([](int k) { return k * 4.9e-324; }));
    // From a sum of 38 the output is 1.0; below about -11356 the sigmoid's
    // exponential overflows.
    write(dir, "pixel-sigmoid-edge", pixelFile([](int k) { return k % 2 ? 38.0 / 1024 : -11400.0 / 1024; }));
    // Within two bytes of the whole-glyph file's magic is a damaged
    // whole-glyph file; three bytes off, a pixel file.
    QByteArray nearMagic = random;
    std::memcpy(nearMagic.data(), WholeNetFile::Magic, WholeNetFile::MagicSize);
    nearMagic[0] = 'v';
    nearMagic[1] = 'e';
    write(dir, "pixel-magic-two-off", nearMagic);
    nearMagic[2] = 'l';
    write(dir, "pixel-magic-three-off", nearMagic);
}

// data with the checksum that fits what comes before it.
QByteArray signed_(QByteArray data)
{
    const qsizetype at = data.size() - WholeNetFile::ChecksumSize;
    const QByteArray sum = QCryptographicHash::hash(QByteArrayView(data).first(at), QCryptographicHash::Sha256);
    data.replace(at, WholeNetFile::ChecksumSize, sum);
    return data;
}

void writeWholeSeeds(const QDir &dir)
{
    TWholeNet whole;
    whole.Create();
    whole.SetWeight(1, 1, -0.0);
    whole.SetWeight(2, 2, 4.9e-324);
    whole.SetWeight(33, 1024, -1.5e300);
    const QByteArray wholeBytes = WholeNetFileBytes(whole);
    write(dir, "whole", wholeBytes);
    for (qsizetype cut : {qsizetype(8), qsizetype(24), qsizetype(4096), WholeNetFile::Size - 1})
        write(dir, QStringLiteral("whole-cut-%1").arg(cut).toLatin1().constData(), wholeBytes.left(cut));
    QByteArray newer = wholeBytes.left(64);
    qToLittleEndian(quint32(2), newer.data() + 8);
    write(dir, "whole-version-2", newer);
    // Sound files whose glyph's sums overflow, and one whose weight is no
    // number, refused once its checksum is right.
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            whole.SetWeight(k, i, (k + i) % 2 ? 1e300 : -1e300);
    write(dir, "whole-1e300", WholeNetFileBytes(whole));
    QByteArray nan = WholeNetFileBytes(whole);
    qToLittleEndian(std::nan(""), nan.data() + WholeNetFile::HeaderSize + 8 * 1000);
    write(dir, "whole-nan", signed_(nan));
}

} // namespace

// Writes the network-file harness's seeds into the folder given: sound files
// of every kind, written by the program's own savers, and cut ones.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: netfile_seeds FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        RandSeed(1251);
        writePixelSeeds(dir);
        writeWholeSeeds(dir);
    } catch (const Exception &e) {
        std::fprintf(stderr, "netfile_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
