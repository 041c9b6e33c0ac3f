#include "PictureTestFiles.h"

#include "platform/BmpCodec.h"
#include "platform/JpegCodec.h"
#include "platform/PictureErrors.h"

#include <QDir>

namespace {

// Inputs kept from fuzzing (tests/data/fuzz/bmp-* and jpeg-*): any that once
// crashed a decoder, and hostile ones from the fuzzers' corpus. Each must
// decode or fail with one of our exceptions; "-ok-" inputs must decode.
TEST(PictureFuzzRegression, KeptInputsDecodeOrFailCleanly)
{
    const QDir dir(QString(VELMIK_TEST_DATA) + "/fuzz");
    const QStringList names = dir.entryList({"bmp-*", "jpeg-*"}, QDir::Files);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const std::vector<std::uint8_t> bytes = readBytes(dir.filePath(name).toStdString());
        bool decoded = false;
        try {
            if (name.startsWith("bmp-"))
                DecodeBmp(bytes);
            else
                DecodeJpeg(bytes);
            decoded = true;
        } catch (const Exception &e) {
            EXPECT_FALSE(name.contains("-ok-")) << e.message();
        }
        if (name.contains("-ok-")) {
            EXPECT_TRUE(decoded);
        }
    }
}

} // namespace
