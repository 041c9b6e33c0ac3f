// What a shuffled pass reads and prepares when its samples are more than the
// picture cache and the prepared versions have room for: counted, never
// timed.
#include "NetSnapshot.h"
#include "letters/Alphabet.h"
#include "network/WholeNetwork.h"
#include "platform/BmpCodec.h"
#include "platform/PictureCache.h"
#include "platform/Random.h"
#include "teaching/SampleTeaching.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

// Five samples of other letters, four black and white and one with a grey
// pixel, each a bar of its own, old enough for the picture cache to keep.
class PassBudgetTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 5; ++i) {
            TBitmap glyph(32, 32);
            glyph.FillRect(4 + 5 * i, 3, 7 + 5 * i, 29, clBlack);
            if (i == 2)
                glyph.SetPixel(20, 20, 0x808080);
            const QString path = dir.filePath(LetterText(1 + i) + QStringLiteral("_bar.bmp"));
            const std::vector<std::uint8_t> bytes = EncodeBmp24(glyph);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())),
                      qint64(bytes.size()));
            glyphs[path] = glyph;
        }
        std::this_thread::sleep_for(std::chrono::nanoseconds(TPictureCache::RecentNanoseconds + 20'000'000));
    }
    QStringList folders() const { return {dir.path() + "/"}; }

    QTemporaryDir dir;
    std::map<QString, TBitmap> glyphs;
    static constexpr int Files = 5;
    static constexpr int Visits = 3;
};

// Each file is read once a pass, whichever of the picture cache and the pass
// holds it, and shown at each visit as it was read; only past both budgets
// is it read again at each of its turns.
TEST_F(PassBudgetTest, AShuffledPassReadsEachFileOnceWhereverItIsHeld)
{
    const struct {
        const char *name;
        std::int64_t cached, held;
        std::vector<std::int64_t> readsPerPass;
    } rows[] = {
        {"the picture cache keeps them", TSampleSource::DefaultCachedBytes, TSampleSource::DefaultHeldBytes,
         {Files, 0}},
        {"the pass holds them", 0, TSampleSource::DefaultHeldBytes, {Files, Files}},
        {"the pass holds all but the one in grey", 0, 5 * 200, {Files + Visits, Files + Visits}},
        {"past both budgets", 0, 0, {Files * (1 + Visits), Files * (1 + Visits)}},
    };
    for (const auto &row : rows) {
        TSampleSource source(folders(), TSampleNames::Letters);
        source.SetPictureBudgets(row.cached, row.held);
        std::vector<std::int64_t> reads;
        for (int pass = 1; pass <= 2; ++pass) {
            const std::int64_t before = source.Reads();
            source.StartPass(pass, Visits, TNetKind::Whole);
            int visits = 0;
            for (TTeachingSample sample; source.Next(sample); ++visits)
                ASSERT_EQ(sample.picture->Canvas(), glyphs.at(sample.Path())) << row.name << ' ' << visits;
            EXPECT_EQ(visits, Files * Visits) << row.name;
            reads.push_back(source.Reads() - before);
        }
        EXPECT_EQ(reads, row.readsPerPass) << row.name;
    }
}

// A run whose budgets hold nothing of its samples reads each file once a
// pass and prepares each visit's version once, and teaches the network file
// a run with room for everything teaches, to the bit.
TEST_F(PassBudgetTest, ARunPastEveryBudgetReadsAndPreparesEachOnceAPass)
{
    class Counting : public TTeachingObserver {
    public:
        Counting(const TSampleSource &source, const TWholeNetwork &network) : source_(source), network_(network) {}
        bool ReadsAnswers() const override { return false; }
        void PassStarted(int, int) override
        {
            reads_ = source_.Reads();
            prepared_ = network_.VersionsPrepared();
        }
        void PassEnded(int) override
        {
            reads.push_back(source_.Reads() - reads_);
            const TWholeNetwork::PreparedCount now = network_.VersionsPrepared();
            prepared.push_back({now.readied - prepared_.readied, now.ahead - prepared_.ahead,
                                now.atTeach - prepared_.atTeach});
        }
        std::vector<std::int64_t> reads;
        std::vector<TWholeNetwork::PreparedCount> prepared;

    private:
        const TSampleSource &source_;
        const TWholeNetwork &network_;
        std::int64_t reads_ = 0;
        TWholeNetwork::PreparedCount prepared_;
    };
    const auto run = [this](bool room) {
        TWholeNetwork network;
        network.SetVariations(Visits - 1);
        RandSeed(1);
        network.Create();
        TSampleSource source(folders(), TSampleNames::Letters, true);
        if (!room) {
            network.SetPreparedBudget(0);
            source.SetPictureBudgets(0, TSampleSource::DefaultHeldBytes);
        }
        Counting counting(source, network);
        std::atomic<bool> stop = false;
        TeachSamples(source, 3, [&network]() -> TLetterNetwork & { return network; }, counting, stop);
        return std::tuple(network.State().letterWeights, counting.reads, counting.prepared);
    };
    const auto [roomy, roomyReads, roomyPrepared] = run(true);
    EXPECT_EQ(roomyReads, (std::vector<std::int64_t>{Files, 0, 0}));
    using Count = TWholeNetwork::PreparedCount;
    EXPECT_TRUE(roomyPrepared == (std::vector<Count>{{Files * Visits, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    const auto [tight, tightReads, tightPrepared] = run(false);
    EXPECT_EQ(tightReads, std::vector<std::int64_t>(3, Files));
    // Each visit's one version, prepared ahead of it.
    EXPECT_TRUE(tightPrepared == std::vector<Count>(3, {0, Files * Visits, 0}));
    EXPECT_TRUE(sameBits(tight, roomy));
}

} // namespace
