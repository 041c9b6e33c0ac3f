#pragma once

#include "platform/Picture.h"

#include <cstdint>
#include <string>
#include <unordered_map>

// Pictures as the picture loader gives them, kept decoded between loads of
// the same file, so that a run that visits a folder many times decodes each
// file once. A kept picture is given only while the file is the one it came
// from (same device, inode, size, modification and change times); any other
// file, one that cannot be looked at, or a failed load goes to the loader,
// which raises exactly as it does without the cache. A file changed within
// RecentNanoseconds of being read is not kept: the system stamps a change to
// a tick of its clock, and two changes within one tick look alike.
class TPictureCache {
public:
    // Decoded pixels kept at most, so that a folder of large pictures cannot
    // fill the memory; a picture beyond it is loaded every time.
    explicit TPictureCache(std::int64_t maxBytes = 256 << 20) : maxBytes_(maxBytes) {}
    static constexpr std::int64_t RecentNanoseconds = 100'000'000;

    // The picture LoadPictureFromFile(fileName) gives, and what it raises.
    const TPicture &Load(const std::string &fileName);

    std::size_t Size() const { return entries_.size(); }
    // Whether picture, which Load gave, is one the cache keeps: it then stays
    // as it is until Load is next asked for its file; any other lasts only
    // until the next Load.
    bool Keeps(const TPicture &picture) const { return &picture != &uncached_; }
    // Whether picture, which the last Load gave, shows its file as it is
    // until the file changes: one kept, or one left out for want of room
    // alone; not one of a file changed a moment ago or not a plain file.
    bool Settled(const TPicture &picture) const { return Keeps(picture) || uncachedSettled_; }
    // The files read through the loader so far, each read counted.
    std::int64_t Reads() const { return reads_; }
    // Keeps no more than maxBytes from now on, letting go of every picture
    // kept so far.
    void SetMaxBytes(std::int64_t maxBytes);
    // The memory picture takes as the cache counts it.
    static std::int64_t BytesOf(const TPicture &picture);

private:
    struct Stamp {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, modified = 0, changed = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Entry {
        Stamp stamp;
        TPicture picture;
    };

    std::unordered_map<std::string, Entry> entries_;
    std::int64_t maxBytes_;
    std::int64_t bytes_ = 0;
    std::int64_t reads_ = 0;
    TPicture uncached_;
    bool uncachedSettled_ = false;
};
