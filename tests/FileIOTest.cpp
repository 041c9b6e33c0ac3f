#include "platform/DirListing.h"
#include "FileTestSupport.h"
#include "platform/FileIO.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs body and returns the code of the EInOutError it raised (0 if none),
// checking that the message is the one for that code.
template <typename Body> int ioErrorOf(Body body)
{
    try {
        body();
    } catch (const EInOutError &e) {
        EXPECT_EQ(std::string(e.what()), EInOutError::TextFor(e.ErrorCode()));
        return e.ErrorCode();
    }
    // No test expects a failure with code 0, so a body that unexpectedly succeeds fails the
    // comparison at the caller.
    return 0;
}

// Uses up every descriptor the process may open, until destroyed.
class DescriptorsExhausted {
public:
    DescriptorsExhausted()
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        // Only the soft limit is changed. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        rlimit lowered = saved_;
        // A low limit keeps the loop below short: at most 256 descriptors have to be filled,
        // whatever the system normally allows.
        lowered.rlim_cur = 256;
        setrlimit(RLIMIT_NOFILE, &lowered);
        // Stops at the first dup that fails; from then on an open in this process fails for want
        // of a descriptor as well.
        for (int fd; (fd = ::dup(0)) >= 0;)
            held_.push_back(fd);
    }
    ~DescriptorsExhausted()
    {
        for (int fd : held_)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> held_;
};

class FileIOTest : public testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // The folder's entries, to show that nothing was left behind.
    QStringList entries() const
    {
        // Hidden is needed to see names that start with a dot, such as the temporaries of a save.
        // Sorting by name lets tests compare with a fixed list.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
    // Both contents have the same length, so a mix-up shows in the bytes and cannot be caught, or
    // missed, by size alone.
    const QByteArray old = QByteArray(8192, 'o');
    const QByteArray fresh = QByteArray(8192, 'n');
};

TEST(EInOutErrorTest, TextsOfTheCodes)
{
    // "Disk full" belongs to 101, while 112, the code for a full disk in the tests below, has no
    // text of its own and falls back to the numbered form.
    const std::pair<int, const char *> rows[] = {
        {2, "File not found"},          {3, "Invalid filename"},  {4, "Too many open files"},
        {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
        {112, "I/O error 112"},         {32, "I/O error 32"},     {0, "I/O error 0"},
    };
    for (const auto &[code, text] : rows) {
        const EInOutError e(code);
        EXPECT_STREQ(e.what(), text) << code;
        EXPECT_EQ(e.ErrorCode(), code);
    }
}

TEST_F(FileIOTest, SystemErrorsMapToPlatformCodes)
{
    // Neither file exists, but the first one's folder does. That is the whole difference between
    // code 2 and code 3 for ENOENT, so the mapping has to look at the path and not just at errno.
    const QByteArray inFolder = QFile::encodeName(path("file"));
    const QByteArray inMissingFolder = QFile::encodeName(path("missing/file"));
    const struct {
        const char *name;
        int err;
        QByteArray path;
        int code;
    } rows[] = {
        {"missing file", ENOENT, inFolder, 2},
        {"missing folder", ENOENT, inMissingFolder, 3},
        {"file on the path", ENOTDIR, inFolder, 3},
        {"name too long", ENAMETOOLONG, inFolder, 3},
        {"too many open", EMFILE, inFolder, 4},
        {"system table full", ENFILE, inFolder, 4},
        {"no permission", EACCES, inFolder, 5},
        {"not permitted", EPERM, inFolder, 5},
        {"a folder", EISDIR, inFolder, 5},
        {"read-only file system", EROFS, inFolder, 5},
        {"in use", ETXTBSY, inFolder, 32},
        {"disk full", ENOSPC, inFolder, 112},
        {"quota", EDQUOT, inFolder, 112},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SystemErrorCode(row.err, row.path), row.code) << row.name;
}

TEST_F(FileIOTest, ReadsTheFirstBytesOfLongEnoughFiles)
{
    QByteArray longer = fresh + "trailing";
    writeBytes(path("exact"), fresh);
    writeBytes(path("longer"), longer);
    EXPECT_EQ(ReadFileHead(path("exact"), 8192), fresh);
    EXPECT_EQ(ReadFileHead(path("longer"), 8192), fresh);
}

TEST_F(FileIOTest, ReadsAtMostTheLimit)
{
    writeBytes(path("longer"), fresh + "tail");
    writeBytes(path("empty"), QByteArray());
    // Unlike ReadFileHead, a file shorter than the limit is no error. The file has 8196 bytes: a
    // limit of 9000 returns them all, and 8195 drops only the final "l".
    EXPECT_EQ(ReadFileAtMost(path("longer"), 9000), fresh + "tail");
    EXPECT_EQ(ReadFileAtMost(path("longer"), 8195), fresh + "tai");
    EXPECT_EQ(ReadFileAtMost(path("empty"), 8), QByteArray());
    EXPECT_EQ(ioErrorOf([&] { ReadFileAtMost(path("missing"), 8); }), 2);
}

TEST_F(FileIOTest, ReadsAReadOnlyFile)
{
    writeBytes(path("ro"), fresh);
    ASSERT_EQ(::chmod(QFile::encodeName(path("ro")).constData(), 0444), 0);
    // A value no read-only open can leave behind: -1 & O_ACCMODE is not O_RDONLY, so the test also
    // fails if the spy is never called.
    int flags = -1;
    // Passes the call on to the real open after noting the flags. This makes the test meaningful
    // for root too, whom mode 0444 would not stop from opening the file for writing.
    OpenReplaced spy([&](const char *name, int f, mode_t mode) {
        flags = f;
        return ::open(name, f, mode);
    });
    EXPECT_EQ(ReadFileHead(path("ro"), 8192), fresh);
    // The mask drops flags that do not concern the access mode, which the reader is free to add.
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
}

TEST_F(FileIOTest, ReadFailuresRaiseTheirCodes)
{
    writeBytes(path("short"), QByteArray(3126, 'b'));
    writeBytes(path("empty"), QByteArray());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0666), 0);
    // Only 3126 of the 8192 bytes are there; a partial head is an error and is not returned.
    EXPECT_EQ(ioErrorOf([&] { ReadFileHead(path("short"), 8192); }), 100);
    EXPECT_EQ(ioErrorOf([&] { ReadFileHead(path("empty"), 8192); }), 100);
    EXPECT_EQ(ioErrorOf([&] { ReadFileHead(path("missing"), 8192); }), 2);
    EXPECT_EQ(ioErrorOf([&] { ReadFileHead(path("missing/file"), 8192); }), 3);
    // "short" is a file used as a folder, which the system answers with ENOTDIR.
    EXPECT_EQ(ioErrorOf([&] { ReadFileHead(path("short/file"), 8192); }), 3);
    // A pipe without a writer must not stall the program.
    EXPECT_EQ(ioErrorOf([&] { ReadFileHead(path("fifo"), 8192); }), 100);
    {
        // "short" exists and would give 100 if opened, so 4 shows that the open itself failed.
        DescriptorsExhausted exhausted;
        EXPECT_EQ(ioErrorOf([&] { ReadFileHead(path("short"), 8192); }), 4);
    }
    {
        // The comma expression sets errno first and then yields -1, the way open(2) reports a
        // failure.
        OpenReplaced denied([](const char *, int, mode_t) { return errno = EACCES, -1; });
        EXPECT_EQ(ioErrorOf([&] { ReadFileHead(path("short"), 8192); }), 5);
    }
}

TEST_F(FileIOTest, WritesANewFile)
{
    WriteFileReplacing(path("new.net"), fresh);
    EXPECT_EQ(readAll(path("new.net")), fresh);
    // Nothing but the new file may remain, so a temporary left beside it would fail here.
    EXPECT_EQ(entries(), QStringList{"new.net"});
}

TEST_F(FileIOTest, ReplacesAnExistingFileKeepingItsPermissions)
{
    // Twice as long as the new content, so a tail of old bytes would show if the file were
    // overwritten without being cut.
    writeBytes(path("net"), old + old);
    const QByteArray name = QFile::encodeName(path("net"));
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    WriteFileReplacing(path("net"), fresh);
    EXPECT_EQ(readAll(path("net")), fresh);
    struct stat st;
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    // The mask removes the file type from st_mode and keeps the permission bits together with
    // setuid, setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), QStringList{"net"});
}

TEST_F(FileIOTest, WritesThroughALink)
{
    writeBytes(path("target"), old);
    ASSERT_TRUE(QFile::link(path("target"), path("link")));
    WriteFileReplacing(path("link"), fresh);
    // The link must survive and its target get the content: renaming a new file over the link's
    // own name would turn the link into a plain file.
    EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(readAll(path("target")), fresh);
}

TEST_F(FileIOTest, WriteFailuresLeaveTheOldFileAndNoLeftovers)
{
    writeBytes(path("net"), old);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.net"));

    EXPECT_EQ(ioErrorOf([&] { WriteFileReplacing(path("folder.net"), fresh); }), 5);
    EXPECT_TRUE(QFileInfo(path("folder.net")).isDir());
    EXPECT_EQ(ioErrorOf([&] { WriteFileReplacing(path("missing/x.net"), fresh); }), 3);
    EXPECT_EQ(ioErrorOf([&] { WriteFileReplacing(path("net/x.net"), fresh); }), 3);
    // File names are commonly limited to 255 bytes, so 300 letters give ENAMETOOLONG, which maps
    // to 3.
    EXPECT_EQ(ioErrorOf([&] { WriteFileReplacing(path(QString(300, 'n')), fresh); }), 3);
    {
        // What a read-only file or a file without permission answers.
        OpenReplaced denied([](const char *name, int flags, mode_t mode) {
            // O_CREAT tells the two kinds of open apart: creating a new file still works, while
            // opening the existing one is refused.
            return (flags & O_CREAT) ? ::open(name, flags, mode) : (errno = EACCES, -1);
        });
        EXPECT_EQ(ioErrorOf([&] { WriteFileReplacing(path("net"), fresh); }), 5);
    }
    {
        // The disk fills up while the new content is written.
        OpenReplaced full([](const char *name, int flags, mode_t mode) {
            // The file to be created is swapped for a device on which every write fails with
            // ENOSPC, so opening succeeds and the error comes only while writing.
            return (flags & O_CREAT) ? ::open("/dev/full", O_WRONLY) : ::open(name, flags, mode);
        });
        EXPECT_EQ(ioErrorOf([&] { WriteFileReplacing(path("net"), fresh); }), 112);
    }
    {
        DescriptorsExhausted exhausted;
        EXPECT_EQ(ioErrorOf([&] { WriteFileReplacing(path("net"), fresh); }), 4);
    }
    // Checked after the blocks have ended, since reading the file back needs a free descriptor.
    // One check covers all the failed writes above, because none of them may touch "net".
    EXPECT_EQ(readAll(path("net")), old);
    EXPECT_EQ(entries(), (QStringList{"folder.net", "net"}));
}

TEST_F(FileIOTest, FileInAFolderThatTakesNoNewFileIsNeverCutShort)
{
    // A writable file in a folder that refuses new files (root is not bound
    // by the folder's permissions, so the refusal is injected): writing it in
    // place could leave it truncated by a full disk or a kill.
    writeBytes(path("net"), old);
    // The reverse of the refusal in the previous test: existing files open normally and creating
    // is what fails. It is installed after writeBytes has made the old file.
    OpenReplaced noNewFiles([](const char *name, int flags, mode_t mode) {
        return (flags & O_CREAT) ? (errno = EACCES, -1) : ::open(name, flags, mode);
    });
    try {
        WriteFileReplacing(path("net"), fresh);
        FAIL() << "written";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.ErrorCode(), 5);
        const std::string folder = QFile::encodeName(dir.path()).toStdString();
        EXPECT_EQ(e.message(), "Cannot replace \"" + folder + "/net\" safely: the folder \"" + folder
                                   + "\" does not allow new files. The file is unchanged");
    }
    EXPECT_EQ(readAll(path("net")), old);
    EXPECT_EQ(entries(), QStringList{"net"});
}

TEST_F(FileIOTest, StaleTemporariesOfUnfinishedSavesAreRemoved)
{
    // A leftover must have the dot and prefix, the .tmp ending and sufficient age to be removed.
    // The kept rows each break one of these, except letters.net, which is the file being saved.
    const struct {
        const char *name;
        int ageSeconds;
        bool kept;
    } rows[] = {
        {".velmikocr-stale.tmp", 2 * 3600, false},
        {".velmikocr-recent.tmp", 60, true},  // a save under way elsewhere
        {".velmikocr-other.txt", 2 * 3600, true},
        {"velmikocr-notours.tmp", 2 * 3600, true},
        {"letters.net", 2 * 3600, true},
    };
    for (const auto &row : rows) {
        writeBytes(path(row.name), old);
        // The age is set after writing, since writing would make the modification time current
        // again. Both access and modification time are moved back.
        const timespec times[2] = {{std::time(nullptr) - row.ageSeconds, 0}, {std::time(nullptr) - row.ageSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(row.name)).constData(), times, 0), 0);
    }
    // There is no separate clean-up call: saving any file in the folder is what removes the stale
    // ones.
    WriteFileReplacing(path("letters.net"), fresh);
    for (const auto &row : rows)
        EXPECT_EQ(QFileInfo::exists(path(row.name)), row.kept) << row.name;
    EXPECT_EQ(readAll(path("letters.net")), fresh);
}

TEST_F(FileIOTest, ReadOnlyFileIsNotReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; the injected open covers this case";
    writeBytes(path("ro.net"), old);
    ASSERT_EQ(::chmod(QFile::encodeName(path("ro.net")).constData(), 0444), 0);
    EXPECT_EQ(ioErrorOf([&] { WriteFileReplacing(path("ro.net"), fresh); }), 5);
    EXPECT_EQ(readAll(path("ro.net")), old);
}

TEST_F(FileIOTest, FullDeviceReportsDiskFull)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(ioErrorOf([] { WriteFileReplacing("/dev/full", QByteArray(8192, 'x')); }), 112);
    struct stat st;
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)); // written in place, never replaced
}

TEST_F(FileIOTest, FileExistsIgnoresFolders)
{
    writeBytes(path("file"), old);
    QDir(dir.path()).mkdir("folder");
    EXPECT_TRUE(FileExists(path("file")));
    EXPECT_FALSE(FileExists(path("folder")));
    EXPECT_FALSE(FileExists(path("missing")));
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(FileIOTest, ListingGivesEveryEntryInTheSystemsOrder)
{
    // Cyrillic, hidden, differently typed and upper-case names, and below them a folder and a link
    // to nothing: the listing must filter out none of them.
    for (const char *name : {"Б.bmp", ".hidden.bmp", "notes.txt", "Ж_serif.BMP"})
        writeBytes(path(QString::fromUtf8(name)), "x");
    QDir(dir.path()).mkdir("sub.bmp");
    ASSERT_TRUE(QFile::link(path("missing"), path("dangling")));

    QStringList expected;
    // The expected order is taken from readdir itself, as it depends on the file system and is not
    // sorted. The folder must not change between this pass and the listing.
    DIR *raw = ::opendir(QFile::encodeName(dir.path()).constData());
    ASSERT_NE(raw, nullptr);
    while (const dirent *e = ::readdir(raw))
        expected << QFile::decodeName(e->d_name);
    ::closedir(raw);

    TDirListing listing(dir.path());
    ASSERT_TRUE(listing.Started());
    QStringList listed;
    for (QString name; listing.Next(name);)
        listed << name;
    EXPECT_EQ(listed, expected);
    // Four files, the folder, the link, "." and ".." make eight.
    EXPECT_EQ(listed.size(), 8);
    EXPECT_TRUE(listed.contains(".") && listed.contains(".."));
}

TEST_F(FileIOTest, ListingOfAMissingFolderDoesNotStart)
{
    TDirListing listing(path("missing"));
    EXPECT_FALSE(listing.Started());
    QString name;
    // Next may be called on a listing that did not start; it reports the end at once.
    EXPECT_FALSE(listing.Next(name));
}

// A listing tells why it did not start or ended early, so that a folder that
// cannot be read is not taken for an empty one.
TEST_F(FileIOTest, ListingTellsWhyItFailed)
{
    writeBytes(path("file"), "x");
    const QByteArray refused = QFile::encodeName(path("refused"));
    QDir(dir.path()).mkdir("refused");
    // The folder exists and is readable, so its error can come only from this hook. Returning 0
    // lets the other folders go on to their real result.
    SetListingFailureForTesting([&refused](const QByteArray &folder) { return folder == refused ? EACCES : 0; });
    const std::pair<const char *, int> rows[] = {
        {"missing", ENOENT}, {"file", ENOTDIR}, {"refused", EACCES}, {"", 0},
    };
    for (const auto &[name, error] : rows) {
        TDirListing listing(path(QString::fromUtf8(name)));
        EXPECT_EQ(listing.Started(), error == 0) << name;
        EXPECT_EQ(listing.Error(), error) << name;
        for (QString entry; listing.Next(entry);) {
        }
        // Running to the end must neither add an error to a good listing nor wipe the one of a
        // failed listing.
        EXPECT_EQ(listing.Error(), error) << name << ", listed to the end";
    }
    // The hook refers to the local variable refused, so it has to be cleared before this test
    // returns.
    SetListingFailureForTesting({});
}

} // namespace
