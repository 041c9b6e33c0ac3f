#include "network/DeepNetFile.h"
#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "platform/FileIO.h"
#include "platform/Random.h"

#include <QDir>
#include <QtEndian>

#include <cstdio>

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
        TWholeNet whole;
        whole.Create();
        whole.SetWeight(1, 1, -0.0);
        whole.SetWeight(2, 2, 4.9e-324);
        whole.SetWeight(33, 1024, -1.5e300);
        const QByteArray wholeBytes = WholeNetFileBytes(whole);
        WriteFileReplacing(dir.filePath("net-whole"), wholeBytes);
        for (qsizetype cut : {qsizetype(8), qsizetype(24), qsizetype(4096), WholeNetFile::Size - 1})
            WriteFileReplacing(dir.filePath(QStringLiteral("net-whole-cut-%1").arg(cut)), wholeBytes.left(cut));
        QByteArray newer = wholeBytes.left(64);
        qToLittleEndian(quint32(2), newer.data() + 8);
        WriteFileReplacing(dir.filePath("net-whole-version-2"), newer);

        TDeepNet deep;
        deep.Create(1251);
        const QByteArray deepBytes = DeepNetFileBytes(deep, 1);
        WriteFileReplacing(dir.filePath("net-deep"), deepBytes);
        for (qsizetype cut : {qsizetype(16), DeepNetFile::HeaderSize, DeepNetFile::Size - 1})
            WriteFileReplacing(dir.filePath(QStringLiteral("net-deep-cut-%1").arg(cut)), deepBytes.left(cut));

        TNet pixel;
        CreateNet(pixel);
        SaveNet(pixel, dir.filePath("net-text"));
        WriteFileReplacing(dir.filePath("net-text-cut"), QByteArray(3126, '\0'));
    } catch (const Exception &e) {
        std::fprintf(stderr, "netfile_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
