#include "FileTestSupport.h"
#include "GlyphSupport.h"
#include "network/FastNet.h"
#include "network/MakeNetwork.h"
#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "platform/Random.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// Inputs kept from fuzzing the network-file loaders (tests/data/fuzz/netfile-*):
// each loads as the kind its first bytes name or fails with one of our
// exceptions; "-ok-" inputs must load.
TEST(NetFileFuzzRegression, KeptInputsLoadOrFailCleanly)
{
    const QDir dir(QString(VELMIK_TEST_DATA) + "/fuzz");
    RandSeed(3);
    TNet pixel;
    CreateNet(pixel);
    TWholeNet whole;
    whole.Create();
    for (const QString &name : dir.entryList({"netfile-*"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        bool loaded = false;
        try {
            if (NetFileKindOf(bytes) == TNetKind::Whole)
                LoadWholeNetFromBytes(whole, bytes);
            else
                LoadNetFromBytes(pixel, bytes);
            loaded = true;
        } catch (const Exception &e) {
            EXPECT_FALSE(name.contains("-ok-")) << e.message();
        }
        if (name.contains("-ok-")) {
            EXPECT_TRUE(loaded);
        }
    }
}

// What the file at path does as the window's "Загрузить сеть" takes it (its
// kind from its first bytes, then that kind's network loads it) and then
// recognises the drawn "Т": the letter read, or "failed: " and the message.
std::string loadAndRead(const QString &path, bool fast)
{
    FastNet::SetEnabled(fast);
    const auto network = MakeNetwork(NetFileKind(path) == TNetKind::Whole ? TNetKind::Whole : TNetKind::Pixel);
    std::string outcome;
    try {
        if (!network->Load(path))
            outcome = "not loaded";
        else
            outcome = network->Recognize(DrawnTe()).toStdString();
    } catch (const Exception &e) {
        outcome = std::string("failed: ") + e.what();
    }
    FastNet::SetEnabled(true);
    return outcome;
}

// A classic file whose neuron k (1..1024) holds value(k).
QByteArray pixelFile(const std::function<double(int)> &value)
{
    QByteArray data(NetFileSize, '\0');
    for (int k = 1; k <= TNet::Size; ++k)
        qToLittleEndian(value(k), data.data() + 8 * (k - 1));
    return data;
}

struct OddFile {
    const char *name;
    QByteArray bytes;
    std::string outcome;
};

// A classic file holds any double as a weight. Loaded from a file, such a
// network reads a glyph by the fast path as by the reference: the same
// letter, or the same failure with the classic message.
TEST(NetFileFuzzRegression, OddWeightsOfAFileReadAsByTheReference)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double signalling = std::numeric_limits<double>::signaling_NaN();
    const OddFile files[] = {
        // Every output 0.5: the first neuron wins the tie.
        {"zeros", pixelFile([](int) { return 0.0; }), "А"},
        {"quiet NaN", pixelFile([nan](int k) { return k == 300 ? nan : 0.25; }), "failed: Invalid floating point operation"},
        {"signalling NaN", pixelFile([signalling](int k) { return k == 2 ? signalling : 0.5; }),
         "failed: Invalid floating point operation"},
        // A neuron sees its pixel on all 1024 inputs: 1024 × 1e306 overflows.
        {"1e306", pixelFile([](int) { return 1e306; }), "failed: Floating point overflow"},
        {"infinities", pixelFile([](int k) { return k % 2 ? HUGE_VAL : -HUGE_VAL; }),
         "failed: Invalid floating point operation"},
        {"subnormals", pixelFile([](int k) { return k * 4.9e-324; }), "А"},
        // Within two bytes of the whole-glyph magic: a damaged whole-glyph file.
        {"near the magic", QByteArray("VELMIK\xF1\x00", 8) + QByteArray(NetFileSize - 8, '\0'),
         "failed: Файл сети повреждён: его первые байты искажены."},
    };
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir kept(QString(VELMIK_TEST_DATA) + "/fuzz");
    for (const QString &name : kept.entryList({"netfile-*"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const QString path = scratch.filePath(name);
        writeBytes(path, readAll(kept.filePath(name)));
        EXPECT_EQ(loadAndRead(path, true), loadAndRead(path, false));
    }
    for (const OddFile &file : files) {
        SCOPED_TRACE(file.name);
        const QString path = scratch.filePath(QStringLiteral("odd.net"));
        writeBytes(path, file.bytes);
        EXPECT_EQ(loadAndRead(path, false), file.outcome);
        EXPECT_EQ(loadAndRead(path, true), file.outcome);
    }
}

} // namespace
