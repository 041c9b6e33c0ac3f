/*
 * Checks how whole-glyph networks are saved to a file and loaded back, and how a file's first
 * bytes decide which of the two network kinds it is taken for. A fixture makes a repeatable
 * network in a temporary folder, and most checks save it, sometimes damage the bytes, then load or
 * classify the result. Damaged files come from tables whose rows pair a change with the exact
 * message or kind expected, and failing system calls are imitated by replacing open for the length
 * of a block. Weights are compared bit for bit around each refused or failed operation, since it
 * must leave the network, and on saving the old file too, as they were.
 */
#include "network/PixelNetFile.h"
#include "NetSnapshot.h"
#include "FileTestSupport.h"
#include "network/WholeNetFile.h"
#include "platform/FileIO.h"
#include "platform/Random.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

// A 24-byte header, 33 * 1024 weights of 8 bytes and a 32-byte SHA-256: 24 + 270336 + 32 = 270392.
constexpr qsizetype FileSize = 270392;
// The checksum takes the last 32 bytes, so this is also the number of bytes it covers.
constexpr qsizetype ChecksumAt = 270360;

// Lists the weights neuron by neuron, the order of the file: weight i of neuron k is at index 1024
// * (k - 1) + (i - 1).
std::vector<double> weightsOf(const TWholeNet &net)
{
    std::vector<double> weights;
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            weights.push_back(net.Weight(k, i));
    return weights;
}

// Byte offset of a weight, both numbers counted from 1: weight 1 of neuron 2 is at 24 + 8 * 1024 =
// 8216, and weight 1024 of neuron 33 at 270352, just before the checksum.
qsizetype weightAt(int k, int i)
{
    return 24 + 8 * (1024 * (k - 1) + (i - 1));
}

// The file's checksum made to fit its bytes again, as a crafted file would.
void resign(QByteArray &data)
{
    // The old checksum is left out of the hash. The data must still have its full length, or the
    // new sum would not land at its place.
    const QByteArray sum = QCryptographicHash::hash(data.left(ChecksumAt), QCryptographicHash::Sha256);
    data.replace(ChecksumAt, 32, sum);
}

// Runs body, expecting an Exception that is no I/O error; gives its message.
template <typename Body> std::string refusalOf(Body body)
{
    // The I/O error is caught first and its message gets a prefix, so it cannot pass for a refusal
    // with the same text. A body that throws nothing gives "no exception", which matches no
    // expected message.
    try {
        body();
    } catch (const EInOutError &e) {
        return std::string("EInOutError: ") + e.what();
    } catch (const Exception &e) {
        return e.what();
    }
    return "no exception";
}

// Each test gets its own folder, removed with the fixture, and its own network. The parameterised
// tests below build on it.
class WholeNetFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Seeding just before Create makes the starting weights the same in every run.
        RandSeed(33);
        net.Create();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QByteArray savedBytes()
    {
        // The bytes come from a real save, so the damage tables start from what SaveWholeNet
        // writes. It leaves saved.net behind in the folder.
        SaveWholeNet(net, path("saved.net"));
        return readAll(path("saved.net"));
    }

    QTemporaryDir dir;
    TWholeNet net;
};

// Finite values that a detour through text, a narrower type or arithmetic could alter. -0.0 equals
// 0.0 in an ordinary comparison, so only its bits show a lost sign. Infinities and NaNs are absent
// because saving refuses them.
const double Extremes[] = {
    -0.0,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min() / 3, // subnormal
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    1e300,
    std::nextafter(1.0, 2.0),
    -0.1,
};

TEST_F(WholeNetFileTest, SaveThenLoadGivesEveryWeightBitForBit)
{
    int n = 0;
    // Neurons 1, 5, ... 33 and inputs 1, 98, ... 971 make 9 * 11 = 99 weights, so each of the nine
    // extremes is used 11 times.
    for (int k = 1; k <= TWholeNet::Size; k += 4)
        for (int i = 1; i <= TWholeNet::Inputs; i += 97)
            net.SetWeight(k, i, Extremes[n++ % std::size(Extremes)]);
    // The loop stops at input 971, so the last weight in the file is set on its own.
    net.SetWeight(33, 1024, -0.0);
    net.SetWeight(1, 1, std::numeric_limits<double>::denorm_min());
    SaveWholeNet(net, path("letters.net"));

    // Another seed gives the target different weights beforehand, so a load that did nothing would
    // be noticed.
    RandSeed(7);
    TWholeNet loaded;
    loaded.Create();
    LoadWholeNet(loaded, path("letters.net"));
    EXPECT_TRUE(sameBits(weightsOf(loaded), weightsOf(net)));

    // A network without neurons gets them, holding the file's weights.
    TWholeNet empty;
    LoadWholeNet(empty, path("letters.net"));
    ASSERT_TRUE(empty.Exists());
    EXPECT_TRUE(sameBits(weightsOf(empty), weightsOf(net)));
}

TEST_F(WholeNetFileTest, FileLayoutIsLittleEndianAtFixedOffsets)
{
    net.SetWeight(1, 1, 1.0);
    net.SetWeight(1, 2, -2.5);
    net.SetWeight(2, 1, std::numeric_limits<double>::denorm_min());
    net.SetWeight(33, 1024, -0.0);
    const QByteArray data = savedBytes();

    ASSERT_EQ(data.size(), FileSize);
    // After the eight magic bytes come four 32-bit numbers: version 1, kind 2, 0x21 = 33 neurons
    // and 0x400 = 1024 inputs. The length is passed because the zero bytes would otherwise end the
    // string early.
    EXPECT_EQ(data.left(24), QByteArray("VELMIK\xF1\x7F"
                                        "\x01\x00\x00\x00"
                                        "\x02\x00\x00\x00"
                                        "\x21\x00\x00\x00"
                                        "\x00\x04\x00\x00",
                                        24));
    // 1.0 is 0x3FF0000000000000 and -2.5 is 0xC004000000000000, so the sign and exponent come last
    // in each group of eight.
    EXPECT_EQ(data.mid(24, 16), QByteArray("\x00\x00\x00\x00\x00\x00\xF0\x3F"
                                           "\x00\x00\x00\x00\x00\x00\x04\xC0",
                                           16));
    // The second neuron begins after all 1024 weights of the first. The least subnormal has only
    // its lowest bit set, which puts the 1 in the first byte.
    EXPECT_EQ(data.mid(24 + 8 * 1024, 8), QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
    // -0.0 has only the sign bit set, the top bit of the last byte.
    EXPECT_EQ(data.mid(ChecksumAt - 8, 8), QByteArray("\x00\x00\x00\x00\x00\x00\x00\x80", 8));
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i) {
            const double stored = qFromLittleEndian<double>(data.constData() + weightAt(k, i));
            ASSERT_EQ(std::bit_cast<std::uint64_t>(stored), std::bit_cast<std::uint64_t>(net.Weight(k, i)))
                << k << ' ' << i;
        }
    EXPECT_EQ(data.mid(ChecksumAt), QCryptographicHash::hash(data.left(ChecksumAt), QCryptographicHash::Sha256));
    // Read as a text network's first record the magic is a signalling NaN,
    // which no arithmetic makes.
    const auto first = std::bit_cast<std::uint64_t>(qFromLittleEndian<double>(data.constData()));
    // The two highest bytes are 7F F1: the sign is 0 and all eleven exponent bits are set, as in
    // an infinity or a NaN.
    EXPECT_EQ(first >> 52, 0x7FFu);
    // The next four bits are 0001. The clear bit 51 marks the NaN as signalling, and the set bit
    // 48 keeps it from being an infinity.
    EXPECT_EQ(first & (std::uint64_t(1) << 51), 0u);
}

TEST_F(WholeNetFileTest, FailedSaveLeavesTheOldFile)
{
    SaveWholeNet(net, path("letters.net"));
    const QByteArray oldBytes = readAll(path("letters.net"));
    QDir(dir.path()).mkdir("folder.net");
    // The network now differs from the saved file, so a save that got through would change the
    // bytes compared at the end.
    net.SetWeight(4, 4, 0.125);
    const std::vector<double> before = weightsOf(net);

    EXPECT_EQ(ioErrorOf([&] { SaveWholeNet(net, path("folder.net")); }, "File access denied"), 5);
    EXPECT_EQ(ioErrorOf([&] { SaveWholeNet(net, path("missing/x.net")); }, "Invalid filename"), 3);
    {
        // Opens that may create a file go through; only those of what must already exist are
        // denied. The replacement lasts until the block ends.
        OpenReplaced denied([](const char *name, int flags, mode_t mode) {
            return (flags & O_CREAT) ? ::open(name, flags, mode) : (errno = EACCES, -1);
        });
        EXPECT_EQ(ioErrorOf([&] { SaveWholeNet(net, path("letters.net")); }, "File access denied"), 5);
    }
    {
        // Whatever the save creates is really /dev/full, which opens normally but fails each write
        // for want of space. The failure thus comes after the open, and is expected as error 112.
        OpenReplaced full([](const char *name, int flags, mode_t mode) {
            return (flags & O_CREAT) ? ::open("/dev/full", O_WRONLY) : ::open(name, flags, mode);
        });
        EXPECT_EQ(ioErrorOf([&] { SaveWholeNet(net, path("letters.net")); }, "I/O error 112"), 112);
    }
    net.SetWeight(9, 1000, std::numeric_limits<double>::infinity());
    EXPECT_EQ(refusalOf([&] { SaveWholeNet(net, path("letters.net")); }),
              "Вес 1000 нейрона 9 не является конечным числом: такую сеть нельзя сохранить.");
    // Neuron 9, weight 1000 is at index 8 * 1024 + 999 = 9191. Putting it back lets the last
    // comparison with the earlier weights hold.
    net.SetWeight(9, 1000, before[8 * 1024 + 999]);
    TWholeNet none;
    EXPECT_EQ(refusalOf([&] { SaveWholeNet(none, path("letters.net")); }), "Сеть не создана.");

    EXPECT_EQ(readAll(path("letters.net")), oldBytes);
    // Hidden entries are listed too, so a temporary file left by one of the failed saves would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"folder.net", "letters.net"}));
    EXPECT_TRUE(sameBits(weightsOf(net), before));
}

// One way to damage a good file. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores; the message must match in full.
struct BadFile {
    const char *name;
    std::function<void(QByteArray &)> spoil;
    const char *message;
};

// GoogleTest finds this by argument type and prints the row's name instead of the raw bytes of the
// struct.
void PrintTo(const BadFile &row, std::ostream *os) { *os << row.name; }

// Header fields are at 8 (version), 12 (kind), 16 (neurons) and 20 (inputs). The checksum is left
// stale; call resign afterwards where it has to fit.
void setField(QByteArray &data, int offset, quint32 value)
{
    qToLittleEndian(value, data.data() + offset);
}

void setWeight(QByteArray &data, int k, int i, double value)
{
    qToLittleEndian(value, data.data() + weightAt(k, i));
}

const char *const Truncated = "Файл сети повреждён: он обрывается раньше конца.";
const char *const Counts = "Файл сети описывает не 33 нейрона по 1024 входа.";
const char *const Checksum = "Файл сети повреждён: контрольная сумма не сходится.";
const char *const Spoilt = "Файл сети повреждён: его первые байты искажены.";

// The rows also fix the order of the checks. VersionTwoCut and CountsWithShortLength must name the
// header field although the file is short too, and KindHuge although its checksum is stale. The
// non-finite weights are signed again, as a stale checksum would be reported first. Up to two
// wrong magic bytes, or a wiped magic in a file of exactly the right size, count as a damaged
// network; three wrong bytes in a cut file make it a foreign file.
const BadFile BadFiles[] = {
    {"MagicOnly", [](QByteArray &d) { d.truncate(8); }, Truncated},
    {"HeaderCut", [](QByteArray &d) { d.truncate(23); }, Truncated},
    {"HeaderOnly", [](QByteArray &d) { d.truncate(24); }, Truncated},
    {"CutInTheWeights", [](QByteArray &d) { d.truncate(24 + 8 * 5000 + 3); }, Truncated},
    {"ChecksumCut", [](QByteArray &d) { d.chop(1); }, Truncated},
    {"ChecksumMissing", [](QByteArray &d) { d.chop(32); }, Truncated},
    {"VersionTwo", [](QByteArray &d) { setField(d, 8, 2); resign(d); }, "Версия файла сети 2 не поддерживается."},
    {"VersionZero", [](QByteArray &d) { setField(d, 8, 0); }, "Версия файла сети 0 не поддерживается."},
    {"VersionBigEndian", [](QByteArray &d) { setField(d, 8, 0x01000000); },
     "Версия файла сети 16777216 не поддерживается."},
    {"VersionTwoCut", [](QByteArray &d) { setField(d, 8, 2); d.truncate(100); },
     "Версия файла сети 2 не поддерживается."},
    {"KindOne", [](QByteArray &d) { setField(d, 12, 1); resign(d); }, "Вид сети 1 в файле сети не поддерживается."},
    {"KindHuge", [](QByteArray &d) { setField(d, 12, 0xFFFFFFFF); },
     "Вид сети 4294967295 в файле сети не поддерживается."},
    {"TextsNeuronCount", [](QByteArray &d) { setField(d, 16, 1024); resign(d); }, Counts},
    {"NoNeurons", [](QByteArray &d) { setField(d, 16, 0); }, Counts},
    {"FewerInputs", [](QByteArray &d) { setField(d, 20, 1023); resign(d); }, Counts},
    {"CountsWithShortLength", [](QByteArray &d) { setField(d, 20, 1); d.truncate(24 + 8 * 33 + 32); }, Counts},
    {"WeightChanged", [](QByteArray &d) { d[weightAt(17, 500)] = char(d[weightAt(17, 500)] ^ 1); }, Checksum},
    {"ChecksumChanged", [](QByteArray &d) { d[FileSize - 1] = char(d[FileSize - 1] ^ 0x80); }, Checksum},
    {"ChecksumZeroed", [](QByteArray &d) { d.replace(ChecksumAt, 32, QByteArray(32, '\0')); },
     Checksum},
    {"OneByteMore", [](QByteArray &d) { d.append('\0'); },
     "Файл сети повреждён: после контрольной суммы есть лишние байты."},
    {"TwoFilesInOne", [](QByteArray &d) { d.append(d); },
     "Файл сети повреждён: после контрольной суммы есть лишние байты."},
    {"QuietNaNWeight",
     [](QByteArray &d) { setWeight(d, 3, 7, std::numeric_limits<double>::quiet_NaN()); resign(d); },
     "В файле сети вес 7 нейрона 3 не является конечным числом."},
    {"SignallingNaNWeight",
     [](QByteArray &d) { setWeight(d, 1, 1, std::numeric_limits<double>::signaling_NaN()); resign(d); },
     "В файле сети вес 1 нейрона 1 не является конечным числом."},
    {"InfiniteLastWeight",
     [](QByteArray &d) { setWeight(d, 33, 1024, -std::numeric_limits<double>::infinity()); resign(d); },
     "В файле сети вес 1024 нейрона 33 не является конечным числом."},
    {"TextNetworkFile", [](QByteArray &d) { d = QByteArray(8192, '\0'); },
     "Файл не является файлом сети нейронов букв."},
    {"EmptyFile", [](QByteArray &d) { d.clear(); }, "Файл не является файлом сети нейронов букв."},
    {"MagicCut", [](QByteArray &d) { d.truncate(7); }, "Файл не является файлом сети нейронов букв."},
    {"MagicByte7Damaged", [](QByteArray &d) { d[7] = char(d[7] ^ 0x40); }, Spoilt},
    {"MagicBytes0And6Damaged", [](QByteArray &d) { d[0] = 'v'; d[6] = 0; }, Spoilt},
    {"MagicWipedInAFileOfTheSize", [](QByteArray &d) { d.replace(0, 8, QByteArray(8, '\0')); }, Spoilt},
    {"MagicThreeBytesDamagedAndCut", [](QByteArray &d) { d[0] = d[1] = d[2] = 'x'; d.truncate(8192); },
     "Файл не является файлом сети нейронов букв."},
};

class WholeNetFileRefusal : public WholeNetFileTest, public testing::WithParamInterface<BadFile> {};

TEST_P(WholeNetFileRefusal, ChangesNothing)
{
    QByteArray data = savedBytes();
    GetParam().spoil(data);
    writeBytes(path("bad.net"), data);
    // The bad file holds the weights of seed 33. Remaking the network from seed 8 lets a load that
    // copied some weights before refusing show up below.
    RandSeed(8);
    net.Create();
    const std::vector<double> before = weightsOf(net);
    // A refused load must not create neurons either, so a network without them is tried as well.
    TWholeNet empty;

    EXPECT_EQ(refusalOf([&] { LoadWholeNet(net, path("bad.net")); }), GetParam().message);
    EXPECT_EQ(refusalOf([&] { LoadWholeNet(empty, path("bad.net")); }), GetParam().message);
    EXPECT_TRUE(sameBits(weightsOf(net), before));
    EXPECT_FALSE(empty.Exists());
    EXPECT_EQ(readAll(path("bad.net")), data);
}

INSTANTIATE_TEST_SUITE_P(Files, WholeNetFileRefusal, testing::ValuesIn(BadFiles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WholeNetFileTest, LoadFailuresOfTheFileChangeNothing)
{
    SaveWholeNet(net, path("saved.net"));
    QDir(dir.path()).mkdir("folder.net");
    RandSeed(9);
    net.Create();
    const std::vector<double> before = weightsOf(net);

    EXPECT_EQ(ioErrorOf([&] { LoadWholeNet(net, path("missing.net")); }, "File not found"), 2);
    EXPECT_EQ(ioErrorOf([&] { LoadWholeNet(net, path("missing/x.net")); }, "Invalid filename"), 3);
    EXPECT_EQ(ioErrorOf([&] { LoadWholeNet(net, path("folder.net")); }, "File access denied"), 5);
    {
        // The comma expression sets errno first and then returns -1, as a failing open does. The
        // file itself is good, so the error comes from the open alone.
        OpenReplaced denied([](const char *, int, mode_t) { return errno = EACCES, -1; });
        EXPECT_EQ(ioErrorOf([&] { LoadWholeNet(net, path("saved.net")); }, "File access denied"), 5);
    }
    EXPECT_TRUE(sameBits(weightsOf(net), before));
}

TEST_F(WholeNetFileTest, LoadOpensForReadingOnly)
{
    SaveWholeNet(net, path("ro.net"));
    OpenReplaced readOnly([](const char *name, int flags, mode_t mode) {
        // O_RDONLY is 0 and cannot be tested as a flag, so the access mode is masked out and
        // compared whole.
        return (flags & O_ACCMODE) == O_RDONLY ? ::open(name, flags, mode) : (errno = EACCES, -1);
    });
    TWholeNet loaded;
    LoadWholeNet(loaded, path("ro.net"));
    EXPECT_TRUE(sameBits(weightsOf(loaded), weightsOf(net)));
    // Still under the replaced open: had the check asked for write access, it would be denied and
    // the answer would be Pixel.
    EXPECT_EQ(NetFileKind(path("ro.net")), TNetKind::Whole);
}

// make receives a path where nothing exists yet and the bytes of a good whole-glyph file. It may
// ignore the bytes, or leave the path empty as Missing does.
struct KindCase {
    const char *name;
    std::function<void(const QString &path, const QByteArray &wholeFile)> make;
    TNetKind kind;
};

void PrintTo(const KindCase &row, std::ostream *os) { *os << row.name; }

class NetFileKindTest : public WholeNetFileTest, public testing::WithParamInterface<KindCase> {};

TEST_P(NetFileKindTest, FollowsTheFirstBytes)
{
    // Not the name savedBytes uses: mkdir, mkfifo and QFile::copy all fail if their target exists.
    const QString name = path("sniffed");
    GetParam().make(name, savedBytes());
    EXPECT_EQ(NetFileKind(name), GetParam().kind);
}

// Whatever is not recognised as a whole-glyph file, including what cannot be read as a file at
// all, counts as Pixel. The Fifo row has no writer, so a plain blocking open for reading would
// hang there instead of failing.
const KindCase KindCases[] = {
    {"WholeFile", [](const QString &p, const QByteArray &whole) { writeBytes(p, whole); }, TNetKind::Whole},
    {"CutWholeFile", [](const QString &p, const QByteArray &whole) { writeBytes(p, whole.left(30)); },
     TNetKind::Whole},
    {"MagicAlone", [](const QString &p, const QByteArray &whole) { writeBytes(p, whole.left(8)); },
     TNetKind::Whole},
    {"MagicCut", [](const QString &p, const QByteArray &whole) { writeBytes(p, whole.left(7)); },
     TNetKind::Pixel},
    // Damaged whole-glyph files are told as such, never read as pixel networks.
    {"MagicByte7Damaged",
     [](const QString &p, const QByteArray &whole) {
         QByteArray d = whole;
         d[7] = char(d[7] ^ 0x40);
         writeBytes(p, d);
     },
     TNetKind::Whole},
    {"MagicBytes0And6DamagedAndCut",
     [](const QString &p, const QByteArray &whole) {
         // Cut to 8192 bytes, the length no longer tells the kind; the six magic bytes still right
         // must be enough.
         QByteArray d = whole.left(8192);
         d[0] = 'v';
         d[6] = 0;
         writeBytes(p, d);
     },
     TNetKind::Whole},
    {"MagicThreeBytesDamagedAndCut",
     [](const QString &p, const QByteArray &whole) {
         // With three of the eight bytes wrong and the length not that of a whole file, nothing
         // marks it as one any more.
         QByteArray d = whole.left(8192);
         d[0] = d[1] = d[2] = 'x';
         writeBytes(p, d);
     },
     TNetKind::Pixel},
    {"ZerosOfAWholeFilesSize",
     [](const QString &p, const QByteArray &whole) { writeBytes(p, QByteArray(whole.size(), '\0')); },
     TNetKind::Whole},
    {"MagicNotAtTheStart",
     [](const QString &p, const QByteArray &whole) { writeBytes(p, QByteArray(8, '\0') + whole); },
     TNetKind::Pixel},
    {"TextNetworkFile",
     [](const QString &p, const QByteArray &) {
         TNet text;
         CreateNet(text);
         SaveNet(text, p);
     },
     TNetKind::Pixel},
    {"TextFileOfNaNs",
     [](const QString &p, const QByteArray &) {
         QByteArray data(8192, '\0');
         // Each quiet NaN ends in the bytes F8 7F where the magic ends in F1 7F. Only the last
         // byte agrees, so a NaN at the start is not enough to be taken for the magic.
         for (int k = 0; k < 1024; ++k)
             qToLittleEndian(std::numeric_limits<double>::quiet_NaN(), data.data() + 8 * k);
         writeBytes(p, data);
     },
     TNetKind::Pixel},
    {"ShortFile", [](const QString &p, const QByteArray &) { writeBytes(p, "VEL"); }, TNetKind::Pixel},
    {"EmptyFile", [](const QString &p, const QByteArray &) { writeBytes(p, {}); }, TNetKind::Pixel},
    {"Bitmap",
     [](const QString &p, const QByteArray &) {
         ASSERT_TRUE(QFile::copy(QStringLiteral(VELMIK_TEST_DATA "/pictures/") +
                                     QDir(VELMIK_TEST_DATA "/pictures").entryList({"*.bmp"}).value(0),
                                 p));
     },
     TNetKind::Pixel},
    {"Missing", [](const QString &, const QByteArray &) {}, TNetKind::Pixel},
    {"Folder", [](const QString &p, const QByteArray &) { ASSERT_TRUE(QDir().mkdir(p)); }, TNetKind::Pixel},
    {"Fifo",
     [](const QString &p, const QByteArray &) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0666), 0); },
     TNetKind::Pixel},
};

INSTANTIATE_TEST_SUITE_P(Files, NetFileKindTest, testing::ValuesIn(KindCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(NetFileKindOfTest, UnreadableFileIsLeftToTheClassicLoad)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("whole.net");
    TWholeNet net;
    net.Create();
    SaveWholeNet(net, name);
    // Set only after the save, which needs the real open. The file is a valid whole-glyph one, so
    // Pixel here results from the denied open and not from its bytes.
    OpenReplaced denied([](const char *, int, mode_t) { return errno = EACCES, -1; });
    EXPECT_EQ(NetFileKind(name), TNetKind::Pixel);
}

} // namespace
