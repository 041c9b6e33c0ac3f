#include "lessons/Robustness.h"

#include "letters/Alphabet.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

// Reads "А" in a glyph with at least minInk pixels of ink and "Б" in any
// other: a network whose answers are known for every distortion.
class TInkCountingNetwork : public TLetterNetwork {
public:
    explicit TInkCountingNetwork(int minInk) : minInk_(minInk) {}
    TNetKind Kind() const override { return TNetKind::Whole; }
    bool Exists() const override { return true; }
    QString Create() override { return {}; }
    QString Caption() const override { return {}; }
    void Discard() override {}
    void Teach(const TBitmap &, const QString &, TTaught *) override { ++taught; }
    QString Recognize(const TBitmap &glyph) override
    {
        ++asked;
        int ink = 0;
        for (int y = 0; y < glyph.Height(); ++y)
            for (int x = 0; x < glyph.Width(); ++x)
                ink += glyph.Pixel(x, y) != clWhite;
        return ink >= minInk_ ? QStringLiteral("А") : QStringLiteral("Б");
    }
    TNetworkState State() override { return {}; }
    void TeachOnce(const TBitmap &, const QString &) override {}
    std::vector<double> AllWeights() const override { return {}; }
    void SetAllWeights(const std::vector<double> &) override {}
    int ShuffledVisits() const override { return 0; }
    void Save(const QString &) const override {}
    bool Load(const QString &) override { return false; }
    int taught = 0;
    int asked = 0;

private:
    int minInk_;
};

TBitmap block(int size, int side)
{
    TBitmap bitmap(size, size);
    bitmap.FillRect(0, 0, size, size, clWhite);
    const int from = (size - side) / 2;
    bitmap.FillRect(from, from, from + side, from + side, clBlack);
    return bitmap;
}

std::vector<TLabelledGlyph> glyphs()
{
    // Two glyphs of "А" (a 3×3 block), one of "Б" (a single pixel).
    return {{QStringLiteral("А_1.bmp"), LetterToClass(U'А'), block(9, 3)},
            {QStringLiteral("А_2.bmp"), LetterToClass(U'А'), block(9, 3)},
            {QStringLiteral("Б_1.bmp"), LetterToClass(U'Б'), block(9, 1)}};
}

TEST(Robustness, CountsWhatTheNetworkReadsAtEachStrength)
{
    TInkCountingNetwork network(5);
    const TRobustness result = TryDistortion(network, glyphs(), TDistortion::Pen, {-1, 0, 1}, 3);
    ASSERT_EQ(result.points.size(), 3u);
    EXPECT_FALSE(result.stopped);
    const int a = LetterToClass(U'А') - 1, b = LetterToClass(U'Б') - 1;
    struct Expected {
        int strength, right, rightA, rightB;
    };
    // Thinner: the blocks shrink to one pixel, read "Б", and the pixel is
    // gone, read as nothing; thicker: the pixel grows to nine, read "А".
    const Expected expected[] = {{-1, 0, 0, 0}, {0, 3, 2, 1}, {1, 2, 2, 0}};
    for (std::size_t k = 0; k < 3; ++k) {
        const TRobustnessPoint &point = result.points[k];
        SCOPED_TRACE(point.strength);
        EXPECT_EQ(point.strength, expected[k].strength);
        EXPECT_EQ(point.total, 3);
        EXPECT_EQ(point.right, expected[k].right);
        EXPECT_EQ(point.rightOf[a], expected[k].rightA);
        EXPECT_EQ(point.rightOf[b], expected[k].rightB);
        EXPECT_EQ(point.totalOf[a], 2);
        EXPECT_EQ(point.totalOf[b], 1);
    }
    EXPECT_DOUBLE_EQ(result.points[1].Accuracy(), 1.0);
    EXPECT_EQ(network.taught, 0);
}

// Thinner by two pixels, the 3×3 blocks are gone: nothing is asked of the
// network, which could only refuse an empty glyph, and nothing is read.
TEST(Robustness, AGlyphSpoiltToNothingIsReadWrongUnasked)
{
    TInkCountingNetwork network(0);
    const TRobustness result = TryDistortion(network, glyphs(), TDistortion::Pen, {-2}, 3);
    ASSERT_EQ(result.points.size(), 1u);
    EXPECT_EQ(result.points[0].right, 0);
    EXPECT_EQ(result.points[0].total, 3);
    EXPECT_EQ(network.asked, 0);
}

// A sample with no ink of its own, as an empty file gives, is the network's
// to read (the pixel network answers it) or to refuse (the whole-glyph
// network does), and a refusal says which sample it was.
TEST(Robustness, ASampleWithoutInkOfItsOwnIsAskedOfTheNetwork)
{
    std::vector<TLabelledGlyph> samples = glyphs();
    samples.push_back({QStringLiteral("Б_empty.bmp"), LetterToClass(U'Б'), TBitmap()});
    TInkCountingNetwork network(1);
    const TRobustness result = TryDistortion(network, samples, TDistortion::Pen, {-2, 0}, 3);
    ASSERT_EQ(result.points.size(), 2u);
    EXPECT_EQ(result.points[0].right, 1);
    EXPECT_EQ(result.points[1].right, 3);
    EXPECT_EQ(network.asked, 1 + 4);

    class TRefusingNetwork : public TInkCountingNetwork {
    public:
        TRefusingNetwork() : TInkCountingNetwork(1) {}
        QString Recognize(const TBitmap &glyph) override
        {
            if (glyph.Empty())
                throw Exception("Рисунок пуст: нарисуйте букву.");
            return TInkCountingNetwork::Recognize(glyph);
        }
    } refusing;
    QString reading;
    try {
        TryDistortion(refusing, samples, TDistortion::Shift, {0}, 3, {}, nullptr, &reading);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Рисунок пуст: нарисуйте букву.");
    }
    EXPECT_EQ(reading, QStringLiteral("Б_empty.bmp"));
}

TEST(Robustness, TheSameSeedGivesTheSameFigures)
{
    TInkCountingNetwork network(9);
    const auto figures = [&](quint32 seed) {
        std::vector<int> right;
        for (const TRobustnessPoint &point : TryDistortion(network, glyphs(), TDistortion::Noise, {0, 5, 10, 20}, seed).points)
            right.push_back(point.right);
        return right;
    };
    EXPECT_EQ(figures(11), figures(11));
    EXPECT_NE(GlyphDistortionSeed(11, 0), GlyphDistortionSeed(11, 1));
    EXPECT_NE(GlyphDistortionSeed(11, 0), GlyphDistortionSeed(12, 0));
}

// A stop ends the try between strengths, never before the first: a stop
// asked before the try began still leaves one strength read.
TEST(Robustness, AStopEndsTheTryBetweenStrengths)
{
    for (const int stopAt : {2, 0}) {
        SCOPED_TRACE(stopAt);
        TInkCountingNetwork network(5);
        std::atomic<bool> stop = stopAt == 0;
        std::vector<int> progress;
        const TRobustness result = TryDistortion(
            network, glyphs(), TDistortion::Shift, {0, 1, 2},
            7, [&](int done, int total) {
                progress.push_back(done);
                EXPECT_EQ(total, 9);
                if (done == stopAt)
                    stop = true;
            },
            &stop);
        EXPECT_TRUE(result.stopped);
        ASSERT_EQ(result.points.size(), 1u);
        EXPECT_EQ(result.points[0].total, 3);
        EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    }
}

// Strengths are whole numbers from -1000 to 1000 between spaces, commas or
// semicolons, in the order typed; anything else, or none, is refused with the
// window's message.
TEST(Robustness, StrengthsAreWholeNumbersInTheOrderTyped)
{
    const struct {
        const char *name;
        const char *text;
        std::vector<int> strengths; // empty: refused
    } rows[] = {
        {"spaces", "0 5 10", {0, 5, 10}},
        {"commas and semicolons", " 10,-3;; 7 ", {10, -3, 7}},
        {"the ends of the range", "-1000 1000", {-1000, 1000}},
        {"beyond the range", "0 1001", {}},
        {"a word among numbers", "0 5 много", {}},
        {"a fraction", "2.5", {}},
        {"nothing", " , ", {}},
    };
    for (const auto &row : rows) {
        const QString text = QString::fromUtf8(row.text);
        if (!row.strengths.empty()) {
            EXPECT_EQ(ParseStrengths(text), row.strengths) << row.name;
            continue;
        }
        try {
            ParseStrengths(text);
            ADD_FAILURE() << row.name << ": accepted";
        } catch (const Exception &error) {
            EXPECT_STREQ(error.what(), "Силы искажения — целые числа через пробел, например «0 5 10».") << row.name;
        }
    }
}

} // namespace
