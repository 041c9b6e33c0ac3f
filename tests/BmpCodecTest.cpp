/*
 * Holds DecodeBmp and EncodeBmp24 to exact pixels and exact error messages. Good fixtures are
 * compared with a PPM twin and then with Qt's own reading. Apart from a PNG header and one hex
 * dump, bad files are made in memory by patching or cutting a fixture, or by building a bare
 * header and adding a colour table and run-length codes. Tests of large claimed sizes check that
 * refusal comes before the pixels are allocated. The encoder's output is read back through both
 * decoders.
 */
#include "PictureTestFiles.h"

#include "platform/BmpCodec.h"
#include "platform/PictureErrors.h"

#include <QImageReader>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <sys/resource.h>

namespace {

// Each fixture is written byte by byte by scripts/make_picture_fixtures.py,
// with the pixels it must give beside it as a PPM file.
const char *const kVariants[] = {
    "core_1bit", "core_4bit", "core_8bit", "core_24bit",
    "info_1bit", "info_4bit", "info_8bit", "info_8bit_40colours",
    "info_16bit_555", "info_16bit_565", "info_24bit", "info_24bit_topdown",
    "info_32bit", "info_32bit_bitfields", "info_rle8", "info_rle4", "info_rle8_delta",
    "v4_16bit_565", "v4_24bit", "v5_32bit_bitfields", "v5_8bit_topdown", "v5_4bit_topdown",
};

// The parameter is a fixture's base name: it picks the .bmp and the .ppm file and also becomes the
// test's name, so it must be unique and hold only letters, digits and underscores.
class BmpVariant : public ::testing::TestWithParam<const char *> {};

TEST_P(BmpVariant, DecodesEveryPixelAsConstructedAndAsQtReadsIt)
{
    const std::string name = GetParam();
    const TBitmap ours = DecodeBmp(readBytes(picturePath(name + ".bmp")));

    const QImage constructed(QString::fromStdString(picturePath(name + ".ppm")), "PPM");
    ASSERT_FALSE(constructed.isNull());
    EXPECT_TRUE(sameBitmap(ours, BitmapFromQImage(constructed)));

    // Qt fills pixels skipped by a delta partly with index 0, partly black.
    if (name == "info_rle8_delta")
        return;
    // A reader object keeps the error text for the skip message. The comparison with the PPM twin
    // has already run, so a skip gives up only the cross-check with Qt.
    QImageReader qt(QString::fromStdString(picturePath(name + ".bmp")), "BMP");
    const QImage theirs = qt.read();
    if (theirs.isNull())
        GTEST_SKIP() << "Qt does not read " << name << ": " << qt.errorString().toStdString();
    // Qt widens a 5-bit channel by shifting alone (31 gives 248, where we
    // give 255), so 16-bit pictures agree with it only to within 7.
    EXPECT_TRUE(sameBitmap(ours, BitmapFromQImage(theirs), name.find("16bit") != std::string::npos ? 7 : 0));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpVariant, ::testing::ValuesIn(kVariants),
                         [](const auto &info) { return std::string(info.param); });

std::vector<std::uint8_t> fixture(const char *name)
{
    return readBytes(picturePath(std::string(name) + ".bmp"));
}

// The vector is taken by value, so the caller's bytes stay whole. The size must be below the
// current one: a larger size would pad with zeros instead of cutting.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// A bitmap file header and 40-byte info header of width by height with no
// table and no pixels: enough for the checks made before any pixel is read.
std::vector<std::uint8_t> bareHeader(std::int32_t width, std::int32_t height, int bits = 24)
{
    // 54 is 14 bytes of file header plus 40 of info header. Fields not set below stay zero, which
    // means no compression and no stated colour count.
    std::vector<std::uint8_t> b(54, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, std::uint32_t(width));
    put32(b, 22, std::uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, std::uint16_t(bits));
    return b;
}

struct BadCase {
    const char *name;
    // A function, not the bytes themselves: kBadCases is built during static initialisation, and
    // this puts off reading fixtures until the test body runs.
    std::function<std::vector<std::uint8_t>()> bytes;
    std::string message;
};

// These two strings are copied into kBadCases while it is initialised, so they must stay defined
// above it. This one stands for contents that break the format, the next for data that ends too
// early.
const std::string kNotValid = "Bitmap image is not valid";
const std::string kReadError = "Stream read error";

// Header field offsets in a file with a 40-byte info header.
constexpr std::size_t kOffBits = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26,
                      kBitCount = 28, kCompression = 30, kColorsUsed = 46, kMasks = 54;

// Sides and area are probed apart: 16385 x 1 breaks only the side limit, while 8001 x 8000 has
// legal sides but 64,008,000 pixels. The masks stand at offsets 54, 58 and 62: 0x0FE0 for green
// shares bit 0x0800 with the 565 red mask 0xF800, 0x0015 is binary 10101 with holes, and 0x1F0000
// lies above bit 15. The colour-table cuts keep 100 whole entries, of 4 bytes or, in the core
// format, of 3.
const BadCase kBadCases[] = {
    {"ShorterThanFileHeader", [] { return cut(fixture("info_24bit"), 13); }, kReadError},
    {"NotBmSignature", [] { auto b = fixture("info_24bit"); b[1] = 'A'; return b; }, kNotValid},
    {"PngBytes", [] { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'}; }, kNotValid},
    {"EndsInsideInfoHeader", [] { return cut(fixture("info_24bit"), 30); }, kReadError},
    {"UnknownHeaderSize", [] { auto b = fixture("info_24bit"); put32(b, kHeaderSize, 20); return b; }, kNotValid},
    {"TwoPlanes", [] { auto b = fixture("info_24bit"); put16(b, kPlanes, 2); return b; }, kNotValid},
    {"SevenBits", [] { auto b = fixture("info_24bit"); put16(b, kBitCount, 7); return b; }, kNotValid},
    {"JpegCompression", [] { auto b = fixture("info_24bit"); put32(b, kCompression, 4); return b; }, kNotValid},
    {"Rle8With4Bits", [] { auto b = fixture("info_rle8"); put16(b, kBitCount, 4); return b; }, kNotValid},
    {"RleTopDown", [] { auto b = fixture("info_rle8"); put32(b, kHeight, std::uint32_t(-7)); return b; }, kNotValid},
    {"NegativeWidth", [] { auto b = fixture("info_24bit"); put32(b, kWidth, std::uint32_t(-13)); return b; }, kNotValid},
    {"HeightInt32Min", [] { auto b = fixture("info_24bit"); put32(b, kHeight, 0x80000000u); return b; }, kNotValid},
    {"ZeroRedMask", [] { auto b = fixture("info_16bit_565"); put32(b, kMasks, 0); return b; }, kNotValid},
    {"OverlappingMasks", [] { auto b = fixture("info_16bit_565"); put32(b, kMasks + 4, 0x0FE0); return b; }, kNotValid},
    {"MaskWithGap", [] { auto b = fixture("info_16bit_565"); put32(b, kMasks + 8, 0x0015); return b; }, kNotValid},
    {"MaskWiderThanPixel", [] { auto b = fixture("info_16bit_565"); put32(b, kMasks, 0x1F0000); return b; }, kNotValid},
    {"EndsInsideMasks", [] { return cut(fixture("info_16bit_565"), 60); }, kReadError},
    {"EndsInsideColourTable", [] { return cut(fixture("info_8bit"), 54 + 4 * 100); }, kReadError},
    {"EndsInsideCoreColourTable", [] { return cut(fixture("core_8bit"), 26 + 3 * 100); }, kReadError},
    {"EndsInsidePixels", [] { auto b = fixture("info_24bit"); return cut(b, b.size() - 10); }, kReadError},
    {"EndsInsideRlePixels", [] { auto b = fixture("info_rle8"); return cut(b, b.size() - 6); }, kReadError},
    {"EndsInsideRle4Pixels", [] { auto b = fixture("info_rle4"); return cut(b, b.size() - 5); }, kReadError},
    {"PixelOffsetInsideHeader", [] { auto b = fixture("info_24bit"); put32(b, kOffBits, 30); return b; }, kNotValid},
    {"PixelOffsetPastEnd", [] { auto b = fixture("info_24bit"); put32(b, kOffBits, 0xFFFFFFF0u); return b; }, kReadError},
    {"WiderThan16384", [] { return bareHeader(16385, 1); },
     "Picture is too large (16385 x 1 pixels; at most 16384 on a side and 64 million in all)"},
    {"TallerThan16384TopDown", [] { return bareHeader(1, -16385); },
     "Picture is too large (1 x 16385 pixels; at most 16384 on a side and 64 million in all)"},
    {"Over64MillionPixels", [] { return bareHeader(8001, 8000); },
     "Picture is too large (8001 x 8000 pixels; at most 16384 on a side and 64 million in all)"},
    {"HugeRle", [] { auto b = bareHeader(16384, 16384, 8); put32(b, kCompression, 1); return b; },
     "Picture is too large (16384 x 16384 pixels; at most 16384 on a side and 64 million in all)"},
    {"HugeColoursUsedCount", [] { auto b = fixture("info_24bit"); put32(b, kColorsUsed, 0xFFFFFFFFu); put32(b, kOffBits, 0); return b; }, kReadError},
};

class BmpBadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpBadFile, FailsWithExactMessage)
{
    // Only Exception is caught. Another type, such as std::bad_alloc, leaves the body and gtest
    // reports it as a failure, so the type matters as well as the text.
    try {
        DecodeBmp(GetParam().bytes());
        FAIL() << "decoded";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BmpBadFile, ::testing::ValuesIn(kBadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BmpDecode, EmptyDataAndZeroSidesGiveEmptyBitmap)
{
    // No bytes at all is an empty picture, not an error, whereas the first 13 bytes of a real file
    // are a read error in the table above.
    EXPECT_TRUE(DecodeBmp({}).Empty());
    EXPECT_TRUE(DecodeBmp(bareHeader(0, 5)).Empty());
    EXPECT_TRUE(DecodeBmp(bareHeader(7, 0)).Empty());
}

// An 8-bit RLE bitmap of 4 by 2 with a two-colour table, from its pixel bytes.
std::vector<std::uint8_t> rle8(std::vector<std::uint8_t> pixels)
{
    auto b = bareHeader(4, 2, 8);
    put32(b, kCompression, 1);
    put32(b, kColorsUsed, 2);
    put32(b, kOffBits, 54 + 8);
    // Table entries are stored blue, green, red, reserved, so 00 00 FF is red at index 0 and FF 00
    // 00 is blue at index 1. The pixels start right after them, at 54 + 8 = 62.
    const std::uint8_t table[8] = {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0};  // red, blue
    b.insert(b.end(), table, table + 8);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Caps the process's data segment at what it uses now and headroom more
// while it lives, so that a large allocation fails with std::bad_alloc.
class DataLimit {
public:
    explicit DataLimit(rlim_t headroom)
    {
        // Both limits are saved, but only the soft one is lowered later; an unprivileged process
        // may raise its soft limit back up to the hard one, and the destructor relies on that.
        getrlimit(RLIMIT_DATA, &old_);
        std::ifstream status("/proc/self/status");
        std::string key;
        rlim_t kilobytes = 0;
        // Reads the first word of a line and drops the rest until the word is VmData:, which
        // leaves the stream just before that line's number.
        while (status >> key && key != "VmData:")
            status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        status >> kilobytes;
        rlimit capped = old_;
        // The kernel gives the figure in units of 1024 bytes. A soft limit above the hard one
        // would be rejected, hence the minimum.
        capped.rlim_cur = std::min(old_.rlim_max, kilobytes * 1024 + headroom);
        setrlimit(RLIMIT_DATA, &capped);
    }
    ~DataLimit() { setrlimit(RLIMIT_DATA, &old_); }

private:
    rlimit old_{};
};

// The claim is exactly 64,000,000 pixels, which the picture size limit still allows, so the
// refusal has to come from comparing the rows with the file's length. One 24-bit row needs 48,000
// bytes and the file has 2,946 after its header.
TEST(BmpDecode, RowsTheFileCannotHoldFailBeforeTheirBitmapIsMade)
{
    // 16000 x 4000 pixels claimed by a 3 KB file: 256 MB of bitmap that the
    // file could never fill.
    std::vector<std::uint8_t> b = bareHeader(16000, 4000);
    b.resize(3000, 0x55);
    // Made after the input, so the 64 MB of headroom are left for the decoder: a 256 MB bitmap
    // cannot fit and would end in the bad_alloc branch. The old limit returns when the scope ends.
    const DataLimit limit(64 << 20);
    try {
        DecodeBmp(b);
        FAIL() << "decoded";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), kReadError);
    } catch (const std::bad_alloc &) {
        FAIL() << "the bitmap was allocated before the file's size was checked";
    }
}

TEST(BmpDecode, RleWritesStayInsideThePicture)
{
    struct Row {
        const char *name;
        std::vector<std::uint8_t> pixels;
        // TColor keeps red in its low byte, so 0x0000FF is red and 0xFF0000 is blue, unlike the
        // blue-first table in the file.
        TColor bottomLeft, bottomRight, topLeft;
    };
    // The bottom row, y = 1, comes first in the data. A pair is a count and an index; 0,0 ends a
    // row, 0,1 ends the bitmap, 0,2 moves by the next two bytes, and 0 with 3 or more copies that
    // many indices. In AbsolutePastRowEnd six blue pixels meet a row of four: the surplus two are
    // dropped and the top row keeps the background, index 0. After a move of 200 by 200, or three
    // row ends, the next run lands outside and writes nothing.
    const Row rows[] = {
        {"RunPastRowEnd", {255, 1, 0, 0, 2, 1, 0, 1}, 0xFF0000, 0xFF0000, 0xFF0000},
        {"AbsolutePastRowEnd", {0, 6, 1, 1, 1, 1, 1, 1, 0, 1}, 0xFF0000, 0xFF0000, 0x0000FF},
        {"DeltaPastLastRow", {0, 2, 200, 200, 4, 1, 0, 1}, 0x0000FF, 0x0000FF, 0x0000FF},
        {"RowsPastLastRow", {0, 0, 0, 0, 0, 0, 4, 1}, 0x0000FF, 0x0000FF, 0x0000FF},
        {"IndexOutsideTableIsBlack", {4, 9, 0, 0, 4, 1, 0, 1}, clBlack, clBlack, 0xFF0000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TBitmap b = DecodeBmp(rle8(row.pixels));
        ASSERT_EQ(b.Width(), 4);
        EXPECT_EQ(b.Pixel(0, 1), row.bottomLeft);
        EXPECT_EQ(b.Pixel(3, 1), row.bottomRight);
        EXPECT_EQ(b.Pixel(0, 0), row.topLeft);
    }
}

std::vector<std::uint8_t> fromHex(const std::string &hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A compressed bitmap (RLE8 with bits 8, RLE4 with bits 4) of width by height
// with red (index 0) and blue (index 1) for its table and body for its rows.
std::vector<std::uint8_t> rleFile(int bits, std::int32_t width, std::int32_t height, std::vector<std::uint8_t> body)
{
    auto b = bareHeader(width, height, bits);
    put32(b, kCompression, bits == 8 ? 1 : 2);
    put32(b, kColorsUsed, 2);
    put32(b, kOffBits, 54 + 8);
    const std::uint8_t table[8] = {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0};
    b.insert(b.end(), table, table + 8);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// count runs of 255 pixels of code, then the end of the bitmap.
std::vector<std::uint8_t> runsThenEnd(int count, std::uint8_t code)
{
    std::vector<std::uint8_t> body;
    for (int i = 0; i < count; ++i)
        body.insert(body.end(), {255, code});
    body.insert(body.end(), {0, 1});
    return body;
}

// A compressed bitmap's header may claim up to a million pixels (2^20)
// whatever its body holds; past them, no more than its body's bytes can
// describe at their densest, 255 pixels to two bytes. A claim beyond is
// refused before any pixel is allocated, so a 64-byte file never costs
// 256 MB.
TEST(BmpDecode, ACompressedClaimPastTheFreePixelsNeedsTheBytesToDescribeIt)
{
    // The free limit is 1,048,576 pixels; 1025 x 1024 is 1,049,600, so its bytes are counted. 2048
    // x 1024 is 2,097,152, and 16448 bytes fall 32 pixels short of it. RLE4 is held to the same
    // density.
    const struct {
        const char *name;
        std::vector<std::uint8_t> bytes;
        const char *message;
    } rows[] = {
        {"SixtyFourBytesFor16000x4000",
         fromHex("424d40000000000000003e00000028000000803e0000a00f0000010008000100000000000000130b0000130b00000200"
                 "00000000000000000000000000000001"),
         "Picture is larger than its data can describe (16000 x 4000 pixels from 2 bytes)"},
        {"Rle4Of16000x4000", rleFile(4, 16000, 4000, {0, 1}),
         "Picture is larger than its data can describe (16000 x 4000 pixels from 2 bytes)"},
        {"OneColumnPastTheFreePixels", rleFile(8, 1025, 1024, {0, 1}),
         "Picture is larger than its data can describe (1025 x 1024 pixels from 2 bytes)"},
        {"OneRunShortOfTheClaim", rleFile(8, 2048, 1024, runsThenEnd(8223, 1)),
         "Picture is larger than its data can describe (2048 x 1024 pixels from 16448 bytes)"},
        {"Rle4OneRunShort", rleFile(4, 2048, 1024, runsThenEnd(8223, 0x11)),
         "Picture is larger than its data can describe (2048 x 1024 pixels from 16448 bytes)"},
    };
    ASSERT_EQ(rows[0].bytes.size(), 64u);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        try {
            DecodeBmp(row.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const EPictureTooLarge &e) {
            EXPECT_EQ(e.message(), row.message);
        }
    }

    // Without row ends, all the runs land on the bottom row, which 9 of them fill (9 x 255 = 2295
    // pixels for 2048), and the top row stays red. With code 0x01 an RLE4 run alternates index 0
    // and 1, starting again at 0 in each run: the ninth begins at x = 2040, so x = 2047 is its
    // eighth pixel and blue.
    const struct {
        const char *name;
        std::vector<std::uint8_t> bytes;
        int width, height;
        TColor bottomLeft, bottomRight, topLeft;
    } decoded[] = {
        // All a million pixels left to the background by the end of bitmap.
        {"FreePixelsOfRle8", rleFile(8, 1024, 1024, {0, 1}), 1024, 1024, 0x0000FF, 0x0000FF, 0x0000FF},
        {"FreePixelsOfRle4", rleFile(4, 1024, 1024, {0, 1}), 1024, 1024, 0x0000FF, 0x0000FF, 0x0000FF},
        // 16450 bytes can describe 2,097,375 pixels, the claim's 2,097,152 and a
        // few more; two bytes fewer, above, describe 2,097,120.
        {"RunsThatCanDescribeTheClaim", rleFile(8, 2048, 1024, runsThenEnd(8224, 1)), 2048, 1024, 0xFF0000,
         0xFF0000, 0x0000FF},
        {"Rle4RunsThatCanDescribeTheClaim", rleFile(4, 2048, 1024, runsThenEnd(8224, 0x01)), 2048, 1024, 0x0000FF,
         0xFF0000, 0x0000FF},
    };
    for (const auto &row : decoded) {
        SCOPED_TRACE(row.name);
        const TBitmap b = DecodeBmp(row.bytes);
        ASSERT_EQ(b.Width(), row.width);
        ASSERT_EQ(b.Height(), row.height);
        EXPECT_EQ(b.Pixel(0, row.height - 1), row.bottomLeft);
        EXPECT_EQ(b.Pixel(row.width - 1, row.height - 1), row.bottomRight);
        EXPECT_EQ(b.Pixel(0, 0), row.topLeft);
    }
}

TEST(BmpDecode, ColourTableLongerThanTheDepthIsCappedAndIndicesChecked)
{
    auto b = fixture("info_1bit");
    put32(b, kColorsUsed, 1000);
    EXPECT_TRUE(sameBitmap(DecodeBmp(b), DecodeBmp(fixture("info_1bit"))));

    // One entry only: index 1 is outside the table and shows black.
    auto one = fixture("info_1bit");
    put32(one, kColorsUsed, 1);
    const TBitmap decoded = DecodeBmp(one);
    const TBitmap full = DecodeBmp(fixture("info_1bit"));
    // The expected picture is derived from the full one, taking its top-left pixel as index 0:
    // pixels of that colour stay and the others turn black.
    for (int y = 0; y < full.Height(); ++y)
        for (int x = 0; x < full.Width(); ++x)
            EXPECT_EQ(decoded.Pixel(x, y), full.Pixel(x, y) == full.Pixel(0, 0) ? full.Pixel(0, 0) : clBlack);
}

TBitmap pattern(int width, int height)
{
    TBitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, TColor(x * 0x1F3D5B + y * 0x0A0B0C) & 0xFFFFFF);
    b.SetPixel(0, 0, clWhite);
    b.SetPixel(1, 0, 0xFEFFFF);
    return b;
}

TEST(BmpEncode, RoundTripsThroughOurDecoderAndQts)
{
    // The widths give rows of 3, 6, 39 and 96 bytes, needing 1, 2, 1 and 0 bytes of padding to
    // reach a multiple of 4. For 13 x 7 the file is 54 + 40 * 7 = 334 bytes.
    for (const auto &[w, h] : {std::pair{1, 1}, {2, 3}, {13, 7}, {32, 32}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const TBitmap original = pattern(w, h);
        const std::vector<std::uint8_t> file = EncodeBmp24(original);
        EXPECT_EQ(file.size(), 54 + std::size_t((w * 3 + 3) / 4 * 4) * h);
        EXPECT_EQ(DecodeBmp(file), original);
        const QImage theirs = QImage::fromData(file.data(), int(file.size()), "BMP");
        EXPECT_TRUE(sameBitmap(BitmapFromQImage(theirs), original));
    }
    EXPECT_TRUE(DecodeBmp(EncodeBmp24(TBitmap())).Empty());
}

} // namespace
