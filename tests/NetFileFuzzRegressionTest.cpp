#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "platform/Random.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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

} // namespace
