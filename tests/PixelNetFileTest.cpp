/*
 * Tests saving a net to a file and loading it back. The file keeps one number for each neuron, the
 * mean of its weights, and loading sets all of that neuron's weights to it, so a loaded net has
 * other weights but should give the same answers. Failures are provoked with short files, folders,
 * and a replaced open call that refuses or redirects. After each failed load the net must be
 * unchanged, and after each failed save the old file too.
 */
#include "network/FastNet.h"
#include "FileTestSupport.h"
#include "NetSnapshot.h"
#include "network/PixelNetFile.h"
#include "platform/FileIO.h"
#include "platform/Random.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

// Records count from 0 and neurons from 1, so neuron i is in record i - 1. Each is a little-endian
// double of 8 bytes.
double record(const QByteArray &data, int k)
{
    return qFromLittleEndian<double>(data.constData() + 8 * k);
}

TBitmap toBitmap(const QImage &image)
{
    // Brought to one format first, so that palette and other images are read alike; the loop then
    // moves red to the low byte, where TColor has it.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TBitmap bitmap(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            bitmap.SetPixel(x, y, TColor(qRed(c)) | TColor(qGreen(c)) << 8 | TColor(qBlue(c)) << 16);
        }
    return bitmap;
}

// The shipped samples with their letters, or random glyphs when none ship.
std::vector<std::pair<TBitmap, QString>> teachingGlyphs()
{
    std::vector<std::pair<TBitmap, QString>> glyphs;
    const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
    // Taken in name order, so every run teaches in the same order. The first character of the name
    // is the letter, and images with another number of pixels than TNet::Size are passed over.
    for (const QString &name : images.entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
        const QImage image(images.filePath(name));
        if (image.width() * image.height() == TNet::Size)
            glyphs.push_back({toBitmap(image), name.left(1)});
    }
    if (!glyphs.empty())
        return glyphs;
    // A fixed seed gives the same glyphs on each run. With 33 letters, 66 glyphs make two
    // different samples of each letter, 33 places apart.
    QRandomGenerator random(5);
    const QString letters = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    for (int n = 0; n < 66; ++n) {
        TBitmap bitmap(32, 32);
        for (int p = 0; p < 200; ++p)
            bitmap.SetPixel(random.bounded(32), random.bounded(32), clBlack);
        glyphs.push_back({bitmap, letters.mid(n % letters.size(), 1)});
    }
    return glyphs;
}

// Each test starts with a newly created net and an empty folder, which is removed with its files
// afterwards.
class NetFileTest : public testing::Test {
protected:
    void SetUp() override { CreateNet(net); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TNet net;
};

// A dot anywhere in the path counts, even in a folder's name or at the very end, so
// "/home/u/my.nets/letters" stays without the extension.
TEST(NetFileNameTest, NetIsAddedOnlyWithoutAnyDot)
{
    const std::pair<const char *, const char *> rows[] = {
        {"/home/u/net/letters", "/home/u/net/letters.net"},
        {"/home/u/net/letters.net", "/home/u/net/letters.net"},
        {"/home/u/net/letters.bin", "/home/u/net/letters.bin"},
        {"/home/u/net/letters.", "/home/u/net/letters."},
        {"/home/u/my.nets/letters", "/home/u/my.nets/letters"},
        {"/home/u/.config/letters", "/home/u/.config/letters"},
        {"/home/u/сети/буквы", "/home/u/сети/буквы.net"},
    };
    for (const auto &[chosen, written] : rows)
        EXPECT_EQ(NetFileName(QString::fromUtf8(chosen)), QString::fromUtf8(written)) << chosen;
}

TEST_F(NetFileTest, SavedFileHoldsEachNeuronsMeanWeight)
{
    // Weights j / 8 sum exactly to 65600, so the mean is 64.0625, not weight 1024.
    for (int j = 1; j <= TNeuron::Size; ++j)
        net.SetWeight(1, j, j / 8.0);
    // The only weight that is not zero is the last, so the sum is 1e300 and the record 1e300 /
    // 1024; leaving out the last weight would show.
    for (int j = 1; j <= TNeuron::Size; ++j)
        net.SetWeight(2, j, j == 1024 ? 1e300 : -0.0);
    SaveNet(net, path("letters.net"));

    const QByteArray data = readAll(path("letters.net"));
    ASSERT_EQ(data.size(), 8192);
    EXPECT_EQ(record(data, 0), 64.0625);
    EXPECT_EQ(record(data, 1), 1e300 / 1024);
    // A new neuron's weights are whole numbers 0..9: the mean is their sum / 1024.
    for (int i = 3; i <= TNet::Size; ++i) {
        // At most 9 * 1024 = 9216, so the sum is exact and the record can be compared for
        // equality.
        long sum = 0;
        for (int j = 1; j <= TNeuron::Size; ++j)
            sum += long(net.Weight(i, j));
        EXPECT_EQ(record(data, i - 1), sum / 1024.0) << i;
    }
}

TEST_F(NetFileTest, LoadSetsEveryWeightToItsRecord)
{
    QByteArray data(8192 + 40, 'x'); // bytes after the first 8192 are never read
    // A different value in each record, so one loaded into the wrong neuron is noticed.
    for (int k = 0; k < TNet::Size; ++k)
        qToLittleEndian(k + 0.25, data.data() + 8 * k);
    qToLittleEndian(-0.0, data.data() + 8 * 1);
    qToLittleEndian(std::numeric_limits<double>::infinity(), data.data() + 8 * 2);
    qToLittleEndian(std::numeric_limits<double>::quiet_NaN(), data.data() + 8 * 3);
    writeBytes(path("longer.bin"), data);

    LoadNet(net, path("longer.bin"));
    for (int i = 1; i <= TNet::Size; ++i) {
        const double expected = record(data, i - 1);
        for (int j = 1; j <= TNeuron::Size; ++j) {
            const double w = net.Weight(i, j);
            // Compared by bytes, because a NaN is not equal to itself and -0.0 is equal to 0.0.
            ASSERT_EQ(std::memcmp(&w, &expected, 8), 0) << "neuron " << i << " weight " << j;
        }
    }
}

TEST_F(NetFileTest, SaveThenLoadGivesTheSameAnswers)
{
    const auto glyphs = teachingGlyphs();
    // One sample of each letter teaches; every other sample is asked.
    QString letters;
    for (const auto &[bitmap, letter] : glyphs)
        if (!letters.contains(letter)) {
            letters += letter;
            TeachImage(net, bitmap, letter);
        }
    std::vector<size_t> asked;
    std::vector<QString> answers;
    // Even places only. With the 66 random glyphs, 0 to 32 were taught and 34 to 64 are second
    // samples the net has not seen. The answers are taken before saving, for comparison with the
    // loaded net's.
    for (size_t n = 0; n < glyphs.size(); n += 2) {
        asked.push_back(n);
        answers.push_back(RecognizeImage(net, glyphs[n].first));
    }

    SaveNet(net, path("taught.net"));
    TNet loaded;
    // Filled with weights of its own first, which the load has to replace.
    CreateNet(loaded);
    LoadNet(loaded, path("taught.net"));

    for (size_t a = 0; a < asked.size(); ++a)
        EXPECT_EQ(RecognizeImage(loaded, glyphs[asked[a]].first), answers[a]) << asked[a];
    // The weight sums agree up to the rounding of the 1024 steps that add
    // the equal weights back up.
    for (int i = 1; i <= TNet::Size; ++i) {
        // The allowance grows with the mean; a mean of zero has to come back exactly.
        const double mean = NetFileValue(net.Weights(i));
        EXPECT_NEAR(NetFileValue(loaded.Weights(i)), mean, 1e-12 * std::fabs(mean)) << i;
    }
}

// Saving right after teaching, with nothing looked at in between, writes the
// weights taught: the fast path's file is the reference's to the byte.
TEST_F(NetFileTest, SavedRightAfterTeachingByEitherWay)
{
    const auto glyphs = teachingGlyphs();
    const std::size_t samples = std::min<std::size_t>(glyphs.size(), 40);
    QByteArray files[2];
    for (bool fast : {false, true}) {
        FastNet::SetEnabled(fast);
        TNet taught;
        // Seeded before each creation, so both nets start from the same weights and differ only in
        // the way they are taught.
        RandSeed(5);
        CreateNet(taught);
        for (std::size_t n = 0; n < samples; ++n)
            TeachImage(taught, glyphs[n].first, glyphs[n].second);
        const QString name = path(fast ? "fast.net" : "reference.net");
        SaveNet(taught, name);
        files[fast] = readAll(name);
    }
    // The switch outlives this test, so it is set before the ASSERT below, which could leave
    // early.
    FastNet::SetEnabled(true);
    // Also rules out two empty files, which would be equal.
    ASSERT_EQ(files[0].size(), NetFileSize);
    EXPECT_TRUE(files[0] == files[1]);
}

TEST_F(NetFileTest, ShortFilesChangeNoNeuron)
{
    const std::vector<double> before = weightsOf(net);
    // Nothing, less than one record, 390 records and 6 bytes, and one byte short of a whole file.
    // Even where many records are complete, none may reach a neuron.
    for (int size : {0, 7, 3126, 8191}) {
        writeBytes(path("short"), QByteArray(size, '\x40'));
        EXPECT_EQ(ioErrorOf([&] { LoadNet(net, path("short")); }, "Read beyond end of file"), 100) << size;
        EXPECT_TRUE(sameBits(weightsOf(net), before)) << size;
    }
}

// A file that is not there, a folder that is not there and a folder in the file's place all raise
// nothing, unlike a file that may not be opened.
TEST_F(NetFileTest, MissingFileOrFolderLoadsNothingSilently)
{
    const std::vector<double> before = weightsOf(net);
    QDir(dir.path()).mkdir("folder.net");
    EXPECT_NO_THROW(LoadNet(net, path("missing.net")));
    EXPECT_NO_THROW(LoadNet(net, path("missing/x.net")));
    EXPECT_NO_THROW(LoadNet(net, path("folder.net")));
    EXPECT_TRUE(sameBits(weightsOf(net), before));
}

TEST_F(NetFileTest, LoadOpensForReadingOnly)
{
    SaveNet(net, path("ro.net"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("ro.net")).constData(), 0444), 0);
    // The mode bits do not stop root, so any open that asks for more than reading is refused here.
    OpenReplaced readOnly([](const char *name, int flags, mode_t mode) {
        return (flags & O_ACCMODE) == O_RDONLY ? ::open(name, flags, mode) : (errno = EACCES, -1);
    });
    TNet loaded;
    CreateNet(loaded);
    EXPECT_NO_THROW(LoadNet(loaded, path("ro.net")));
    EXPECT_EQ(loaded.Weight(5, 17), NetFileValue(net.Weights(5)));
}

// Being refused is reported as error 5, where a missing file is passed over in silence.
TEST_F(NetFileTest, LoadFailureChangesNoNeuron)
{
    SaveNet(net, path("denied.net"));
    TNet other;
    CreateNet(other);
    const std::vector<double> before = weightsOf(other);
    OpenReplaced denied([](const char *, int, mode_t) { return errno = EACCES, -1; });
    EXPECT_EQ(ioErrorOf([&] { LoadNet(other, path("denied.net")); }, "File access denied"), 5);
    EXPECT_TRUE(sameBits(weightsOf(other), before));
}

TEST_F(NetFileTest, FailedSaveLeavesTheOldFile)
{
    TNet old;
    CreateNet(old);
    SaveNet(old, path("letters.net"));
    const QByteArray oldBytes = readAll(path("letters.net"));
    QDir(dir.path()).mkdir("folder.net");
    const std::vector<double> before = weightsOf(net);

    EXPECT_EQ(ioErrorOf([&] { SaveNet(net, path("folder.net")); }, "File access denied"), 5);
    EXPECT_EQ(ioErrorOf([&] { SaveNet(net, path("missing/x.net")); }, "Invalid filename"), 3);
    {
        // A read-only file, or one without permission: the kernel refuses to
        // open it for writing, which root cannot be made to see for real.
        OpenReplaced denied([](const char *name, int flags, mode_t mode) {
            // An open that may create a file goes through; only opening one without O_CREAT fails.
            return (flags & O_CREAT) ? ::open(name, flags, mode) : (errno = EACCES, -1);
        });
        EXPECT_EQ(ioErrorOf([&] { SaveNet(net, path("letters.net")); }, "File access denied"), 5);
    }
    {
        // Whatever the save creates becomes /dev/full, where opening works and writing fails for
        // want of space, so the error arises after the save has begun.
        OpenReplaced full([](const char *name, int flags, mode_t mode) {
            return (flags & O_CREAT) ? ::open("/dev/full", O_WRONLY) : ::open(name, flags, mode);
        });
        EXPECT_EQ(ioErrorOf([&] { SaveNet(net, path("letters.net")); }, "I/O error 112"), 112);
    }
    EXPECT_EQ(readAll(path("letters.net")), oldBytes);
    EXPECT_TRUE(QFileInfo(path("folder.net")).isDir());
    // Hidden entries are listed too, so a temporary file left behind by one of the failed saves
    // would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"folder.net", "letters.net"}));
    EXPECT_TRUE(sameBits(weightsOf(net), before));
}

// Here the device itself is the target: it opens like a file, so the error has to come from
// writing.
TEST_F(NetFileTest, SavingToAFullDiskReportsIt)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(ioErrorOf([&] { SaveNet(net, "/dev/full"); }, "I/O error 112"), 112);
}

} // namespace
