/*
 * Checks the 1024-neuron letter network from creation through presenting a bitmap to teaching and
 * recognising, along with the mapping between letters and classes. Most tests use a fixture that
 * seeds the generator and creates a network, then overwrite its weights so that outputs reveal the
 * inputs: with weights of 1.0 an ink pixel gives a sum of 1024, while a white one gives 0 and an
 * output of exactly 0.5. Pixels reach neurons in row order, and neuron k stands for letter class k
 * up to 33. Tables of named rows drive the parameterised tests.
 */
#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "platform/Exception.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <set>
#include <string>

namespace {

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name instead
// of dumping its bytes. The constraint keeps it away from types that have no name member.
template <typename Row>
    requires requires(Row r) { r.name; }
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

TBitmap filled(int width, int height, TColor color)
{
    TBitmap bitmap(width, height);
    bitmap.FillRect(0, 0, width, height, color);
    return bitmap;
}

// A network made by CreateNet from a fixed seed.
class NetworkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before CreateNet, which draws the weights from this generator; every test then
        // starts from the same weights whatever ran before it.
        RandSeed(1251);
        CreateNet(net);
    }

    // Every weight of every neuron set to value.
    void setAllWeights(double value)
    {
        // Neurons and weights are both numbered from 1 to Size inclusive, not from 0.
        for (int n = 1; n <= TNet::Size; ++n)
            for (int i = 1; i <= TNet::Size; ++i)
                net.SetWeight(n, i, value);
    }

    // Neurons whose output is not 0.5, i.e. that see ink when all weights are 1.0.
    std::set<int> inkedNeurons() const
    {
        // The set is ordered, so callers read the lowest inked neuron from begin() and the highest
        // from rbegin().
        std::set<int> result;
        for (int n = 1; n <= TNet::Size; ++n)
            if (net.Output(n) != 0.5)
                result.insert(n);
        return result;
    }

    // A copy that later teaching doesn't change, usable as a "before" picture. Weight i sits at
    // element i - 1.
    std::vector<double> weights(int n) const
    {
        std::vector<double> result;
        for (int i = 1; i <= TNet::Size; ++i)
            result.push_back(net.Weight(n, i));
        return result;
    }

    // New weights are whole digits, so this sum is exact and can be compared with EXPECT_EQ.
    double weightSum(int n) const
    {
        double sum = 0;
        for (double w : weights(n))
            sum += w;
        return sum;
    }

    TNet net;
};

// ---------------------------------------------------------------- CreateNet

TEST_F(NetworkTest, CaptionStatesTheRealSizeEveryTime)
{
    EXPECT_EQ(sizeof(TNeuron), 16392u);
    // 1024 neurons of 16392 bytes each make 16785408; a change to TNeuron's layout changes both
    // figures.
    const QString expected = QStringLiteral("Размер сети = 16785408 байт.");
    RandSeed(1251);
    EXPECT_EQ(CreateNet(net), expected);
    EXPECT_EQ(CreateNet(net), expected);
}

TEST_F(NetworkTest, SecondCreateNetReplacesEveryNeuron)
{
    // Black ink moves the outputs away from 0.5 first; otherwise the later check for 0.5 could not
    // tell new neurons from old ones.
    SetNetInputs(net, filled(32, 32, clBlack));
    const std::vector<double> first1 = weights(1), first1024 = weights(1024);
    // Kept only to compare addresses; it must not be read through once CreateNet has replaced the
    // neurons.
    const double *old1 = net.Weights(1);

    CreateNet(net);
    EXPECT_NE(net.Weights(1), old1);
    EXPECT_NE(weights(1), first1);
    EXPECT_NE(weights(1024), first1024);
    // An output of 0.5 is the sigmoid of 0, which with these positive weights means every input is
    // 0.0.
    for (int n = 1; n <= TNet::Size; ++n)
        ASSERT_EQ(net.Output(n), 0.5) << "neuron " << n << " kept its inputs";
    for (double w : weights(777))
        ASSERT_TRUE(w == int(w) && w >= 0 && w <= 9) << w;
}

TEST(NetworkWithoutNeurons, OperationsAreRefused)
{
    // Declared here instead of using the fixture, whose SetUp would already have created the
    // neurons.
    TNet net;
    EXPECT_FALSE(net.Exists());
    const TBitmap glyph = filled(32, 32, clBlack);
    // The unary plus turns each lambda into a plain function pointer, giving all three one type so
    // that the list's element type can be deduced.
    for (auto op : {+[](TNet &n, const TBitmap &b) { SetNetInputs(n, b); },
                    +[](TNet &n, const TBitmap &b) { RecognizeImage(n, b); },
                    +[](TNet &n, const TBitmap &b) { TeachImage(n, b, "А"); }}) {
        try {
            op(net, glyph);
            ADD_FAILURE() << "no exception";
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), "Сеть не создана.");
        }
    }
    CreateNet(net);
    EXPECT_TRUE(net.Exists());
}

// ---------------------------------------------------------------- SetNetInputs

struct PixelRow {
    const char *name;
    int width, height, x, y;
    TColor color;
    int neuron; // the one neuron that sees ink, 0 for none
};

class PixelOrderTest : public NetworkTest, public testing::WithParamInterface<PixelRow> {};

// The expected neuron is y * width + x + 1, with the bitmap's own width and not 32: in a 64×16
// bitmap, pixel (10, 5) feeds neuron 5 * 64 + 10 + 1 = 331.
TEST_P(PixelOrderTest, PixelFeedsItsOwnNeuron)
{
    const PixelRow &row = GetParam();
    setAllWeights(1.0);
    TBitmap bitmap(row.width, row.height);
    bitmap.SetPixel(row.x, row.y, row.color);
    SetNetInputs(net, bitmap);
    // Comparing whole sets also catches a pixel that reaches a second neuron.
    EXPECT_EQ(inkedNeurons(), row.neuron ? std::set<int>{row.neuron} : std::set<int>{});
    if (row.neuron) {
        EXPECT_EQ(net.Output(row.neuron), 1.0); // Sigmoid(1024)
    }
}

// The colour rows all use pixel (5, 2), hence neuron 2 * 32 + 5 + 1 = 70. One step below white in
// a single byte is already ink.
INSTANTIATE_TEST_SUITE_P(Network, PixelOrderTest, testing::Values(
    PixelRow{"TopLeft", 32, 32, 0, 0, clBlack, 1},
    PixelRow{"EndOfFirstRow", 32, 32, 31, 0, clBlack, 32},
    PixelRow{"StartOfSecondRow", 32, 32, 0, 1, clBlack, 33},
    PixelRow{"InitialGlyphFirstInk", 32, 32, 13, 0, clBlack, 14},
    PixelRow{"BottomRight", 32, 32, 31, 31, clBlack, 1024},
    PixelRow{"Small16x16SecondRow", 16, 16, 0, 1, clBlack, 17},
    PixelRow{"Small16x16Last", 16, 16, 15, 15, clBlack, 256},
    PixelRow{"Wide64x16FirstRowEnd", 64, 16, 63, 0, clBlack, 64},
    PixelRow{"Wide64x16SecondRow", 64, 16, 0, 1, clBlack, 65},
    PixelRow{"Wide64x16Middle", 64, 16, 10, 5, clBlack, 64 * 5 + 10 + 1},
    PixelRow{"Wide64x16Last", 64, 16, 63, 15, clBlack, 1024},
    PixelRow{"Column1x1024", 1, 1024, 0, 1023, clBlack, 1024},
    PixelRow{"AlmostWhiteIsInk", 32, 32, 5, 2, 0xFEFFFF, 70},
    PixelRow{"AlmostWhiteLowByteIsInk", 32, 32, 5, 2, 0xFFFFFE, 70},
    PixelRow{"RedIsInk", 32, 32, 5, 2, 0x0000FF, 70},
    PixelRow{"WhiteIsNoInk", 32, 32, 5, 2, clWhite, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NetworkTest, SmallBitmapLeavesLaterNeuronsAsTheyWere)
{
    setAllWeights(1.0);
    SetNetInputs(net, filled(16, 16, clBlack));
    EXPECT_EQ(inkedNeurons().size(), 256u);
    EXPECT_EQ(*inkedNeurons().rbegin(), 256); // a new network's later inputs are 0.0

    // All 1024 inputs are black, then a white 16×16 bitmap clears just the first 256. Inputs 257
    // to 1024 keep the earlier ink, so what a small bitmap yields depends on what was presented
    // before it.
    SetNetInputs(net, filled(32, 32, clBlack));
    SetNetInputs(net, filled(16, 16, clWhite));
    const std::set<int> inked = inkedNeurons();
    EXPECT_EQ(inked.size(), 1024u - 256u);
    EXPECT_EQ(*inked.begin(), 257);

    SetNetInputs(net, TBitmap()); // no pixels: nothing changes
    EXPECT_EQ(inkedNeurons(), inked);
}

struct OversizeRow {
    const char *name;
    int width, height;
    const char *message;
};

class OversizeTest : public NetworkTest, public testing::WithParamInterface<OversizeRow> {};

// The limit is on the number of pixels, not on a side: 64×16 and 1×1024 are accepted above, while
// 33×32 = 1056 and 1025×1 are refused.
TEST_P(OversizeTest, RefusedBeforeAnyInputChanges)
{
    const OversizeRow &row = GetParam();
    setAllWeights(1.0);
    // With all neurons inked, a single input overwritten by the white oversized bitmap would lower
    // the count below 1024.
    SetNetInputs(net, filled(32, 32, clBlack));
    for (auto op : {+[](TNet &n, const TBitmap &b) { SetNetInputs(n, b); },
                    +[](TNet &n, const TBitmap &b) { RecognizeImage(n, b); },
                    +[](TNet &n, const TBitmap &b) { TeachImage(n, b, "А"); }}) {
        try {
            op(net, TBitmap(row.width, row.height)); // white: would clear every input
            ADD_FAILURE() << "no exception";
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_EQ(inkedNeurons().size(), 1024u);
        EXPECT_EQ(net.Weight(1, 1), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Network, OversizeTest, testing::Values(
    OversizeRow{"Square64", 64, 64, "Рисунок 64×64 точек больше сети из 1024 нейронов."},
    OversizeRow{"OneColumnTooWide", 33, 32, "Рисунок 33×32 точек больше сети из 1024 нейронов."},
    OversizeRow{"OnePixelTooLong", 1025, 1, "Рисунок 1025×1 точек больше сети из 1024 нейронов."},
    OversizeRow{"OneRowTooTall", 32, 33, "Рисунок 32×33 точек больше сети из 1024 нейронов."}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- letters

struct TargetRow {
    const char *name;
    char32_t letter;
    // Counted from 0, so it is the letter's class minus one.
    int one; // the element set to 1.0, -1 for none
};

class MakeTargetsTest : public testing::TestWithParam<TargetRow> {};

TEST_P(MakeTargetsTest, OneAtClassMinusOneZeroElsewhere)
{
    TTargets targets;
    // A value MakeTargets has no reason to write, so an element it skipped shows up as -7.0.
    std::fill(std::begin(targets), std::end(targets), -7.0);
    MakeTargets(GetParam().letter, targets);
    for (int i = 0; i < TNet::Size; ++i)
        ASSERT_EQ(targets[i], i == GetParam().one ? 1.0 : 0.0) << "element " << i;
}

// Ё is class 7, between Е and Ж, although its code point lies outside the run from А to Я. Latin A
// looks the same as the Cyrillic letter but sets no element.
INSTANTIATE_TEST_SUITE_P(Network, MakeTargetsTest, testing::Values(
    TargetRow{"CapitalA", U'А', 0},
    TargetRow{"SmallA", U'а', 0},
    TargetRow{"CapitalYe", U'Е', 5},
    TargetRow{"CapitalYo", U'Ё', 6},
    TargetRow{"SmallYo", U'ё', 6},
    TargetRow{"CapitalZhe", U'Ж', 7},
    TargetRow{"SmallZhe", U'ж', 7},
    TargetRow{"CapitalYa", U'Я', 32},
    TargetRow{"SmallYa", U'я', 32},
    TargetRow{"LatinCapitalA", 'A', -1},
    TargetRow{"LatinSmallA", 'a', -1},
    TargetRow{"QuestionMark", '?', -1},
    TargetRow{"NulByte", 0, -1},
    TargetRow{"UkrainianCapitalI", U'І', -1},
    TargetRow{"SmallDje", U'ђ', -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LetterClasses, EveryCapitalRoundTripsAndNothingElseHasAClass)
{
    const std::u32string alphabet = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    for (int k = 1; k <= 33; ++k) {
        EXPECT_EQ(ClassToLetter(k), alphabet[k - 1]) << "class " << k;
        EXPECT_EQ(LetterToClass(alphabet[k - 1]), k) << "class " << k;
    }
    int withClass = 0;
    // The count of 33 also shows that LetterToClass gives small letters no class; MakeTargets
    // accepts them all the same.
    for (char32_t c = 0; c < 0x10000; ++c)
        withClass += LetterToClass(c) != 0;
    EXPECT_EQ(withClass, 33);
    // Neurons 34 to 1024 have no letter, yet one of them can win the search, so such an index must
    // give '?' and not read past the alphabet.
    for (int index : {0, -1, 34, 1024, std::numeric_limits<int>::min()})
        EXPECT_EQ(ClassToLetter(index), U'?') << index;
}

// ---------------------------------------------------------------- TeachImage

struct AnswerRow {
    const char *name;
    const char *answer; // UTF-8, as the window's field holds it
    int taughtClass;     // the neuron taught toward 1.0, 0 for none
};

class TeachAnswerTest : public NetworkTest, public testing::WithParamInterface<AnswerRow> {};

// With all weights 0.0 and a black glyph every output is 0.5, so the neuron
// taught toward 1.0 gains 0.25 on every weight and all others lose 0.25.
TEST_P(TeachAnswerTest, FirstCharacterChoosesTheTaughtNeuron)
{
    setAllWeights(0.0);
    TeachImage(net, filled(32, 32, clBlack), QString::fromUtf8(GetParam().answer));
    for (int n = 1; n <= TNet::Size; ++n) {
        // The change is half of target minus output, times the input: (1.0 - 0.5) / 2 = 0.25 for
        // the taught neuron, (0.0 - 0.5) / 2 = -0.25 for the others.
        const double expected = n == GetParam().taughtClass ? 0.25 : -0.25;
        ASSERT_EQ(net.Weight(n, 1), expected) << "neuron " << n;
        ASSERT_EQ(net.Weight(n, 1024), expected) << "neuron " << n;
    }
}

// An answer whose first character has no class is not refused: its targets are all 0.0, so every
// neuron loses weight.
INSTANTIATE_TEST_SUITE_P(Network, TeachAnswerTest, testing::Values(
    AnswerRow{"WordTeachesItsFirstLetter", "Жук", 8},
    AnswerRow{"SmallLetterIsFolded", "ж", 8},
    AnswerRow{"CapitalYo", "Ё", 7},
    AnswerRow{"SmallYo", "ё", 7},
    AnswerRow{"Ya", "Я", 33},
    AnswerRow{"LatinLetterTeachesNoNeuronTowardOne", "A", 0},
    AnswerRow{"LetterOutsideTheCodePage", "Ω", 0},
    AnswerRow{"CharacterOutsideTheBasicPlane", "\U0001F600", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NetworkTest, NewNetworkTaughtAGlyph)
{
    TBitmap glyph(32, 32);
    glyph.SetPixel(2, 0, clBlack);  // neuron 3, class В
    glyph.SetPixel(5, 0, clBlack);  // neuron 6
    glyph.SetPixel(0, 10, clBlack); // neuron 321
    const std::vector<double> white = weights(4), three = weights(3), six = weights(6);
    const double sum321 = weightSum(321);
    // From a sum of about 37 up, 1 + exp(-sum) rounds to 1 in a double, so these neurons output
    // exactly 1.0 and the corrections below are exact.
    ASSERT_GE(sum321, 38.0);
    ASSERT_GE(weightSum(6), 38.0);

    TeachImage(net, glyph, "В");
    EXPECT_EQ(weights(4), white);   // correction 0 on a white pixel
    EXPECT_EQ(weights(3), three);   // output 1.0 already, target 1.0
    // Output 1.0 against target 0.0 takes 0.5 off each weight; over 1024 weights that is the 512
    // checked for neuron 321.
    for (int i = 1; i <= TNet::Size; ++i)
        ASSERT_EQ(net.Weight(6, i), six[i - 1] - 0.5) << i;
    EXPECT_EQ(weightSum(321), sum321 - 512);
}

// Fixes the order inside TeachImage: the glyph is presented before the answer is checked, so the
// outputs change even though the call fails.
TEST_F(NetworkTest, EmptyAnswerPresentsTheGlyphAndTeachesNothing)
{
    const std::vector<double> before = weights(1);
    try {
        TeachImage(net, filled(32, 32, clBlack), QString());
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Не задан правильный ответ.");
    }
    EXPECT_EQ(net.Output(1), 1.0); // presented: the weights of a new neuron sum far above 38
    EXPECT_EQ(weights(1), before);
}

struct TeachFailRow {
    const char *name;
    double badWeight; // weight 1 of neuron 5
    const char *message;
};

class TeachImageFailureTest : public NetworkTest, public testing::WithParamInterface<TeachFailRow> {};

// Neurons before the failing one are taught, those after it untouched.
TEST_P(TeachImageFailureTest, StopsAtTheFailingNeuron)
{
    setAllWeights(0.0);
    net.SetWeight(5, 1, GetParam().badWeight);
    // The opposite sign matters for the infinite row: infinity plus minus infinity is NaN, whereas
    // infinity alone would just give an output of 1.0.
    net.SetWeight(5, 2, -GetParam().badWeight);
    try {
        TeachImage(net, filled(32, 32, clBlack), "А");
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // Weight 3 is read because weights 1 and 2 of neuron 5 hold the bad values. Neuron 1 is the
    // class of А and gains, neuron 4 loses, and from 5 on nothing has moved.
    EXPECT_EQ(net.Weight(1, 3), 0.25);
    EXPECT_EQ(net.Weight(4, 3), -0.25);
    EXPECT_EQ(net.Weight(5, 3), 0.0);
    EXPECT_EQ(net.Weight(6, 3), 0.0);
    EXPECT_EQ(net.Weight(1024, 3), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Network, TeachImageFailureTest, testing::Values(
    TeachFailRow{"QuietNaNWeight", std::numeric_limits<double>::quiet_NaN(),
                 "Invalid floating point operation"},
    TeachFailRow{"InfiniteWeight", std::numeric_limits<double>::infinity(),
                 "Invalid floating point operation"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- RecognizeImage

struct GlyphRow {
    const char *name;
    std::vector<std::pair<int, int>> ink;
    const char *answer;
};

class RecognizeNewNetworkTest : public NetworkTest, public testing::WithParamInterface<GlyphRow> {};

// A new network's ink neurons sum their weights far above 38 and output 1.0,
// white ones 0.5: the first ink pixel in pixel order wins.
TEST_P(RecognizeNewNetworkTest, FirstInkPixelWins)
{
    TBitmap glyph(32, 32);
    for (const auto &[x, y] : GetParam().ink)
        glyph.SetPixel(x, y, clBlack);
    EXPECT_EQ(RecognizeImage(net, glyph), QString::fromUtf8(GetParam().answer));
}

// Pixel (31, 0) is neuron 32, Ю; (0, 1) is 33, Я; (1, 1) is 34, past the alphabet, so '?'. With no
// ink all outputs tie at 0.5 and the first neuron, А, wins.
INSTANTIATE_TEST_SUITE_P(Network, RecognizeNewNetworkTest, testing::Values(
    GlyphRow{"AllWhiteIsA", {}, "А"},
    GlyphRow{"FirstPixel", {{0, 0}, {20, 20}}, "А"},
    GlyphRow{"SeventhIsYo", {{6, 0}, {31, 31}}, "Ё"},
    GlyphRow{"InitialGlyphStyle", {{13, 0}, {14, 0}, {12, 1}, {15, 1}, {13, 30}}, "М"},
    GlyphRow{"LastOfFirstRow", {{31, 0}}, "Ю"},
    GlyphRow{"SecondRowStart", {{0, 1}, {5, 5}}, "Я"},
    GlyphRow{"PastTheLetters", {{1, 1}}, "?"},
    GlyphRow{"LastPixel", {{31, 31}}, "?"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NetworkTest, EqualGreatestOutputsGoToTheLowestIndex)
{
    setAllWeights(0.0);
    // Listed out of order so that neuron 3 can win only by its index, not by being set first.
    for (int n : {5, 3, 900})
        for (int i = 1; i <= TNet::Size; ++i)
            net.SetWeight(n, i, 1.0);
    EXPECT_EQ(RecognizeImage(net, filled(32, 32, clBlack)), "В");
    // Reads the outputs RecognizeImage has just left in the network, so it has to follow that
    // call.
    EXPECT_EQ(FindWinner(net), 3);
}

TEST_F(NetworkTest, NaNOutputFailsTheSearch)
{
    // The NaN is met first, second and deep in the search. Comparisons with NaN are false, so a
    // plain greater-than search could pass over it silently.
    for (int n : {1, 2, 600}) {
        // A new network each time, or the NaN of the previous round would raise the exception
        // instead.
        CreateNet(net);
        net.SetWeight(n, 7, std::numeric_limits<double>::quiet_NaN());
        try {
            RecognizeImage(net, filled(32, 32, clBlack));
            ADD_FAILURE() << "no exception for neuron " << n;
        } catch (const EInvalidOp &e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
    }
}

} // namespace
