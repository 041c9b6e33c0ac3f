#include "LessonSessionFixture.h"

#include "letters/Alphabet.h"
#include "platform/Exception.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t Row = GlyphPixels;

bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::vector<double> letterRow(const std::vector<double> &all, int letter)
{
    return std::vector<double>(all.begin() + std::ptrdiff_t((letter - 1) * Row), all.begin() + std::ptrdiff_t(letter * Row));
}

TPaintStroke stroke(int letter, TPaintBrush brush, double strength, int radius, std::vector<QPoint> points)
{
    TPaintStroke s;
    s.letter = letter;
    s.brush = brush;
    s.strength = strength;
    s.radius = radius;
    s.points = std::move(points);
    return s;
}

// The places (y·32 + x) a stroke set, and the value each holds.
std::map<int, double> changedPlaces(const std::vector<double> &before, const std::vector<double> &after)
{
    std::map<int, double> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (std::memcmp(&before[i], &after[i], sizeof(double)) != 0)
            changed[int(i)] = after[i];
    return changed;
}

// A brush sets, never adds: the square of its width around each point, cut
// at the map's edges, to ±strength.
TEST(PaintOnto, SetsTheSquareOfEachPointCutAtTheEdges)
{
    struct Case {
        const char *name;
        TPaintStroke stroke;
        std::map<int, double> set;
    };
    const std::vector<Case> cases = {
        {"one point, width 1", stroke(1, TPaintBrush::For, 2.5, 0, {{3, 4}}), {{4 * 32 + 3, 2.5}}},
        {"corner, width 3, blue", stroke(1, TPaintBrush::Against, 1.0, 1, {{0, 0}}),
         {{0, -1.0}, {1, -1.0}, {32, -1.0}, {33, -1.0}}},
        {"far corner, width 3", stroke(1, TPaintBrush::For, 0.5, 1, {{31, 31}}),
         {{30 * 32 + 30, 0.5}, {30 * 32 + 31, 0.5}, {31 * 32 + 30, 0.5}, {31 * 32 + 31, 0.5}}},
        {"a point twice stays at strength", stroke(1, TPaintBrush::For, 1.0, 0, {{5, 5}, {5, 5}}), {{5 * 32 + 5, 1.0}}},
        {"strength 0 paints zeros", stroke(1, TPaintBrush::For, 0.0, 0, {{2, 0}}), {{2, 0.0}}},
    };
    for (const Case &c : cases) {
        std::vector<double> weights(Row, 0.25);
        const std::vector<double> before = weights;
        PaintOnto(weights, c.stroke);
        EXPECT_EQ(changedPlaces(before, weights), c.set) << c.name;
    }
}

TEST(PaintOnto, RefusesWhatNoBrushPaintsAndChangesNothing)
{
    struct Case {
        const char *name;
        TPaintStroke stroke;
        std::size_t size;
        const char *message;
    };
    const char *range = "Сила кисти должна быть от 0 до 100.";
    const std::vector<Case> cases = {
        {"letter 0", stroke(0, TPaintBrush::For, 1, 0, {{0, 0}}), Row, "Такой буквы нет: рисовать можно веса одной из 33 букв."},
        {"letter 34", stroke(34, TPaintBrush::For, 1, 0, {{0, 0}}), Row, "Такой буквы нет: рисовать можно веса одной из 33 букв."},
        {"negative strength", stroke(1, TPaintBrush::For, -1, 0, {{0, 0}}), Row, range},
        {"too strong", stroke(1, TPaintBrush::For, 100.5, 0, {{0, 0}}), Row, range},
        {"strength no number", stroke(1, TPaintBrush::For, std::nan(""), 0, {{0, 0}}), Row, range},
        {"too wide", stroke(1, TPaintBrush::For, 1, 4, {{0, 0}}), Row, "Кисть может быть шириной от 1 до 7 точек."},
        {"weights of another count", stroke(1, TPaintBrush::For, 1, 0, {{0, 0}}), Row - 1, "Веса не подходят к сети."},
    };
    for (const Case &c : cases) {
        std::vector<double> weights(c.size, 0.25);
        try {
            PaintOnto(weights, c.stroke);
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const Exception &error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
        EXPECT_EQ(weights, std::vector<double>(c.size, 0.25)) << c.name;
    }
}

// A lesson holding a whole-glyph network whose weights are set by hand:
// every weight distinct, with a -0.0 and a weight that is no number among
// them, so that only a bit-for-bit copy brings them back.
class NeuronPaintingTest : public LessonSessionTest {
protected:
    void SetUp() override
    {
        LessonSessionTest::SetUp();
        session->SelectKind(TNetKind::Whole);
        session->CreateNetwork();
        taught.resize(std::size_t(LetterCount) * Row);
        for (std::size_t i = 0; i < taught.size(); ++i)
            taught[i] = (double(i % 97) - 48.0) / 64.0 + double(i) * 1e-9;
        taught[5 * Row + 7] = -0.0;
        taught[6 * Row + 9] = std::numeric_limits<double>::quiet_NaN();
        session->Network().SetAllWeights(taught);
    }

    std::vector<double> weights() const { return session->Network().AllWeights(); }

    // Runs change, expecting it refused with message and nothing changed.
    template <typename Change> void expectRefused(Change change, const QString &message)
    {
        const std::vector<double> before = session->Network().Exists() ? weights() : std::vector<double>();
        const bool unsaved = session->NetworkUnsaved();
        const int changes = session->Painting().Changes();
        try {
            change();
            ADD_FAILURE() << "not refused: " << message.toStdString();
        } catch (const Exception &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), message);
        }
        if (session->Network().Exists())
            EXPECT_TRUE(sameBits(weights(), before));
        EXPECT_EQ(session->NetworkUnsaved(), unsaved);
        EXPECT_EQ(session->Painting().Changes(), changes);
    }

    std::vector<double> taught;
};

// Each change is undone as one, last first, bit for bit; the last undo
// leaves the taught weights and a network as unchanged as before painting.
TEST_F(NeuronPaintingTest, EachChangeIsUndoneAsOneLastFirst)
{
    TGlyphInputs average{};
    average[10] = 0.5;
    ASSERT_FALSE(session->NetworkUnsaved());
    QSignalSpy changed(session.get(), &TLessonSession::networkChanged);

    session->PaintStroke(stroke(24, TPaintBrush::For, 3.0, 1, {{1, 1}, {2, 1}, {3, 1}}));
    const std::vector<double> afterStroke = weights();
    EXPECT_EQ(changedPlaces(taught, afterStroke).size(), 3u * 5u) << "a 5×3 band of cells";
    EXPECT_TRUE(sameBits(letterRow(afterStroke, 23), letterRow(taught, 23))) << "another letter moved";
    EXPECT_EQ(afterStroke[23 * Row + 2 * 32 + 3], 3.0);
    EXPECT_TRUE(session->NetworkUnsaved());

    session->ClearLetter(7); // holds the weight that is no number
    const std::vector<double> afterClear = weights();
    EXPECT_EQ(letterRow(afterClear, 7), std::vector<double>(Row, 0.0));
    session->StartLetterFromAverage(3, average, 4.0);
    EXPECT_EQ(weights()[2 * Row + 10], 2.0);
    EXPECT_EQ(weights()[2 * Row + 11], 0.0);
    EXPECT_EQ(session->Painting().Changes(), 3);
    EXPECT_EQ(changed.count(), 3);

    session->UndoPaint();
    EXPECT_TRUE(sameBits(weights(), afterClear));
    session->UndoPaint();
    EXPECT_TRUE(sameBits(weights(), afterStroke));
    EXPECT_TRUE(session->NetworkUnsaved());
    session->UndoPaint();
    EXPECT_TRUE(sameBits(weights(), taught));
    EXPECT_FALSE(session->NetworkUnsaved()) << "nothing painted is left";
    EXPECT_FALSE(session->Painting().Painting());
    expectRefused([this] { session->UndoPaint(); }, "Отменять нечего: веса не рисовали.");
}

// One command brings every taught weight back, however much was painted;
// the network is then as changed as it was before painting began, unless a
// file took the painted weights in between.
TEST_F(NeuronPaintingTest, TheTaughtWeightsComeBackWithOneCommand)
{
    struct Case {
        const char *name;
        bool taughtBefore; // changed before painting began
        bool savedBetween; // saved while painted
        bool unsavedAfter;
    };
    const Case cases[] = {
        {"created, painted, restored", false, false, false},
        {"changed before painting", true, false, true},
        {"saved while painted", false, true, true},
    };
    for (const Case &c : cases) {
        SetUp();
        if (c.taughtBefore) {
            session->PaintStroke(stroke(1, TPaintBrush::For, 1, 0, {{0, 0}}));
            session->NetworkStepped(false); // a step ends the painting, keeping its weights
            EXPECT_FALSE(session->Painting().Painting()) << c.name;
            taught = weights();
        }
        ASSERT_EQ(session->NetworkUnsaved(), c.taughtBefore) << c.name;
        for (int k = 1; k <= 5; ++k)
            session->PaintStroke(stroke(k, TPaintBrush::Against, 2, 2, {{k, k}, {20, 20}}));
        session->ClearLetter(7);
        if (c.savedBetween)
            session->SaveNetwork(root.filePath("app/net/painted.net"));
        EXPECT_TRUE(sameBits(session->Painting().TaughtWeights(), taught)) << c.name;
        session->RestoreTaughtWeights();
        EXPECT_TRUE(sameBits(weights(), taught)) << c.name;
        EXPECT_EQ(session->NetworkUnsaved(), c.unsavedAfter) << c.name;
        EXPECT_EQ(session->Painting().Changes(), 0) << c.name;
        expectRefused([this] { session->RestoreTaughtWeights(); }, "Веса не рисовали: обученные веса и так на месте.");
    }
}

// Painting serves the whole-glyph network that exists, while no run
// teaches; another network ends it and the painted weights stay.
TEST_F(NeuronPaintingTest, RefusedForOtherKindsAndEndedByAnotherNetwork)
{
    const TPaintStroke brush = stroke(1, TPaintBrush::For, 1, 0, {{0, 0}});
    session->PaintStroke(brush);
    session->ClearLetter(7); // a file holds no weight that is no number
    const std::vector<double> painted = weights();
    session->SaveNetwork(root.filePath("app/net/painted.net"));
    session->LoadNetwork(root.filePath("app/net/painted.net"));
    EXPECT_FALSE(session->Painting().Painting());
    EXPECT_TRUE(sameBits(weights(), painted));
    expectRefused([this] { session->RestoreTaughtWeights(); }, "Веса не рисовали: обученные веса и так на месте.");

    for (const TNetKind kind : {TNetKind::Pixel, TNetKind::Deep}) {
        session->SelectKind(kind);
        session->CreateNetwork();
        expectRefused([&] { session->PaintStroke(brush); },
                      "Рисовать веса можно только у сети «Нейроны букв видят весь рисунок».");
        expectRefused([&] { session->ClearLetter(1); },
                      "Рисовать веса можно только у сети «Нейроны букв видят весь рисунок».");
    }
    session->SelectKind(TNetKind::Whole);
    expectRefused([&] { session->PaintStroke(brush); }, "Сеть не создана.");
}

} // namespace
