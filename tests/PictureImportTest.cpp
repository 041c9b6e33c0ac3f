/*
 * Checks how pictures become letter samples, from one image up to the command line. Images painted
 * in memory go straight to GlyphFromPicture, and the glyph is compared as text with a block of
 * known edges. The folder tests share a temporary tree built anew for each test: PlanImport turns
 * its files into items with a letter, an author and a problem, and SaveImport writes the chosen
 * ones as bitmaps. The last test drives the same tree through RunCli and looks at the files, the
 * output and the exit code.
 */
#include "cli/Cli.h"
#include "letters/Alphabet.h"
#include "platform/BmpCodec.h"
#include "teaching/PictureImport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <string>

namespace {

// The glyph as rows of '#' and '.'.
std::string rows(const TBitmap &glyph)
{
    // Whatever is not exactly white counts as '#', so two glyphs differing only in the shade of
    // their ink compare equal. Text is compared so that a failure prints both shapes.
    std::string s;
    for (int y = 0; y < glyph.Height(); ++y) {
        for (int x = 0; x < glyph.Width(); ++x)
            s += glyph.Pixel(x, y) == clWhite ? '.' : '#';
        s += '\n';
    }
    return s;
}

// A 32×32 glyph with ink over columns [left, right] and rows [top, bottom].
TBitmap inkBlock(int left, int top, int right, int bottom)
{
    TBitmap glyph(32, 32);
    // FillRect leaves out its right and bottom edges, hence the + 1: inkBlock(7, 1, 24, 30) fills
    // 18 columns and 30 rows.
    glyph.FillRect(left, top, right + 1, bottom + 1, clBlack);
    return glyph;
}

// A picture of paper with a block of ink on it.
QImage picture(int width, int height, QRect ink, QColor paper, QColor pen, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(paper);
    // The rectangle is left, top, width and height, unlike inkBlock's inclusive edges: {20, 10,
    // 50, 80} inks columns 20 to 69. The painter is a temporary, so it has let go of the image
    // before the return.
    QPainter(&image).fillRect(ink, pen);
    return image;
}

struct GlyphCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    QImage picture;
    TBitmap glyph;
};

class GlyphFromPictureTest : public testing::TestWithParam<GlyphCase> {};

// A block 50 wide and 80 tall becomes 18.75 by 30 page pixels, centred:
// columns 6 and 25 are covered 3/8, less than half, and stay white.
TEST_P(GlyphFromPictureTest, CutsScalesAndCentresTheInk)
{
    EXPECT_EQ(rows(GlyphFromPicture(GetParam().picture)), rows(GetParam().glyph));
}

// The first four cases share one block and must give one glyph, whichever of paper and ink is
// darker. Qt::transparent is black with no opacity, so in TransparentPaper only the alpha tells
// paper from ink.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GlyphFromPictureTest,
    testing::Values(
        GlyphCase{"DarkOnLight", picture(200, 100, {20, 10, 50, 80}, Qt::white, Qt::black), inkBlock(7, 1, 24, 30)},
        GlyphCase{"LightOnDark", picture(200, 100, {20, 10, 50, 80}, Qt::black, Qt::white), inkBlock(7, 1, 24, 30)},
        GlyphCase{"GreyInkOnColouredPaper", picture(200, 100, {20, 10, 50, 80}, QColor(250, 240, 200), QColor(60, 60, 90)),
                  inkBlock(7, 1, 24, 30)},
        GlyphCase{"TransparentPaper",
                  picture(200, 100, {20, 10, 50, 80}, Qt::transparent, Qt::black, QImage::Format_ARGB32),
                  inkBlock(7, 1, 24, 30)},
        // 3 by 5 pixels grow six times: 18 by 30, from column 7.
        GlyphCase{"SmallerThanTheGlyph", picture(9, 9, {2, 2, 3, 5}, Qt::white, Qt::black), inkBlock(7, 1, 24, 30)},
        // Wider than tall: 30 across, 13.5 down from row 9.25, so rows 9
        // and 22 three quarters covered.
        GlyphCase{"Flat", picture(300, 300, {10, 100, 200, 90}, Qt::white, Qt::black), inkBlock(1, 9, 30, 22)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureImportTest, APictureOfOneColourIsEmpty)
{
    for (const QColor colour : {QColor(Qt::white), QColor(Qt::black), QColor(Qt::transparent)}) {
        QImage one(40, 30, QImage::Format_ARGB32);
        one.fill(colour);
        try {
            GlyphFromPicture(one);
            // Does not throw, so the loop goes on to the other colours after a missing refusal.
            ADD_FAILURE() << "no refusal";
        } catch (const EImportRefused &e) {
            EXPECT_EQ(e.Problem(), TImportProblem::Empty);
            EXPECT_STREQ(e.what(), "На картинке нет рисунка: она вся одного цвета.");
        }
    }
}

TEST(PictureImportTest, LetterComesFromTheFolderNamedByItElseFromTheName)
{
    // A folder counts only when its whole name is one letter of the alphabet, in either case:
    // "Жук" and "Q" do not. It wins over the file's name, so "Ж/Маша.png" is Ж and not М.
    const struct {
        const char *path;
        const char *letter; // "" for none
    } cases[] = {
        {"scan/Ж/1.png", "Ж"},        {"scan/ж/photo.jpg", "Ж"}, {"scan/ж_маша.png", "Ж"},
        {"scan/ёлка.tif", "Ё"},       {"Ж/Маша.png", "Ж"},       {"scan/photo.png", ""},
        {"scan/Жук/photo.png", ""}, {"scan/Q/ж.gif", "Ж"},
    };
    for (const auto &c : cases) {
        // 0 means no letter was found, and is kept away from LetterText.
        const int letter = ImportLetterOf(QString::fromUtf8(c.path));
        EXPECT_EQ(letter == 0 ? QString() : LetterText(letter), QString::fromUtf8(c.letter)) << c.path;
    }
}

class ImportFolderTest : public testing::Test {
protected:
    // Six files: three that can be imported, one without a letter, one without ink and one that is
    // no picture. A failed assertion here keeps the test's body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(path("класс 5Б/Ж")));
        ASSERT_TRUE(picture(60, 40, {10, 5, 20, 30}, Qt::white, Qt::black).save(path("класс 5Б/Ж/1.png")));
        // No format is given, so Qt takes it from the suffix, as in the other saves.
        ASSERT_TRUE(picture(60, 40, {10, 5, 20, 30}, Qt::black, Qt::white).save(path("класс 5Б/Ж/2.jpg"), nullptr, 95));
        // Qt reads GIF but writes none: the same picture kept as a file.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMIK_TEST_DATA "/import/letter.gif"), path("класс 5Б/л_1.gif")));
        ASSERT_TRUE(picture(60, 40, {10, 5, 20, 30}, Qt::white, Qt::black).save(path("класс 5Б/photo.tif")));
        // An empty rectangle paints nothing, which leaves paper alone.
        ASSERT_TRUE(picture(60, 40, {0, 0, 0, 0}, Qt::white, Qt::black).save(path("класс 5Б/Ы_blank.bmp")));
        // Closed when SetUp returns, so its text is on disk before a test reads it.
        QFile text(path("класс 5Б/Я_notes.png"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
    }
    QString path(const QString &name) const { return dir_.filePath(name); }
    QStringList names(const QString &folder) const
    {
        return QDir(path(folder)).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir dir_;
};

TEST_F(ImportFolderTest, PlansEveryFileAndTellsWhyAPictureIsNotImported)
{
    const std::vector<TImportItem> items = PlanImport({path("класс 5Б")});
    ASSERT_EQ(items.size(), 6u);
    const struct {
        const char *name;
        TImportProblem problem;
        const char *letter;
    } expected[] = {
        {"photo.tif", TImportProblem::NoLetter, ""},    {"Ы_blank.bmp", TImportProblem::Empty, "Ы"},
        {"Я_notes.png", TImportProblem::NotPicture, "Я"}, {"Ж/1.png", TImportProblem::None, "Ж"},
        {"Ж/2.jpg", TImportProblem::None, "Ж"},         {"л_1.gif", TImportProblem::None, "Л"},
    };
    QStringList planned;
    for (const TImportItem &item : items)
        planned << QDir(path("класс 5Б")).relativeFilePath(item.source);
    for (const auto &e : expected) {
        // Found by relative path, so the test does not depend on the order of the plan. A missing
        // file gives -1, which must stop the test before it is used as an index.
        const qsizetype at = planned.indexOf(QString::fromUtf8(e.name));
        ASSERT_GE(at, 0) << e.name;
        const TImportItem &item = items[std::size_t(at)];
        EXPECT_EQ(item.problem, e.problem) << e.name;
        EXPECT_EQ(item.letter == 0 ? QString() : LetterText(item.letter), QString::fromUtf8(e.letter)) << e.name;
        // The author is the folder given to PlanImport, its space made a hyphen, for the files
        // inside Ж too.
        EXPECT_EQ(item.author, QStringLiteral("класс-5Б")) << e.name;
        EXPECT_EQ(item.reason.isEmpty(), e.problem == TImportProblem::None) << e.name;
    }
    // Light ink on dark paper, through JPEG, gives the glyph dark ink does.
    EXPECT_EQ(rows(items[std::size_t(planned.indexOf("Ж/2.jpg"))].glyph), rows(items[std::size_t(planned.indexOf("Ж/1.png"))].glyph));
}

TEST_F(ImportFolderTest, SavesOnlyThePicturesKeptAndReplacesNothing)
{
    ASSERT_TRUE(QDir().mkpath(path("own")));
    // Takes number 1 for this letter and author, so the next sample of Ж has to become number 2.
    QFile earlier(path("own/Ж_класс-5Б_1.bmp"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // Here the letter's own folder and a single file are given, yet the names below still carry
    // the class folder as author, not Ж.
    const std::vector<TImportItem> items = PlanImport({path("класс 5Б/Ж"), path("класс 5Б/л_1.gif")});
    ASSERT_EQ(items.size(), 3u);
    // The flags go by item, and so do the returned paths: the picture not kept leaves an empty
    // string in its place. Л counts from 1 on its own.
    const QStringList written = SaveImport(items, path("own"), {true, false, true});
    EXPECT_EQ(written, QStringList({path("own/Ж_класс-5Б_2.bmp"), QString(), path("own/Л_класс-5Б_1.bmp")}));
    EXPECT_EQ(names("own"), QStringList({"Ж_класс-5Б_1.bmp", "Ж_класс-5Б_2.bmp", "Л_класс-5Б_1.bmp"}));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    QFile sample(path("own/Л_класс-5Б_1.bmp"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    const TBitmap saved = DecodeBmp(std::span(reinterpret_cast<const std::uint8_t *>(bytes.data()), std::size_t(bytes.size())));
    EXPECT_EQ(rows(saved), rows(items[2].glyph));
}

TEST_F(ImportFolderTest, APictureOverTheBudgetIsRefusedBeforeItIsDecoded)
{
    TPictureLimits small;
    // One less than the picture's width of 60; its height of 40 would fit.
    small.maxSide = 59;
    const std::vector<TImportItem> items = PlanImport({path("класс 5Б/Ж/1.png")}, QStringLiteral("Маша"), small);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].problem, TImportProblem::TooLarge);
    EXPECT_EQ(items[0].reason, QStringLiteral("Картинка слишком велика: 60 × 40 точек."));
    // An author passed in takes the place of the folder's name.
    EXPECT_EQ(items[0].author, QStringLiteral("Маша"));
}

TEST_F(ImportFolderTest, TheCommandLineSavesWhatItCanAndListsTheRest)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // Nothing has made the "own" folder here, unlike in the saving test, so the command must
    // create it.
    const int code = RunCli({"velmikocr-cli", "import", "--out", path("own"), "--author", "Петя Иванов", path("класс 5Б")},
                            outStream, errStream, false);
    // Three samples are saved, but the pictures left out still make the run a failure.
    EXPECT_EQ(code, ExitFailure);
    EXPECT_EQ(names("own"), QStringList({"Ж_Петя-Иванов_1.bmp", "Ж_Петя-Иванов_2.bmp", "Л_Петя-Иванов_1.bmp"}));
    EXPECT_TRUE(out.contains(path("класс 5Б/л_1.gif") + " -> " + path("own/Л_Петя-Иванов_1.bmp"))) << out.toStdString();
    // Refusals and both totals are expected in the error stream, while the saved pairs go to the
    // output.
    for (const char *line : {"photo.tif: not imported: its letter cannot be told",
                             "Ы_blank.bmp: not imported: no ink", "Я_notes.png: not imported: not a picture",
                             "3 samples saved in", "3 pictures not imported"})
        EXPECT_TRUE(err.contains(QString::fromUtf8(line))) << line << '\n' << err.toStdString();

    EXPECT_EQ(names("own").size(), 3);
}

} // namespace
