/*
 * Checks DecodeJpeg from two sides. Good files must give the same pixels as Qt's reader, along
 * with the right grey and progressive flags. Damaged, truncated or oversized ones must raise
 * EInvalidGraphic with a known message. The failure tests start from a good file's bytes, cut or
 * patch them in memory at offsets found by marker, and compare the text decodeError returns.
 */
#include "PictureTestFiles.h"

#include "platform/JpegCodec.h"
#include "platform/PictureErrors.h"

#include <QImageReader>

namespace {

struct GoodJpeg {
    const char *file;
    bool grayscale;
    bool progressive;
};

class JpegGoodFile : public ::testing::TestWithParam<GoodJpeg> {};

// Qt's reader uses the same library with the same settings, so the pixels
// must agree exactly; CMYK is converted by each of us, the same way.
TEST_P(JpegGoodFile, DecodesAsQtDoes)
{
    const GoodJpeg &row = GetParam();
    const TJPEGImage ours = DecodeJpeg(readBytes(picturePath(row.file)));
    EXPECT_EQ(ours.grayscale, row.grayscale);
    EXPECT_EQ(ours.progressive, row.progressive);
    QImageReader qt(QString::fromStdString(picturePath(row.file)), "JPEG");
    const QImage theirs = qt.read();
    // Fatal, unlike the checks above: without Qt's picture there is nothing to compare with.
    ASSERT_FALSE(theirs.isNull()) << qt.errorString().toStdString();
    EXPECT_TRUE(sameBitmap(ours.pixels, BitmapFromQImage(theirs)));
}

const GoodJpeg kGoodFiles[] = {
    {"baseline_colour.jpg", false, false},
    {"progressive_colour.jpg", false, true},
    {"baseline_grey.jpg", true, false},
    {"progressive_grey.jpg", true, true},
    {"cmyk.jpg", false, false},
};

// The suffix is the file name up to its first dot, so "cmyk.jpg" runs as "cmyk". GoogleTest takes
// only letters, digits and underscores here and wants each suffix unique, so two files may not
// share a stem.
INSTANTIATE_TEST_SUITE_P(Fixtures, JpegGoodFile, ::testing::ValuesIn(kGoodFiles), [](const auto &info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

// Turns the outcome into text: the exception's message, or "decoded" if nothing was thrown. Only
// EInvalidGraphic is caught; another exception escapes and fails the calling test.
std::string decodeError(const std::vector<std::uint8_t> &bytes, const TPictureLimits &limits = {})
{
    try {
        DecodeJpeg(bytes, limits);
    } catch (const EInvalidGraphic &e) {
        return e.message();
    }
    return "decoded";
}

std::vector<std::uint8_t> jpeg(const char *name)
{
    return readBytes(picturePath(name));
}

// The offset of the first marker 0xFF code in a JPEG file.
std::size_t findMarker(const std::vector<std::uint8_t> &bytes, std::uint8_t code)
{
    // Compares raw byte pairs without stepping over segments, so the same pair inside an earlier
    // segment's payload would be returned first. A miss records a failure but still returns 0, and
    // the caller goes on.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == code)
            return i;
    ADD_FAILURE() << "no marker " << int(code);
    return 0;
}

TEST(JpegDecode, TruncatedFilesAreErrorsNotGreyPictures)
{
    for (const char *name : {"baseline_colour.jpg", "progressive_colour.jpg", "baseline_grey.jpg"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> whole = jpeg(name);
        const std::size_t scan = findMarker(whole, 0xDA);
        // The cuts leave nothing, the start marker alone, headers without a scan, a scan barely
        // begun, a larger part of the file, and all but the last two bytes, where the end marker
        // belongs.
        for (std::size_t size : {std::size_t(0), std::size_t(2), scan - 3, scan + 20, whole.size() / 2 + 50,
                                 whole.size() - 2}) {
            SCOPED_TRACE(size);
            const std::string error = decodeError({whole.begin(), whole.begin() + std::ptrdiff_t(size)});
            // rfind from position 0 can match only at the start, so this tests the prefix and
            // leaves the reason in brackets open.
            EXPECT_EQ(error.rfind("JPEG image is not valid (", 0), 0u) << error;
        }
    }
    EXPECT_EQ(decodeError({}), "JPEG image is not valid (Empty input file)");
    const std::vector<std::uint8_t> whole = jpeg("baseline_colour.jpg");
    // libjpeg itself only warns here and carries on with a made-up end marker; the exact text
    // shows that the warning became an error.
    EXPECT_EQ(decodeError({whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)}),
              "JPEG image is not valid (Premature end of JPEG file)");
}

TEST(JpegDecode, CorruptFilesAreErrors)
{
    const std::vector<std::uint8_t> whole = jpeg("baseline_colour.jpg");
    const std::size_t scan = findMarker(whole, 0xDA);
    struct Row {
        const char *name;
        std::size_t at;
        std::uint8_t value;
        const char *message;  // nullptr: any "not valid" message
    };
    // Offsets count from the marker's 0xFF. In a Huffman table segment, +4 holds class and number,
    // and 0x77 gives class 7 where only 0 and 1 exist. In a frame header, +7 and +8 hold the
    // width, high byte first.
    const Row rows[] = {
        {"NotJpeg", 0, 'B', "JPEG image is not valid (Not a JPEG file: starts with 0x42 0xd8)"},
        {"MarkerInsideScan", scan + 40, 0xFF, nullptr},
        {"BadHuffmanTableClass", findMarker(whole, 0xC4) + 4, 0x77, nullptr},
        {"ZeroWidth", findMarker(whole, 0xC0) + 7, 0, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::uint8_t> bytes = whole;
        bytes[row.at] = row.value;
        if (std::string(row.name) == "ZeroWidth")
            bytes[row.at + 1] = 0;
        // 0xFF followed by 0 would be read as a plain data byte; 0xD3 makes the pair a restart
        // marker.
        if (std::string(row.name) == "MarkerInsideScan")
            bytes[row.at + 1] = 0xD0 + 3;
        const std::string error = decodeError(bytes);
        if (row.message)
            EXPECT_EQ(error, row.message);
        else
            EXPECT_EQ(error.rfind("JPEG image is not valid (", 0), 0u) << error;
    }
    // Garbage in place of the entropy-coded data.
    std::vector<std::uint8_t> noise = whole;
    // Starts beyond the scan's header. No byte written is 0xFF, so the noise itself forms no
    // marker; the last two bytes stay.
    for (std::size_t i = scan + 30; i < noise.size() - 2; ++i)
        noise[i] = std::uint8_t(i * 151 % 251) == 0xFF ? 0 : std::uint8_t(i * 151 % 251);
    EXPECT_EQ(decodeError(noise).rfind("JPEG image is not valid (", 0), 0u);
}

// A frame header that claims width by height; refused before the scan.
std::vector<std::uint8_t> claiming(std::uint16_t width, std::uint16_t height, const char *file = "baseline_colour.jpg")
{
    std::vector<std::uint8_t> bytes = jpeg(file);
    // 0xC0 marks a baseline frame, so file must be a baseline one. Only the header changes: the
    // scan still holds data for the original size.
    const std::size_t sof = findMarker(bytes, 0xC0);
    bytes[sof + 5] = std::uint8_t(height >> 8), bytes[sof + 6] = std::uint8_t(height);
    bytes[sof + 7] = std::uint8_t(width >> 8), bytes[sof + 8] = std::uint8_t(width);
    return bytes;
}

TEST(JpegDecode, RefusesPicturesOverTheLimits)
{
    EXPECT_EQ(decodeError(claiming(16385, 8)),
              "Picture is too large (16385 x 8 pixels; at most 16384 on a side and 64 million in all)");
    EXPECT_EQ(decodeError(claiming(8, 65000)),
              "Picture is too large (8 x 65000 pixels; at most 16384 on a side and 64 million in all)");
    // Both sides are allowed, but the product, 64,008,000, is over the total.
    EXPECT_EQ(decodeError(claiming(8001, 8000)),
              "Picture is too large (8001 x 8000 pixels; at most 16384 on a side and 64 million in all)");
}

// Past the free pixels, a picture may claim no more than its bytes can
// describe: each 8×8 block costs at least one bit, so a grey picture of 241
// bytes can describe 512 × 241 pixels. Inside, the claim is decoded (and
// this file cannot fill it); outside, it is refused before any of it is made.
TEST(JpegDecode, RefusesClaimsItsDataCannotDescribe)
{
    const std::vector<std::uint8_t> grey = jpeg("baseline_grey.jpg");
    // The figures below rest on this size: 241 bytes × 8 bits × 64 pixels = 123,392 = 512 × 241.
    ASSERT_EQ(grey.size(), 241u);
    // Exactly 64,000,000 pixels, so the size limit lets it through and the data limit is what
    // refuses it.
    EXPECT_EQ(decodeError(claiming(16000, 4000, "baseline_grey.jpg")),
              "Picture is larger than its data can describe (16000 x 4000 pixels from 241 bytes)");
    EXPECT_EQ(decodeError(claiming(1024, 1025, "baseline_grey.jpg")),
              "Picture is larger than its data can describe (1024 x 1025 pixels from 241 bytes)");
    EXPECT_EQ(decodeError(claiming(1024, 1024, "baseline_grey.jpg")).rfind("JPEG image is not valid (", 0), 0u);

    TPictureLimits noneFree;
    // With no free pixels the data limit applies to small pictures too, so one row more, 512 ×
    // 242, tips it over.
    noneFree.freePixels = 0;
    EXPECT_EQ(decodeError(claiming(512, 242, "baseline_grey.jpg"), noneFree),
              "Picture is larger than its data can describe (512 x 242 pixels from 241 bytes)");
    EXPECT_EQ(decodeError(claiming(512, 241, "baseline_grey.jpg"), noneFree).rfind("JPEG image is not valid (", 0), 0u);
    EXPECT_EQ(decodeError(grey, noneFree), "decoded");
}

TEST(JpegDecode, BoundsTheNumberOfScans)
{
    TPictureLimits limits;
    limits.maxJpegScans = 2;
    EXPECT_EQ(decodeError(jpeg("progressive_colour.jpg"), limits), "JPEG image is not valid (Too many scans)");
    // The same limit passes a baseline file, so the refusal above comes from the number of scans.
    EXPECT_EQ(decodeError(jpeg("baseline_colour.jpg"), limits), "decoded");
}

} // namespace
