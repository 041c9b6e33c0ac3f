/*
 * Turns picture files into 32×32 letter glyphs and saves them as samples, in two steps: PlanImport
 * reads and judges, SaveImport writes. For each file planOne takes the letter and the author from
 * the path, has the picture decoded, finds its ink and scales that onto the page. A refusal is
 * thrown as EImportRefused anywhere along the way and caught in planOne, which records it as the
 * item's problem, so one refused picture does not end the plan. The items are all that passes from
 * the plan to the save.
 */
#include "teaching/PictureImport.h"

#include "letters/Alphabet.h"
#include "platform/PictureErrors.h"
#include "teaching/OwnSamples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int Side = 32;

[[noreturn]] void refuse(TImportProblem problem, const QString &message)
{
    throw EImportRefused(problem, message.toStdString());
}

// The grey level of every pixel, 0 black to 255 white, transparency laid on
// white paper.
std::vector<std::uint8_t> greyLevels(const QImage &picture)
{
    // Plain ARGB32 keeps colour and alpha apart; in a premultiplied format the colour would
    // already be darkened by its alpha, and the blend below would count that twice.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint8_t> grey(std::size_t(argb.width()) * argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            const int level = (qRed(row[x]) * 299 + qGreen(row[x]) * 587 + qBlue(row[x]) * 114 + 500) / 1000;
            // Alpha 0 gives 255 whatever the colour; black at alpha 128 gives (0 + 255 * 127 +
            // 127) / 255 = 127.
            grey[std::size_t(y) * argb.width() + x] = std::uint8_t((level * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    return grey;
}

// Otsu's threshold: the level t that best splits the levels into those up
// to t and those above it; -1 when all are one level.
int otsuThreshold(const std::vector<std::uint8_t> &grey)
{
    std::array<double, 256> counts{};
    for (const std::uint8_t level : grey)
        counts[level] += 1.0;
    const double total = double(grey.size());
    double sumAll = 0.0;
    for (int t = 0; t < 256; ++t)
        sumAll += t * counts[t];
    double below = 0.0, sumBelow = 0.0, best = 0.0;
    int threshold = -1;
    for (int t = 0; t < 255; ++t) {
        below += counts[t];
        sumBelow += t * counts[t];
        const double above = total - below;
        // With one side empty a mean would divide by zero. A picture of one level ends here for
        // every t, which leaves the threshold at -1.
        if (below == 0.0 || above == 0.0)
            continue;
        const double difference = sumBelow / below - (sumAll - sumBelow) / above;
        const double between = below * above * difference * difference;
        // Strictly greater keeps the lowest of equal splits: with levels 40 and 200 alone, every t
        // from 40 to 199 scores the same and 40 is returned.
        if (between > best) {
            best = between;
            threshold = t;
        }
    }
    return threshold;
}

struct TInk {
    int width, height;
    std::vector<char> at; // row by row
    int left, top, right, bottom; // the box of the ink, inclusive
};

TInk inkOf(const QImage &picture)
{
    const std::vector<std::uint8_t> grey = greyLevels(picture);
    const int threshold = otsuThreshold(grey);
    if (threshold < 0)
        refuse(TImportProblem::Empty,
               QCoreApplication::translate("PictureImport", "На картинке нет рисунка: она вся одного цвета."));
    const int width = picture.width(), height = picture.height();
    // The paper is the side that covers more of the border.
    std::int64_t darkBorder = 0, border = 0;
    // Visits the border only: the top and bottom rows pixel by pixel, the rows between by a jump
    // from the first column to the last. The test for the last column ends such a row and keeps
    // the step from being 0 in a picture one pixel wide.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += (y == 0 || y == height - 1 || x == width - 1) ? 1 : width - 1) {
            darkBorder += grey[std::size_t(y) * width + x] <= threshold;
            ++border;
        }
    // A tie goes to dark ink: 6 dark pixels of 12 on the border give 12 <= 12.
    const bool darkInk = 2 * darkBorder <= border;
    // The box starts inside out, so the first ink pixel sets all four edges. There is at least
    // one, since a threshold of 0 or more has pixels on both its sides.
    TInk ink{width, height, std::vector<char>(grey.size()), width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool dark = grey[std::size_t(y) * width + x] <= threshold;
            if (dark != darkInk)
                continue;
            ink.at[std::size_t(y) * width + x] = 1;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

// The part of [a, a + length) that [p, p + 1) covers.
double overlap(double a, double length, int p)
{
    return std::max(0.0, std::min(a + length, double(p + 1)) - std::max(a, double(p)));
}

} // namespace

TBitmap GlyphFromPicture(const QImage &picture)
{
    if (picture.isNull())
        refuse(TImportProblem::Empty,
               QCoreApplication::translate("PictureImport", "На картинке нет рисунка: она вся одного цвета."));
    const TInk ink = inkOf(picture);
    const int boxWidth = ink.right + 1 - ink.left, boxHeight = ink.bottom + 1 - ink.top;
    // A box of 60 × 20 gives scale 0.5, so 30 × 10 on the page, with left 1 and top 11. A box
    // smaller than 30 is enlarged.
    const double scale = double(ImportLongSide) / std::max(boxWidth, boxHeight);
    const double left = (Side - boxWidth * scale) / 2, top = (Side - boxHeight * scale) / 2;
    // Each ink pixel of the box, a square of side scale on the page, adds
    // the area it covers of every page pixel it falls on.
    std::array<double, Side * Side> cover{};
    for (int y = ink.top; y <= ink.bottom; ++y) {
        const double pageY = top + (y - ink.top) * scale;
        // The last row is the one the far edge falls in; an edge exactly on a boundary adds an
        // overlap of 0 there. The clamps keep rounding from indexing outside the page.
        const int firstY = std::max(0, int(std::floor(pageY))), lastY = std::min(Side - 1, int(std::floor(pageY + scale)));
        for (int x = ink.left; x <= ink.right; ++x) {
            if (!ink.at[std::size_t(y) * ink.width + x])
                continue;
            const double pageX = left + (x - ink.left) * scale;
            const int firstX = std::max(0, int(std::floor(pageX))), lastX = std::min(Side - 1, int(std::floor(pageX + scale)));
            for (int v = firstY; v <= lastY; ++v) {
                const double along = overlap(pageY, scale, v);
                for (int u = firstX; u <= lastX; ++u)
                    cover[v * Side + u] += along * overlap(pageX, scale, u);
            }
        }
    }
    // Strokes thinner than half a page pixel would all vanish at one half:
    // then the threshold is half the most any pixel covers.
    const double most = *std::max_element(cover.begin(), cover.end());
    // There is ink, so most is above 0. If no pixel is covered by more than 0.3, the threshold is
    // 0.15; with one fully covered it is 0.5.
    const double threshold = std::min(0.5, most / 2);
    TBitmap glyph(Side, Side);
    for (int i = 0; i < Side * Side; ++i)
        if (cover[i] >= threshold && cover[i] > 0.0)
            glyph.SetPixel(i % Side, i / Side, clBlack);
    return glyph;
}

QImage ReadImportPicture(const QString &path, const TPictureLimits &limits)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Asked for before the pixels are decoded, so a huge picture can be refused without the memory
    // it would take. A reader that cannot tell the size makes the file count as no picture.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        refuse(TImportProblem::NotPicture, QCoreApplication::translate("PictureImport", "Это не картинка."));
    try {
        CheckPictureSize(size.width(), size.height(), limits);
    } catch (const EPictureTooLarge &) {
        refuse(TImportProblem::TooLarge, QCoreApplication::translate("PictureImport", "Картинка слишком велика: %1 × %2 точек.")
                                             .arg(size.width())
                                             .arg(size.height()));
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        refuse(TImportProblem::NotPicture, QCoreApplication::translate("PictureImport", "Картинка повреждена."));
    return picture;
}

int ImportLetterOf(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.dir().dirName();
    // Only a name of one character counts: ClassOfText goes by the first letter, so a longer
    // folder name would otherwise give its first letter to every picture inside.
    if (folder.size() == 1 && ClassOfText(folder) != 0)
        return ClassOfText(folder);
    return ClassOfText(info.fileName());
}

namespace {

QString authorOf(const QString &path)
{
    QDir folder = QFileInfo(path).absoluteDir();
    // The same test as in ImportLetterOf, so the folder that gives the letter is not taken for the
    // author: "тетрадь/Ж/1.png" goes by "тетрадь".
    if (folder.dirName().size() == 1 && ClassOfText(folder.dirName()) != 0)
        folder.cdUp();
    const QString clean = CleanSampleAuthor(folder.dirName());
    return clean.isEmpty() ? QStringLiteral("свой") : clean;
}

// The files of folder and of its folders, hidden ones aside, depth levels
// deep at most, sorted by path.
void collectFiles(const QString &folder, int depth, QStringList &files)
{
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isDir()) {
            // Links to folders are not followed, so a link back up the tree cannot make the walk
            // repeat itself.
            if (depth > 0 && !entry.isSymLink())
                collectFiles(entry.filePath(), depth - 1, files);
        } else {
            files << entry.filePath();
        }
    }
}

TImportItem planOne(const QString &path, const QString &author, const TPictureLimits &limits)
{
    TImportItem item;
    item.source = path;
    item.letter = ImportLetterOf(path);
    const QString clean = CleanSampleAuthor(author);
    item.author = clean.isEmpty() ? authorOf(path) : clean;
    try {
        // The glyph is made before the letter is checked: a broken picture without a letter is
        // reported as broken, and one that lacks only its letter keeps its glyph in the handler
        // below.
        item.glyph = GlyphFromPicture(ReadImportPicture(path, limits));
        if (item.letter == 0)
            refuse(TImportProblem::NoLetter, QCoreApplication::translate(
                                                 "PictureImport", "Не видно, какая это буква: назовите буквой файл или его папку."));
    } catch (const EImportRefused &e) {
        item.problem = e.Problem();
        item.reason = QString::fromUtf8(e.what());
        item.glyph = e.Problem() == TImportProblem::NoLetter ? item.glyph : TBitmap();
    }
    return item;
}

} // namespace

std::vector<TImportItem> PlanImport(const QStringList &paths, const QString &author, const TPictureLimits &limits)
{
    constexpr int Deepest = 16;
    QStringList files;
    for (const QString &path : paths) {
        // A path that does not exist is no folder, so it goes on as a file and gets an item with
        // NotPicture.
        if (QFileInfo(path).isDir()) {
            QStringList inside;
            collectFiles(path, Deepest, inside);
            files << inside;
        } else {
            files << path;
        }
    }
    std::vector<TImportItem> items;
    items.reserve(std::size_t(files.size()));
    for (const QString &file : files)
        items.push_back(planOne(file, author, limits));
    return items;
}

QStringList SaveImport(const std::vector<TImportItem> &items, const QString &folder, const std::vector<bool> &keep)
{
    QStringList written;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TImportItem &item = items[i];
        // Items beyond the end of a shorter keep are not saved: with three items and keep {true,
        // false}, only the first can be written. The empty entry keeps written[i] in step with
        // items[i].
        if (!item.Importable() || (!keep.empty() && (i >= keep.size() || !keep[i]))) {
            written << QString();
            continue;
        }
        written << SaveOwnSample(item.glyph, LetterText(item.letter), folder, item.author);
    }
    return written;
}
