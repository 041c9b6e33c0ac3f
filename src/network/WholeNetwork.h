#pragma once

#include "network/LetterNetwork.h"
#include "network/WholeNet.h"

#include <QHash>

#include <cstdint>
#include <memory>
#include <vector>

// The whole-glyph network behind the common interface. The glyph itself is
// never changed: the network is given a prepared copy of it. A sample is
// taught as each of a fixed set of small variations, the same for the same
// glyph every time, and as prepared: one of them at each Teach, in turn, so
// that a teaching pass, which visits every sample once for each of them in a
// shuffled order, spreads them over the pass. Taught one after another, a
// sample's versions would pull the weights its way, the more so the later
// in the pass it comes.
class TWholeNetwork final : public TLetterNetwork {
public:
    TWholeNetwork();
    ~TWholeNetwork() override;
    TWholeNetwork(const TWholeNetwork &) = delete;
    TWholeNetwork &operator=(const TWholeNetwork &) = delete;

    // Variations of each sample taught when none are asked for.
    static constexpr int DefaultVariations = 8;

    TNetKind Kind() const override { return TNetKind::Whole; }
    bool Exists() const override { return net_.Exists(); }
    QString Create() override;
    QString Caption() const override;
    void Discard() override { net_.Clear(); }
    // Teaches the glyph's next version; an empty glyph, or one of more
    // pixels than the network has inputs (1024), is refused before anything
    // is taught, and so is it by TeachOnce and Recognize. Only the glyph as
    // prepared says how it was answered.
    void Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught = nullptr) override;
    QString Recognize(const TBitmap &glyph) override;
    TNetworkState State() override;
    void TeachOnce(const TBitmap &glyph, const QString &answerText) override;
    std::vector<double> AllWeights() const override;
    void SetAllWeights(const std::vector<double> &weights) override;
    int ShuffledVisits() const override { return variations_ + 1; }
    void Save(const QString &fileName) const override;
    bool Load(const QString &fileName) override;

    // The learning rate of the networks Create makes from now on (the
    // network held keeps its own): a power of two that RateAllowed takes,
    // else Exception("Скорость обучения ...") and nothing changes.
    double Rate() const { return rate_; }
    void SetRate(double rate);
    // The rates a network may be made with: 2^-r, 0 <= r <= 16, exactly.
    static bool RateAllowed(double rate);

    // Variations taught beside each sample, 0 and up.
    int Variations() const { return variations_; }
    void SetVariations(int count);

    // The memory that prepared versions are kept in: past it, a glyph's
    // versions are not kept, and each visit of a pass has the one version
    // it teaches prepared, ahead of it when the pass was readied, else at
    // its Teach. Preparing gives the same inputs every time, so the budget
    // changes the time teaching takes, never what it teaches.
    static constexpr std::size_t DefaultPreparedBudget = std::size_t(64) << 20;
    void SetPreparedBudget(std::size_t bytes);
    // The bytes the prepared versions kept take now.
    std::size_t PreparedBytes() const { return keptBytes_; }
    // Prepares the versions of the plan's glyphs, on every processor, and
    // keeps them within the budget, in place of those of any other glyph;
    // for the visits of the glyphs left over, prepares the version each
    // teaches, on every processor, a few ahead of the visits being taught.
    // A glyph without ink, or too large, is left to fail at its Teach.
    void ReadyPass(const TPassPlan &plan, const TReadyProgress &progress) override;
    // The versions prepared so far, each counted once it is in hand: a
    // count of what keeping them saves, and of where the work was done.
    struct PreparedCount {
        std::int64_t readied = 0; // by ReadyPass, every version of a glyph, to keep
        std::int64_t ahead = 0;   // for a planned visit, the one it teaches
        std::int64_t atTeach = 0; // by Teach itself, for a visit not planned
        bool operator==(const PreparedCount &) const = default;
    };
    const PreparedCount &VersionsPrepared() const { return prepared_; }

    const TWholeNet &Net() const { return net_; }
    TWholeNet &Net() { return net_; }

private:
    // A glyph's versions as they are taught: its variations, prepared, then
    // the glyph itself, so that the glyph is what the network was last
    // given. Only the inputs that are not 0 are kept, each as its level's
    // place among those preparation gives.
    struct Versions {
        quint32 seed = 0; // GlyphSeed of the glyph
        // Version v's inputs are lit[starts[v]] up to lit[starts[v + 1]],
        // each its input (0..1023) plus 1024 times its level's place.
        std::vector<std::uint32_t> starts;
        std::vector<std::uint16_t> lit;

        int Count() const;
        // Adds the next version.
        void Add(const TGlyphInputs &inputs);
        // Version v into inputs, whose inputs other than 0 are those at
        // notZero, before and after.
        void Decode(int version, TGlyphInputs &inputs, std::vector<std::uint16_t> &notZero) const;
        std::size_t Bytes() const;
    };
    // A glyph's pixels as its versions are found by: a mask of the black
    // pixels when every pixel is black or white, as samples are, else the
    // pixels themselves; and a quick key of them.
    struct Pixels {
        int width = 0, height = 0;
        bool blackAndWhite = false;
        std::vector<std::uint64_t> black; // bit i % 64 of word i / 64 for pixel i, row by row
        TBitmap glyph;                    // when not black and white
        quint64 key = 0;

        void Read(const TBitmap &glyph);
        // The glyph read: its own when not black and white, else written
        // into scratch.
        const TBitmap &Glyph(TBitmap &scratch) const;
        bool operator==(const Pixels &other) const;
        std::size_t Bytes() const;
    };
    struct Kept {
        Pixels pixels;
        Versions versions;
        // What keeping it costs: its pixels and codes, and a rough share for
        // the table that holds it.
        std::size_t Bytes() const;
        // Whether these are the versions of glyph, of variations variations.
        bool Serves(const Pixels &glyph, int variations) const;
    };
    Versions prepare(const TBitmap &glyph) const;
    // Version version alone of the glyph of seed, of variations variations.
    static Versions prepareVersion(const TBitmap &glyph, quint32 seed, int variations, int version);
    // The version the next Teach of the glyph of seed teaches.
    int upcomingVersion(quint32 seed) const;
    // Keeps kept, in place of any of the same key, and gives its versions;
    // nullptr, leaving kept as it is, when the budget or the count of glyphs
    // kept has no room for it.
    const Versions *keep(Kept &&kept);
    // A glyph to ready, by its file, and its versions once prepared.
    struct Unready {
        int file;
        Versions versions;
    };
    // Keeps again the versions kept of the plan's glyphs, drops all others,
    // and gives the glyphs with ink whose versions are yet to be prepared,
    // each once; the pixels of every file's glyph with ink go into pixels
    // (a file without is left 0 by 0).
    std::vector<Unready> keepAgain(const TPassPlan &plan, std::vector<Pixels> &pixels);
    void dropKept();
    // Whether the budget has room for the versions of one more glyph, of
    // the fewest bytes they could take.
    bool roomForMore() const;

    // The visits of a pass whose versions are prepared ahead of them
    // (WholeNetworkAhead.cpp).
    struct Ahead;
    // Plans the visits of the plan, whose files' glyphs have pixels (0 by 0
    // for none), and starts preparing the versions not kept of the first.
    void planAhead(const TPassPlan &plan, std::vector<Pixels> &&pixels);
    // The version prepared ahead for visit visit of the glyph of pixels,
    // with its seed and version; nullptr when none was.
    const Versions *aheadFor(int visit, const Pixels &pixels, quint32 &seed, int &version);
    void dropAhead();

    TWholeNet net_;
    int variations_ = DefaultVariations;
    double rate_ = TWholeNet::DefaultRate;
    // By the key of their pixels; a glyph of the same key and other pixels
    // is prepared afresh.
    QHash<quint64, Kept> kept_;
    std::size_t keptBytes_ = 0;
    std::size_t preparedBudget_ = DefaultPreparedBudget;
    // Glyphs whose next version is remembered (a few MB at most); past it
    // every glyph starts again from its first version.
    static constexpr int RememberedGlyphs = 65536;
    // The version of each glyph (by its seed) that its next Teach teaches.
    QHash<quint32, int> nextVersion_;
    // Whether the budget turned a glyph's versions away since the versions
    // kept last changed: a glyph not kept then has only the version its
    // Teach teaches prepared.
    bool full_ = false;
    PreparedCount prepared_;
    std::unique_ptr<Ahead> ahead_;
    // The version of the plan's last visit, once the plan has gone.
    Versions aheadLast_;
    // The Teach calls since the pass was readied: the visit being taught.
    int visit_ = 0;
    // The pixels of the glyph a Teach looked up last.
    Pixels looked_;
    // The inputs a Teach presents, and where they are not 0.
    TGlyphInputs inputs_{};
    std::vector<std::uint16_t> inputsNotZero_;
};

// The seed of a glyph's variations: the same for the same pixels.
quint32 GlyphSeed(const TBitmap &glyph);
