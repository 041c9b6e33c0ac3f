/*
 * Holds the picture cache to the plain loader: whatever LoadPictureFromFile gives for a path at
 * that moment, pixels or an exception's text, the cache must give too. Both sides go through
 * loaded(), which turns either outcome into one comparable value. The first test writes its files
 * up front, waits until they are old enough to be kept, then loads, changes and compares them one
 * by one. The second makes the same comparison for names that fail from the start.
 */
#include "PictureTestFiles.h"

#include "platform/BmpCodec.h"
#include "platform/PictureCache.h"
#include "platform/PictureLoader.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// What loading path gives: the picture's pixels, or the failure's message.
struct Loaded {
    // Left empty after a failure, and also for a picture that is not a bitmap.
    TBitmap pixels;
    std::string failure;
    bool operator==(const Loaded &) const = default;
};

// Takes a callable so that the cache's own reference and a freshly loaded picture go through the
// same code; the pixels are copied out before the next load.
Loaded loaded(const std::function<const TPicture &()> &load)
{
    try {
        const TPicture &picture = load();
        return {picture.IsBitmap() ? picture.Canvas() : TBitmap(), {}};
    } catch (const std::exception &error) {
        return {{}, error.what()};
    }
}

TBitmap glyph(int width, int ink)
{
    TBitmap bitmap(width, 32);
    bitmap.FillRect(ink, 0, ink + 1, 32, clBlack);
    return bitmap;
}

// A file kept decoded, then changed in some way: the cache must give what the
// loader gives now, pixels or failure, and keep doing so.
TEST(PictureCache, GivesWhatTheLoaderGivesAfterAnyChangeToTheFile)
{
    const struct {
        const char *name;
        std::function<void(const std::string &path)> change;
    } rows[] = {
        {"unchanged", [](const std::string &) {}},
        {"rewritten in place, same length", [](const std::string &path) { writeBytes(path, EncodeBmp24(glyph(32, 9))); }},
        {"rewritten in place, other length", [](const std::string &path) { writeBytes(path, EncodeBmp24(glyph(40, 9))); }},
        {"replaced through a rename",
         [](const std::string &path) {
             // Written beside the file and moved over it, so the path leads to another file
             // instead of to new bytes in the old one.
             writeBytes(path + ".new", EncodeBmp24(glyph(32, 20)));
             std::rename((path + ".new").c_str(), path.c_str());
         }},
        {"removed", [](const std::string &path) { std::remove(path.c_str()); }},
        {"replaced by a folder",
         [](const std::string &path) {
             // The file has to go first, as a folder cannot be made under a name already taken.
             std::remove(path.c_str());
             QDir().mkdir(QString::fromStdString(path));
         }},
        {"no picture any more", [](const std::string &path) { writeBytes(path, {'B', 'M', 1, 2, 3}); }},
        {"cut short",
         [](const std::string &path) {
             std::vector<std::uint8_t> bytes = readBytes(path);
             bytes.resize(bytes.size() / 2);
             writeBytes(path, bytes);
         }},
    };
    // The limit of 0 keeps nothing, so Size() must stay as it was after a load.
    const std::int64_t limits[] = {std::int64_t(256) << 20, 0};
    QTemporaryDir folder;
    // Each row and limit has a file of its own, because the change spoils it; writing them all
    // beforehand lets one wait serve for all.
    auto pathOf = [&](std::size_t row, int limit) {
        return folder.filePath(QStringLiteral("Ж%1-%2.bmp").arg(row).arg(limit)).toStdString();
    };
    for (std::size_t row = 0; row < std::size(rows); ++row)
        for (int limit = 0; limit < 2; ++limit)
            writeBytes(pathOf(row, limit), EncodeBmp24(glyph(32, 3)));
    // Older than a tick of the file system's clock, so that they are kept.
    std::this_thread::sleep_for(std::chrono::nanoseconds(TPictureCache::RecentNanoseconds + 20'000'000));
    for (int limit = 0; limit < 2; ++limit) {
        TPictureCache cache(limits[limit]);
        for (std::size_t row = 0; row < std::size(rows); ++row) {
            SCOPED_TRACE(std::string(rows[row].name) + (limit ? ", nothing kept" : ""));
            const std::string path = pathOf(row, limit);
            const std::size_t before = cache.Size();
            ASSERT_EQ(loaded([&]() -> const TPicture & { return cache.Load(path); }).pixels, glyph(32, 3));
            EXPECT_EQ(cache.Size(), before + (limit ? 0 : 1));
            rows[row].change(path);
            // Declared outside the lambda, which returns a reference to it.
            TPicture fresh;
            const Loaded expected = loaded([&]() -> const TPicture & { return fresh = LoadPictureFromFile(path); });
            // Asked twice, since the first answer after the change may leave something behind that
            // the second is given from.
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(loaded([&]() -> const TPicture & { return cache.Load(path); }), expected) << again;
        }
    }
}

TEST(PictureCache, RaisesAsTheLoaderForNamesItCannotRead)
{
    QTemporaryDir folder;
    for (const char *name : {"missing.bmp", "notes.txt", "Ю.jpg", ""}) {
        const std::string path = folder.filePath(name).toStdString();
        if (std::string(name) == "notes.txt" || std::string(name) == "Ю.jpg")
            writeBytes(path, {'x'});
        // A new cache for each name, so a size of 0 below shows that this very failure was not
        // kept.
        TPictureCache cache;
        std::string expected, actual;
        try {
            LoadPictureFromFile(path);
        } catch (const std::exception &error) {
            expected = error.what();
        }
        try {
            cache.Load(path);
        } catch (const std::exception &error) {
            actual = error.what();
        }
        // Without this, a name that loads both ways would compare two empty messages and pass.
        EXPECT_FALSE(expected.empty()) << name;
        EXPECT_EQ(actual, expected) << name;
        EXPECT_EQ(cache.Size(), 0u) << name;
    }
}

} // namespace
