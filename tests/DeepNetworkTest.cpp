/*
 * Checks the deep letter network from teaching to its file format. The fixture gives a test a
 * seeded network already taught one glyph; the tests then compare its weights bit for bit around
 * teaching refusals, weight transfers and loads. File tests start from the bytes of a sound file,
 * spoil them at fixed offsets and expect a named fault with its message. The last test follows the
 * choice of network kind from raw bytes through the loader, which asks its caller for a network of
 * the kind it found.
 */
#include "network/DeepNetFile.h"
#include "network/DeepNetwork.h"
#include "FileTestSupport.h"
#include "GlyphSupport.h"
#include "network/MakeNetwork.h"
#include "network/NetFileError.h"
#include "network/PixelNetFile.h"
#include "network/WholeNetFile.h"
#include "platform/Random.h"
#include "platform/Refusals.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// A 44-byte header, 68993 weights of 4 bytes and a 32-byte SHA-256: 44 + 275972 + 32 = 276048. A
// change to the layers or to the header moves this figure and the offsets used below.
constexpr qsizetype FileSize = 276048;
constexpr qsizetype ChecksumAt = FileSize - 32;

TBitmap barGlyph(int x0, int x1)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    glyph.FillRect(x0, 3, x1, 29, clBlack);
    return glyph;
}

// Compares representations, not values: == would call -0.0 and 0.0 equal and a NaN unequal to
// itself. The sizes are compared first, so memcmp never reads past the shorter vector.
bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Recomputes the checksum over everything before it, so that a deliberate change further up is
// judged for itself and not as a checksum mismatch. The data must still have its full length,
// because the hash goes to a fixed offset.
void resign(QByteArray &data)
{
    data.replace(ChecksumAt, 32, QCryptographicHash::hash(data.left(ChecksumAt), QCryptographicHash::Sha256));
}

// Seeding comes before Create, so each test starts from the same random draws whatever ran before
// it. The single lesson means the tests work on a network that has been through teaching, not just
// creation.
class DeepNetworkTest : public testing::Test {
protected:
    void SetUp() override
    {
        RandSeed(5);
        network.Create();
        network.TeachOnce(DrawnTe(), QStringLiteral("Т"));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Leaves deep.net in the temporary folder as well as returning its bytes; the round-trip test
    // loads that same file afterwards.
    QByteArray savedBytes()
    {
        network.Save(path("deep.net"));
        return readAll(path("deep.net"));
    }

    QTemporaryDir dir;
    TDeepNetwork network;
};

// Taught a few passes, the deep network tells the glyphs it was taught, as
// do its answers before teaching, which it gives for the glyph itself only.
TEST_F(DeepNetworkTest, LearnsGlyphsAndSaysHowItReadThemBefore)
{
    network.SetVariations(2);
    const TBitmap glyphs[] = {DrawnTe(), barGlyph(4, 8), barGlyph(20, 30)};
    const QString letters[] = {QStringLiteral("Т"), QStringLiteral("Г"), QStringLiteral("Ш")};
    int told = 0;
    for (int pass = 0; pass < 15; ++pass)
        for (int visit = 0; visit < network.ShuffledVisits(); ++visit)
            for (int g = 0; g < 3; ++g) {
                // A fresh record for each call, so that nothing left from the visit before can be
                // counted as known.
                TTaught taught;
                network.Teach(glyphs[g], letters[g], &taught);
                told += taught.known;
                if (taught.known) {
                    EXPECT_GE(taught.squaredError, 0.0);
                }
            }
    // An answer from before teaching comes once per glyph and pass, however many visits
    // ShuffledVisits asks for: 15 passes of 3 glyphs make 45. A count for the varied visits too
    // would exceed this as soon as a pass has more than one visit.
    EXPECT_EQ(told, 15 * 3);
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(network.Recognize(glyphs[g]), letters[g]) << g;
    const TNetworkState state = network.State();
    EXPECT_EQ(state.kind, TNetKind::Deep);
    ASSERT_EQ(state.letterOutputs.size(), 33u);
    ASSERT_EQ(state.inputs.size(), 1024u);
    double total = 0.0;
    for (double p : state.letterOutputs)
        total += p;
    // The 33 outputs are shares of one whole; the tolerance leaves room for rounding in the sum.
    EXPECT_NEAR(total, 1.0, 1e-5);
}

// Every refusal comes before anything changes, in the kind's own words.
TEST_F(DeepNetworkTest, RefusesWhatItCannotTakeAndChangesNothing)
{
    // Taken once, before the table, so every row is held against the same weights and a change
    // made by an early row shows in the later ones too.
    const std::vector<double> before = network.AllWeights();
    TBitmap blank(32, 32);
    blank.FillRect(0, 0, 32, 32, clWhite);
    const struct {
        const char *name;
        std::function<void()> use;
        const char *message;
    } cases[] = {
        {"blank teach", [&] { network.Teach(blank, "А"); }, "Рисунок пуст: нарисуйте букву."},
        {"blank recognise", [&] { network.Recognize(blank); }, "Рисунок пуст: нарисуйте букву."},
        {"no answer", [&] { network.Teach(DrawnTe(), ""); }, "Не задан правильный ответ."},
        {"no answer once", [&] { network.TeachOnce(DrawnTe(), ""); }, "Не задан правильный ответ."},
        {"too large", [&] { network.Teach(TBitmap(33, 32), "А"); },
         "Рисунок 33×32 точек больше сети из 1024 входов."},
        {"too few weights", [&] { network.SetAllWeights(std::vector<double>(10, 0.0)); }, "Веса не подходят к сети."},
        {"a weight float cannot hold",
         [&] {
             // A double is accepted only if it is exactly a float. 0.1 is not: rounding it to
             // float and back gives another double, so storing it would quietly break the
             // bit-for-bit return of weights. The copy differs from the present weights in this
             // one place, so nothing else can cause the refusal.
             std::vector<double> weights = before;
             weights[100] = 0.1;
             network.SetAllWeights(weights);
         },
         "Веса не подходят к сети."},
        {"an infinite weight",
         [&] {
             std::vector<double> weights = before;
             // The last weight is the spoilt one, so a check that stops short of the end of the
             // vector would let it through.
             weights.back() = std::numeric_limits<double>::infinity();
             network.SetAllWeights(weights);
         },
         "Веса не подходят к сети."},
    };
    for (const auto &c : cases) {
        try {
            c.use();
            // Reached only when the call returns normally; a refusal jumps past it to the handler.
            ADD_FAILURE() << c.name << ": taken";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), c.message) << c.name;
        }
        EXPECT_TRUE(sameBits(network.AllWeights(), before)) << c.name;
    }
    // Never created, so there are neither weights to read with nor weights to write.
    TDeepNetwork none;
    EXPECT_THROW(none.Recognize(DrawnTe()), ENoNetwork);
    EXPECT_THROW(none.Save(path("none.net")), ENoNetwork);
}

TEST_F(DeepNetworkTest, WeightsGoBackBitForBitAndSoDoesAFile)
{
    std::vector<double> weights = network.AllWeights();
    ASSERT_EQ(weights.size(), std::size_t(TDeepNet::ParameterCount));
    // Values at the edges of float: a negative zero, which only its sign bit tells from zero, the
    // smallest denormal, which flushing to zero would lose, and the largest finite value. All
    // three are exact floats, so SetAllWeights has to take them.
    weights[0] = -0.0;
    weights[1] = double(std::numeric_limits<float>::denorm_min());
    weights.back() = double(std::numeric_limits<float>::max());
    network.SetAllWeights(weights);
    EXPECT_TRUE(sameBits(network.AllWeights(), weights));

    network.SetInputs(TDeepInputs::Prepared);
    const QByteArray data = savedBytes();
    // Stops the test on a wrong size, since the slices below rely on fixed offsets.
    ASSERT_EQ(data.size(), FileSize);
    // Eight magic bytes, then nine little-endian 32-bit fields: version 1, kind 3, 32, 8, 16, 64,
    // 33 letters, the input kind, 1 for Prepared, and the weight count, 0x00010D81 = 68993. The
    // length 44 is given because the literal holds zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_EQ(data.left(44), QByteArray("VELMIK\xF1\x7F"
                                        "\x01\x00\x00\x00"
                                        "\x03\x00\x00\x00"
                                        "\x20\x00\x00\x00"
                                        "\x08\x00\x00\x00"
                                        "\x10\x00\x00\x00"
                                        "\x40\x00\x00\x00"
                                        "\x21\x00\x00\x00"
                                        "\x01\x00\x00\x00"
                                        "\x81\x0D\x01\x00",
                                        44));
    // The first weight starts right after the header: -0.0 is 0x80000000, stored low byte first.
    // The last one, the largest float 0x7F7FFFFF, ends where the checksum begins.
    EXPECT_EQ(data.mid(44, 4), QByteArray("\x00\x00\x00\x80", 4));
    EXPECT_EQ(data.mid(ChecksumAt - 4, 4), QByteArray("\xFF\xFF\x7F\x7F", 4));
    EXPECT_EQ(data.mid(ChecksumAt), QCryptographicHash::hash(data.left(ChecksumAt), QCryptographicHash::Sha256));

    // Never created or set to Prepared, so whatever it holds after Load came from the file.
    TDeepNetwork loaded;
    ASSERT_TRUE(loaded.Load(path("deep.net")));
    EXPECT_TRUE(sameBits(loaded.AllWeights(), weights));
    EXPECT_EQ(loaded.Inputs(), TDeepInputs::Prepared);
    EXPECT_EQ(loaded.Recognize(DrawnTe()), network.Recognize(DrawnTe()));
    // A file that is not there gives false; a damaged one throws, as the refusal tests below show.
    EXPECT_FALSE(loaded.Load(path("missing.net")));
}

// One way to damage a sound file: spoil edits its bytes in place, and fault and message are what
// the load must then report.
struct BadFile {
    const char *name;
    std::function<void(QByteArray &)> spoil;
    TNetFileFault fault;
    const char *message;
};

// All rows but the last leave the old checksum in place. Those that damage the start, header or
// length must still report that fault, so these checks have to come before the checksum's; only
// the flipped weight bit is left for the checksum to find. Of the two cuts, 30 bytes ends inside
// the 44-byte header and 1000 among the weights.
const BadFile BadFiles[] = {
    {"MagicByteAltered", [](QByteArray &d) { d[3] = 'X'; }, TNetFileFault::DamagedStart,
     "Файл сети повреждён: его первые байты искажены."},
    {"CutInTheHeader", [](QByteArray &d) { d.truncate(30); }, TNetFileFault::CutShort,
     "Файл сети повреждён: он обрывается раньше конца."},
    {"CutInTheWeights", [](QByteArray &d) { d.truncate(1000); }, TNetFileFault::CutShort,
     "Файл сети повреждён: он обрывается раньше конца."},
    {"Version2", [](QByteArray &d) { d[8] = 2; }, TNetFileFault::Version, "Версия файла сети 2 не поддерживается."},
    {"Kind9", [](QByteArray &d) { d[12] = 9; }, TNetFileFault::Kind, "Вид сети 9 в файле сети не поддерживается."},
    {"OtherChannels", [](QByteArray &d) { d[20] = 4; }, TNetFileFault::LayersShape,
     "Файл сети описывает не те слои, что у глубокой сети этой программы."},
    {"InputsOfNoKind", [](QByteArray &d) { d[36] = 2; }, TNetFileFault::LayersShape,
     "Файл сети описывает не те слои, что у глубокой сети этой программы."},
    {"TrailingByte", [](QByteArray &d) { d.append('\0'); }, TNetFileFault::TrailingBytes,
     "Файл сети повреждён: после контрольной суммы есть лишние байты."},
    {"WeightBitFlipped", [](QByteArray &d) { d[5000] = char(d[5000] ^ 1); }, TNetFileFault::Checksum,
     "Файл сети повреждён: контрольная сумма не сходится."},
    {"NaNWeightSigned",
     [](QByteArray &d) {
         // Byte 68 starts the weight of index 6, which the message counts from one as weight 7.
         // Without the new checksum the file would be refused for its checksum before the NaN was
         // looked at.
         qToLittleEndian(std::numeric_limits<float>::quiet_NaN(), d.data() + 44 + 4 * 6);
         resign(d);
     },
     TNetFileFault::ParameterInFile, "В файле сети вес 7 глубокой сети не является конечным числом."},
};

class DeepNetFileRefusal : public testing::TestWithParam<BadFile> {};

// A damaged file is refused with its reason, and the network keeps every
// weight and what it reads.
TEST_P(DeepNetFileRefusal, RefusedWithItsReasonChangingNothing)
{
    RandSeed(9);
    TDeepNetwork network;
    network.Create();
    // The file is made from the network that will load it, so its shape fits and the damage is the
    // only reason to refuse it.
    QByteArray data = DeepNetFileBytes(network.Net(), 0);
    GetParam().spoil(data);
    QTemporaryDir dir;
    writeBytes(dir.filePath("bad.net"), data);
    const std::vector<double> before = network.AllWeights();
    try {
        network.Load(dir.filePath("bad.net"));
        ADD_FAILURE() << "loaded";
    } catch (const ENetFileError &e) {
        EXPECT_EQ(e.Fault(), GetParam().fault);
        EXPECT_EQ(e.message(), GetParam().message);
    }
    EXPECT_TRUE(sameBits(network.AllWeights(), before));
    EXPECT_EQ(network.Inputs(), TDeepInputs::Box);
}

// Names each case after its row. GoogleTest takes only letters, digits and underscores here and
// needs the names to differ, which is why this table's names have no spaces.
INSTANTIATE_TEST_SUITE_P(Files, DeepNetFileRefusal, testing::ValuesIn(BadFiles),
                         [](const auto &info) { return std::string(info.param.name); });

// A deep file, sound or damaged near its magic or its size, is told to be
// one, so that it is refused as one and never read as pixel weights.
TEST(DeepNetFileKindTest, DamagedDeepFilesAreToldDeep)
{
    RandSeed(2);
    TDeepNet net;
    net.Create(1);
    const QByteArray sound = DeepNetFileBytes(net, 0);
    // Either sign is enough: a damaged magic or kind field is outweighed by the deep file's exact
    // size, and a cut file is known by its magic and kind. With the kind field lost and the size
    // gone, the magic alone gives Whole. At 8192 bytes with no magic left the answer is Pixel,
    // though the same length with its magic is Deep.
    const struct {
        const char *name;
        std::function<QByteArray()> bytes;
        TNetKind kind;
    } cases[] = {
        {"sound", [&] { return sound; }, TNetKind::Deep},
        {"cut short", [&] { return sound.left(8192); }, TNetKind::Deep},
        {"two magic bytes", [&] { QByteArray d = sound; d[0] = d[5] = '?'; return d; }, TNetKind::Deep},
        {"its size, all zeros", [&] { return QByteArray(sound.size(), '\0'); }, TNetKind::Deep},
        {"kind field lost, its size", [&] { QByteArray d = sound; d[12] = 7; return d; }, TNetKind::Deep},
        {"kind field lost, cut", [&] { QByteArray d = sound.left(500); d[12] = 7; return d; }, TNetKind::Whole},
        {"classic size", [&] { return sound.left(8192).replace(0, 8, QByteArray(8, 'x')); }, TNetKind::Pixel},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NetFileKindOf(c.bytes()), c.kind) << c.name;

    // Through the loader of whichever kind the file holds: refused, and the
    // network held stays.
    QTemporaryDir dir;
    QByteArray cut = sound.left(8192);
    writeBytes(dir.filePath("cut.net"), cut);
    EXPECT_EQ(NetFileKind(dir.filePath("cut.net")), TNetKind::Deep);
    // The callback owns nothing: it hands the loader a reference, and made keeps the network alive
    // after the call. That the pointer is set after the throw shows the kind was settled, and the
    // network asked for, before the contents were refused.
    std::unique_ptr<TLetterNetwork> made;
    EXPECT_THROW(LoadNetworkFile(dir.filePath("cut.net"),
                                 [&made](TNetKind kind) -> TLetterNetwork & {
                                     made = MakeNetwork(kind);
                                     return *made;
                                 }),
                 ENetFileError);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Kind(), TNetKind::Deep);
    EXPECT_FALSE(made->Exists());
    writeBytes(dir.filePath("sound.net"), sound);
    // The callback replaces the refused network with a new one, so its existence below is the work
    // of this load alone.
    EXPECT_EQ(LoadNetworkFile(dir.filePath("sound.net"),
                              [&made](TNetKind kind) -> TLetterNetwork & {
                                  made = MakeNetwork(kind);
                                  return *made;
                              }),
              TNetKind::Deep);
    EXPECT_TRUE(made->Exists());
}

} // namespace
