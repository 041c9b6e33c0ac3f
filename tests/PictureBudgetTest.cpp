#include "PictureTestFiles.h"

#include "platform/IconCodec.h"
#include "platform/MetafileCodec.h"
#include "platform/PictureErrors.h"

#include <string>

namespace {

std::string claimError(std::int64_t width, std::int64_t height, std::uint64_t bytes, std::uint64_t describable,
                       const TPictureLimits &limits = {})
{
    try {
        CheckPictureClaim(width, height, bytes, describable, limits);
    } catch (const EPictureTooLarge &e) {
        return e.message();
    }
    return "fits";
}

// The one budget every decoder asks: sides and pixels first, then, past the
// free pixels, what the data can describe; its words follow its figures.
TEST(PictureBudget, AClaimFitsTheSidesThePixelsAndItsData)
{
    const std::string tooLarge = "Picture is too large (";
    const std::string noData = "Picture is larger than its data can describe (";
    const struct {
        const char *name;
        std::int64_t width, height;
        std::uint64_t bytes, describable;
        std::string message;
    } rows[] = {
        {"FreePixelsWithoutData", 1024, 1024, 0, 0, "fits"},
        {"OnePastTheFreePixels", 1024, 1025, 0, 0, noData + "1024 x 1025 pixels from 0 bytes)"},
        {"DescribedByItsData", 4000, 4000, 200000, 16'000'000, "fits"},
        {"OnePixelMoreThanDescribed", 4000, 4000, 1, 15'999'999, noData + "4000 x 4000 pixels from 1 byte)"},
        {"WiderThanASide", 16385, 1, 1 << 20, 1 << 30,
         tooLarge + "16385 x 1 pixels; at most 16384 on a side and 64 million in all)"},
        {"MorePixelsThanAll", 8001, 8000, 1 << 30, std::uint64_t(1) << 40,
         tooLarge + "8001 x 8000 pixels; at most 16384 on a side and 64 million in all)"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(claimError(row.width, row.height, row.bytes, row.describable), row.message) << row.name;

    TPictureLimits fewer;
    fewer.maxPixels = 1 << 16;
    fewer.freePixels = 0;
    EXPECT_EQ(claimError(300, 300, 1 << 20, 1 << 30, fewer),
              tooLarge + "300 x 300 pixels; at most 16384 on a side and 65536 in all)");
    EXPECT_EQ(claimError(2, 2, 0, 3, fewer), noData + "2 x 2 pixels from 0 bytes)");
}

// An icon of one image of size bytes at its directory's end.
std::vector<std::uint8_t> icon(std::vector<std::uint8_t> image)
{
    std::vector<std::uint8_t> b(6 + 16, 0);
    put16(b, 2, 1);
    put16(b, 4, 1);
    put16(b, 6 + 4, 1);
    put32(b, 6 + 8, std::uint32_t(image.size()));
    put32(b, 6 + 12, 22);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

// A 1-bit device-independent bitmap's header of width by height (the mask's
// rows counted as the icon format counts them), without its rows.
std::vector<std::uint8_t> dibHeader(std::int32_t width, std::int32_t height)
{
    std::vector<std::uint8_t> b(40, 0);
    put32(b, 0, 40);
    put32(b, 4, std::uint32_t(width));
    put32(b, 8, std::uint32_t(2 * height));
    put16(b, 12, 1);
    put16(b, 14, 1);
    return b;
}

std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(std::uint8_t(v >> shift));
    return b;
}

std::string iconError(const std::vector<std::uint8_t> &bytes)
{
    try {
        DecodeIcon(bytes);
    } catch (const EInvalidGraphic &e) {
        return e.message();
    }
    return "decoded";
}

// An icon's images are claims as a bitmap's are: a bitmap's rows take a bit
// a pixel at least, deflate packs a PNG's at most 1032 to a byte.
TEST(PictureBudget, AnIconImageClaimsNoMoreThanItsBytesDescribe)
{
    EXPECT_EQ(iconError(icon(dibHeader(2048, 2048))),
              "Picture is larger than its data can describe (2048 x 2048 pixels from 40 bytes)");
    EXPECT_EQ(iconError(icon(dibHeader(1024, 1024))), "Icon image is not valid");
    EXPECT_EQ(iconError(icon(pngHeader(8000, 8000))),
              "Picture is larger than its data can describe (8000 x 8000 pixels from 24 bytes)");
    EXPECT_EQ(iconError(icon(pngHeader(1024, 1024))), "Icon image is not valid");
    EXPECT_EQ(iconError(icon(pngHeader(16385, 1))),
              "Picture is too large (16385 x 1 pixels; at most 16384 on a side and 64 million in all)");
}

// A metafile is never rendered, but the size it reports is held within the
// budget, the height giving way, so that nothing sized by it is too large.
TEST(PictureBudget, AMetafileReportsASizeWithinTheBudget)
{
    std::vector<std::uint8_t> emf = readBytes(picturePath("drawing.emf"));
    const TMetafile drawn = DecodeMetafile(emf);
    EXPECT_EQ(drawn.width, 192);
    EXPECT_EQ(drawn.height, 96);
    // A frame of a kilometre on each side, in hundredths of a millimetre.
    put32(emf, 24, 0), put32(emf, 28, 0), put32(emf, 32, 100'000'000), put32(emf, 36, 100'000'000);
    const TMetafile huge = DecodeMetafile(emf);
    EXPECT_EQ(huge.width, 16384);
    EXPECT_EQ(huge.height, 64'000'000 / 16384);
    TPictureLimits fewer;
    fewer.maxPixels = 1 << 16;
    const TMetafile small = DecodeMetafile(emf, fewer);
    EXPECT_EQ(small.width, 16384);
    EXPECT_EQ(small.height, 4);
}

} // namespace
