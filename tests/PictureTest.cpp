/*
 * Tests the bitmap, the picture that may hold one, and the loader that makes pictures from files
 * or bytes. The bitmap tests pin down edges, colour order and the conversion to and from QImage.
 * The picture tests show that only a bitmap can be drawn on and that asking another kind for its
 * bitmap turns it into an empty one. The loader tests choose the kind by extension and check each
 * failure's exact message, with the previous picture left as it was.
 */
#include "PictureTestFiles.h"

#include "platform/BmpCodec.h"
#include "platform/PictureErrors.h"
#include "platform/PictureLoader.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Bitmap, NewIsWhiteAndPixelsReadBackExactly)
{
    TBitmap b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(b.Pixel(x, y), clWhite);
    // One less than white in a single channel: a colour this close must not come back as white.
    b.SetPixel(1, 1, 0xFEFFFF);
    EXPECT_EQ(b.Pixel(1, 1), 0xFEFFFFu);
    EXPECT_NE(b.Pixel(1, 1), clWhite);
    b.SetPixel(2, 0, 0xFF123456);  // only 24 bits are kept
    EXPECT_EQ(b.Pixel(2, 0), 0x123456u);
    // One zero side makes both sides zero, so an empty bitmap has no leftover height.
    EXPECT_EQ(TBitmap(0, 5).Width(), 0);
    EXPECT_EQ(TBitmap(0, 5).Height(), 0);
}

TEST(Bitmap, OutsideReadsAreWhiteAndOutsideWritesChangeNothing)
{
    TBitmap b(2, 2);
    b.FillRect(0, 0, 2, 2, clBlack);
    const TBitmap before = b;
    // Just past each of the four edges, then extremes for which an index such as y * width + x
    // would overflow if it were computed before the range check.
    for (const auto &[x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT32_MIN, INT32_MAX}}) {
        EXPECT_EQ(b.Pixel(x, y), clWhite);
        b.SetPixel(x, y, 0x123456);
    }
    EXPECT_EQ(b, before);
    EXPECT_EQ(TBitmap().Pixel(0, 0), clWhite);
}

// The far edges are exclusive, so Inside covers columns 1 and 2 of row 1 and blackens 2 pixels.
// Parts outside are clipped, and a rectangle with no width or with its edges reversed fills
// nothing.
TEST(Bitmap, FillRectTakesLeftAndTopButNotRightAndBottom)
{
    struct Row {
        const char *name;
        int left, top, right, bottom;
        int black;  // pixels blackened in a 4 by 4 bitmap
    };
    const Row rows[] = {
        {"Inside", 1, 1, 3, 2, 2},
        {"Whole", 0, 0, 4, 4, 16},
        {"ClippedAtEveryEdge", -5, -5, 50, 50, 16},
        {"EmptyWidth", 2, 0, 2, 4, 0},
        {"RightOfPicture", 9, 0, 12, 4, 0},
        {"BelowPicture", 0, 9, 4, 12, 0},
        {"Reversed", 3, 3, 1, 1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TBitmap b(4, 4);
        b.FillRect(row.left, row.top, row.right, row.bottom, clBlack);
        int black = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                black += b.Pixel(x, y) == clBlack;
        EXPECT_EQ(black, row.black);
    }
    // The counts above do not tell where the black pixels are, so the corners of the Inside
    // rectangle are looked at one by one.
    TBitmap b(4, 4);
    b.FillRect(1, 1, 3, 2, clBlack);
    EXPECT_EQ(b.Pixel(1, 1), clBlack);
    EXPECT_EQ(b.Pixel(2, 1), clBlack);
    EXPECT_EQ(b.Pixel(3, 1), clWhite);
    EXPECT_EQ(b.Pixel(1, 2), clWhite);
}

// TColor keeps red in the low byte and blue in the high one, the reverse of QRgb. Converting both
// ways must swap them and end at the same bitmap.
TEST(Bitmap, ConvertsToQImageWithBlueInTheHighByte)
{
    TBitmap b(2, 1);
    b.SetPixel(0, 0, 0x0000FF);  // red
    b.SetPixel(1, 0, 0xFF0000);  // blue
    const QImage image = BitmapToQImage(b);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(BitmapFromQImage(image), b);
}

TEST(Bitmap, ConvertsEveryPixelOfRowsOfAnyWidth)
{
    // Widths below, at and past the eight pixels converted together.
    for (const int width : {1, 7, 8, 9, 17}) {
        TBitmap b(width, 2);
        // Each column gets a colour of its own with three different channels: 0x010203 for the
        // first, 0x112233 for the seventeenth, with no carry between bytes. A skipped, repeated or
        // swapped pixel shows. Row 0 stays white to catch writes to the wrong row.
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, 1, TColor(0x010203 * (x + 1)));
        const QImage image = BitmapToQImage(b);
        ASSERT_EQ(image.format(), QImage::Format_RGB32);
        for (int x = 0; x < width; ++x) {
            const TColor c = b.Pixel(x, 1);
            EXPECT_EQ(image.pixel(x, 1), qRgb(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF)) << width << " " << x;
            EXPECT_EQ(image.pixel(x, 0), qRgb(255, 255, 255));
        }
    }
}

TEST(Bitmap, ConvertsIntoAnUnsharedImageOfTheSameSizeOnly)
{
    TBitmap b(9, 3);
    // The last pixel of the last row, and the ninth of its row, so it lies past the eight
    // converted together.
    b.SetPixel(8, 2, 0x0000FF);

    // Moved in below, so nobody else holds its pixels and they may be overwritten: the same
    // address must come back. The green fill shows that old pixels are replaced, also where the
    // bitmap is white.
    QImage reuse(9, 3, QImage::Format_RGB32);
    reuse.fill(Qt::green);
    const uchar *pixels = reuse.constBits();
    const QImage written = BitmapToQImage(b, std::move(reuse));
    EXPECT_EQ(written.constBits(), pixels);
    EXPECT_EQ(written.pixel(8, 2), qRgb(255, 0, 0));
    EXPECT_EQ(written.pixel(0, 0), qRgb(255, 255, 255));

    // A copy held elsewhere keeps its pixels.
    QImage shared(9, 3, QImage::Format_RGB32);
    // Passed by copy this time while other refers to the same pixels, so writing in place would
    // turn other's pixel red.
    shared.fill(Qt::green);
    const QImage other = shared;
    EXPECT_EQ(BitmapToQImage(b, shared).pixel(8, 2), qRgb(255, 0, 0));
    EXPECT_EQ(other.pixel(8, 2), QColor(Qt::green).rgb());

    // Wrong width, wrong format and no image at all: none can be written into, and the result must
    // still have the bitmap's size and Format_RGB32.
    for (const QImage &unfit : {QImage(8, 3, QImage::Format_RGB32), QImage(9, 3, QImage::Format_ARGB32), QImage()}) {
        const QImage image = BitmapToQImage(b, unfit);
        EXPECT_EQ(image.size(), QSize(9, 3));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image.pixel(8, 2), qRgb(255, 0, 0));
    }
}

TPicture loaded(const char *name)
{
    return LoadPictureFromFile(picturePath(name));
}

// Expects a picture of a kind other than bitmap and checks that reading, drawing and asking for
// the canvas are all refused. FAIL returns from this helper only, so the calling test goes on
// after it.
void expectNotDrawable(TPicture &picture)
{
    const std::string message = "Can only modify an image if it contains a bitmap";
    try {
        picture.Pixel(0, 0);
        FAIL() << "read a pixel";
    } catch (const EInvalidGraphicOperation &e) {
        EXPECT_EQ(e.message(), message);
    }
    try {
        picture.SetPixel(0, 0, clBlack);
        FAIL() << "drew a pixel";
    } catch (const EInvalidGraphicOperation &e) {
        EXPECT_EQ(e.message(), message);
    }
    EXPECT_THROW(picture.Canvas(), EInvalidGraphicOperation);
}

TEST(Picture, EachKindLoadsByExtensionAndOnlyBitmapsDraw)
{
    struct Row {
        const char *file;
        TPictureKind kind;
        int width, height;
    };
    const Row rows[] = {
        {"info_24bit.bmp", TPictureKind::Bitmap, 13, 7},
        {"baseline_colour.jpg", TPictureKind::Jpeg, 40, 24},
        {"icon.ico", TPictureKind::Icon, 16, 16},
        {"drawing.wmf", TPictureKind::Metafile, 192, 96},
        {"drawing.emf", TPictureKind::Metafile, 192, 96},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        TPicture picture = loaded(row.file);
        EXPECT_EQ(picture.Kind(), row.kind);
        EXPECT_EQ(picture.Width(), row.width);
        EXPECT_EQ(picture.Height(), row.height);
        if (row.kind == TPictureKind::Bitmap) {
            EXPECT_NO_THROW(picture.SetPixel(0, 0, clBlack));
            EXPECT_EQ(picture.Pixel(0, 0), clBlack);
            continue;
        }
        // Must come before the call to Bitmap() below, which makes the picture a bitmap and so
        // drawable.
        expectNotDrawable(picture);
        // Icons and JPEGs can be shown as an image; a metafile gives a null one.
        EXPECT_EQ(picture.toQImage().isNull(), row.kind == TPictureKind::Metafile);
        // The glyph's bitmap of any other kind is an empty bitmap, kept.
        EXPECT_TRUE(picture.Bitmap().Empty());
        // Asking for the bitmap has changed the picture itself, and its former content is gone.
        EXPECT_EQ(picture.Kind(), TPictureKind::Bitmap);
        // Allowed now although the bitmap has no pixels: the place is merely outside it.
        EXPECT_NO_THROW(picture.Pixel(0, 0));
    }
}

// The refusals are checked first, because Bitmap() gives the picture an empty bitmap and from then
// on it counts as one.
TEST(Picture, NoPictureHasNoCanvasUntilItsBitmapIsAskedFor)
{
    TPicture picture;
    EXPECT_EQ(picture.Kind(), TPictureKind::None);
    EXPECT_THROW(picture.Pixel(0, 0), EInvalidGraphicOperation);
    EXPECT_TRUE(picture.toQImage().isNull());
    EXPECT_TRUE(picture.Bitmap().Empty());
    EXPECT_TRUE(picture.IsBitmap());
}

// Checked in both directions: drawing on the source does not reach the picture, and drawing on a
// copy does not reach the picture it was copied from.
TEST(Picture, HoldsItsBitmapByValue)
{
    TBitmap source(2, 2);
    TPicture picture = source;
    source.SetPixel(0, 0, clBlack);
    EXPECT_EQ(picture.Pixel(0, 0), clWhite);
    TPicture copy = picture;
    copy.SetPixel(1, 1, clBlack);
    EXPECT_EQ(picture.Pixel(1, 1), clWhite);
}

TEST(Picture, JpegShowsThroughQImage)
{
    const TPicture picture = loaded("baseline_colour.jpg");
    const QImage image = picture.toQImage();
    ASSERT_EQ(image.size(), QSize(40, 24));
    EXPECT_EQ(BitmapFromQImage(image), picture.Jpeg()->pixels);
}

// Only a dot in the last part of the path counts, so "/dir.bmp/file" has no extension. The message
// repeats the extension as it was typed, and shows a lone dot when there is none. The kind in the
// rows with an error is not looked at.
TEST(PictureLoader, KindFromExtensionAfterLastDotAnyCase)
{
    struct Row {
        const char *name;
        TPictureKind kind;
        const char *error;
    };
    const Row rows[] = {
        {"a.bmp", TPictureKind::Bitmap, nullptr},
        {"/x/y/A.BMP", TPictureKind::Bitmap, nullptr},
        {"photo.JpEg", TPictureKind::Jpeg, nullptr},
        {"photo.jpg", TPictureKind::Jpeg, nullptr},
        {"x.Ico", TPictureKind::Icon, nullptr},
        {"x.EMF", TPictureKind::Metafile, nullptr},
        {"x.wmf", TPictureKind::Metafile, nullptr},
        {"archive.bmp.gz", {}, "Unknown picture file extension (.gz)"},
        {"Picture.PNG", {}, "Unknown picture file extension (.PNG)"},
        {"noextension", {}, "Unknown picture file extension (.)"},
        {"trailing.", {}, "Unknown picture file extension (.)"},
        {"/dir.bmp/file", {}, "Unknown picture file extension (.)"},
        {"", {}, "Unknown picture file extension (.)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.error) {
            EXPECT_EQ(PictureKindOfFileName(row.name), row.kind);
            continue;
        }
        try {
            PictureKindOfFileName(row.name);
            FAIL() << "accepted";
        } catch (const EInvalidGraphic &e) {
            EXPECT_EQ(e.message(), row.error);
        }
    }
}

class PictureLoadFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The results of mkdir are not checked: folders left by an earlier run serve as well, and
        // the files in them are written anew.
        dir_ = testing::TempDir() + "velmik_pictures/";
        ::mkdir(dir_.c_str(), 0755);
        ::mkdir((dir_ + "folder.bmp").c_str(), 0755);
    }
    // Returns the path it wrote, so that a table row can make its file in place.
    std::string file(const std::string &name, const std::vector<std::uint8_t> &bytes)
    {
        writeBytes(dir_ + name, bytes);
        return dir_ + name;
    }
    std::string dir_;
};

TEST_F(PictureLoadFailure, KeepsThePreviousPictureAndSaysWhy)
{
    const std::vector<std::uint8_t> good = readBytes(picturePath("info_24bit.bmp"));
    std::vector<std::uint8_t> badSignature = good;
    badSignature[0] = 'X';
    // At 24 bits a row of 13 pixels takes 39 bytes and one of padding, so cutting two bytes also
    // loses one of colour.
    std::vector<std::uint8_t> cutPixels(good.begin(), good.end() - 2);  // the last pad byte may be missing
    std::vector<std::uint8_t> jpeg = readBytes(picturePath("baseline_colour.jpg"));
    jpeg.resize(jpeg.size() / 2);
    // A file of that size that takes no room on the disk: refused by its size
    // before any of it is read.
    auto sparse = [&](const std::string &name, off_t size) {
        const std::string path = file(name, good);
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    };

    struct Row {
        const char *name;
        std::string path;
        std::string message;
    };
    // The extension alone chooses the decoder: the same good bitmap bytes fail as an icon and as a
    // metafile under those names. The huge file is one byte over the limit.
    const Row rows[] = {
        {"Missing", dir_ + "missing.bmp", "Cannot open file \"" + dir_ + "missing.bmp\". No such file or directory"},
        {"Folder", dir_ + "folder.bmp", "Cannot open file \"" + dir_ + "folder.bmp\". Is a directory"},
        {"UnknownExtension", file("sample.txt", good), "Unknown picture file extension (.txt)"},
        {"NotABitmap", file("bad.bmp", badSignature), "Bitmap image is not valid"},
        {"ShortBitmap", file("short.bmp", {'B', 'M', 0, 0}), "Stream read error"},
        {"CutBitmap", file("cut.bmp", cutPixels), "Stream read error"},
        {"CutJpeg", file("cut.jpg", jpeg), "JPEG image is not valid (Premature end of JPEG file)"},
        {"BadIcon", file("bad.ico", good), "Icon image is not valid"},
        {"BadMetafile", file("bad.wmf", good), "Metafile is not valid"},
        {"Over256MB", sparse("huge.bmp", (off_t(256) << 20) + 1), "Picture file is too large (over 256 MB)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // One black pixel makes the earlier picture recognisable. The loader returns a new
        // picture, and the assignment happens only if it did not throw, which is what keeps the
        // old one.
        TPicture picture = TBitmap(2, 3);
        picture.SetPixel(1, 2, clBlack);
        const TBitmap before = picture.Canvas();
        try {
            picture = LoadPictureFromFile(row.path);
            FAIL() << "loaded";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), row.message);
        }
        ASSERT_TRUE(picture.IsBitmap());
        EXPECT_EQ(picture.Canvas(), before);
    }
}

// A file of no bytes is not an error, unlike the four-byte one above that ends in "Stream read
// error".
TEST_F(PictureLoadFailure, EmptyBitmapFileLoadsAsEmptyBitmap)
{
    // Starts with a sized bitmap, so the emptiness checked below must come from the load.
    TPicture picture = TBitmap(32, 32);
    picture = LoadPictureFromFile(file("empty.bmp", {}));
    EXPECT_TRUE(picture.IsBitmap());
    EXPECT_TRUE(picture.Canvas().Empty());
}

// Bytes carry no name to take the kind from, so the caller states it.
TEST(PictureLoader, LoadsFromBytesAsFromFiles)
{
    QFile file(QString::fromStdString(picturePath("progressive_colour.jpg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TPicture fromBytes = LoadPictureFromBytes(file.readAll(), TPictureKind::Jpeg);
    const TPicture fromFile = LoadPictureFromFile(picturePath("progressive_colour.jpg"));
    // Stops the test here if no JPEG is held, as the lines below follow the pointer.
    ASSERT_NE(fromBytes.Jpeg(), nullptr);
    EXPECT_EQ(fromBytes.Jpeg()->pixels, fromFile.Jpeg()->pixels);
    EXPECT_TRUE(fromBytes.Jpeg()->progressive);
}

} // namespace
