/*
 * Hands out decoded pictures by file name, reading a file again when its stamp differs from the
 * kept one. Load returns a reference either into entries_ or to the single slot uncached_, which
 * the next uncached load overwrites. bytes_ has to match the sum of BytesOf over entries_, so each
 * removal subtracts first.
 */
#include "platform/PictureCache.h"

#include "platform/PictureLoader.h"

#include <sys/stat.h>
#include <time.h>

namespace {

std::int64_t nanoseconds(const struct timespec &time)
{
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

std::int64_t TPictureCache::BytesOf(const TPicture &picture)
{
    // A 100 by 50 picture counts as 20256 bytes; the fixed 256 gives even an empty one a cost.
    return std::int64_t(picture.Width()) * picture.Height() * 4 + 256;
}

void TPictureCache::SetMaxBytes(std::int64_t maxBytes)
{
    entries_.clear();
    bytes_ = 0;
    maxBytes_ = maxBytes;
}

const TPicture &TPictureCache::Load(const std::string &fileName)
{
    // Looked at before reading, so that a file changed while it is read is
    // stamped older than its contents and read again next time, never kept
    // stale.
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (const auto found = entries_.find(fileName); found != entries_.end()) {
            bytes_ -= BytesOf(found->second.picture);
            entries_.erase(found);
        }
        uncachedSettled_ = false;
        ++reads_;
        uncached_ = LoadPictureFromFile(fileName);
        return uncached_;
    }
    const Stamp stamp{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
                      nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
    auto found = entries_.find(fileName);
    if (found != entries_.end()) {
        if (found->second.stamp == stamp)
            return found->second.picture;
        bytes_ -= BytesOf(found->second.picture);
        // The outdated entry goes before the read, so a load that throws leaves nothing stale
        // behind.
        entries_.erase(found);
    }
    ++reads_;
    TPicture picture = LoadPictureFromFile(fileName);
    const std::int64_t bytes = BytesOf(picture);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A change time ahead of the clock gives a negative difference and counts as recent too.
    const bool recent = nanoseconds(now) - stamp.changed < RecentNanoseconds;
    // Nothing is evicted to make room: pictures already kept stay, and the new one goes uncached.
    if (bytes_ + bytes > maxBytes_ || recent) {
        uncachedSettled_ = !recent;
        uncached_ = std::move(picture);
        return uncached_;
    }
    bytes_ += bytes;
    return entries_.emplace(fileName, Entry{stamp, std::move(picture)}).first->second.picture;
}
