#pragma once

#include "network/DeepNet.h"
#include "network/LetterNetwork.h"

#include <QHash>

#include <cstdint>
#include <vector>

// What the deep network is given of a glyph: its ink fitted into the
// standard box (BoxGlyph), or the whole-glyph network's full preparation
// (PrepareGlyph: box, thinned, widened, blurred).
enum class TDeepInputs { Box, Prepared };

// The deep network behind the common interface. As the whole-glyph kind, a
// sample is taught as each of a fixed set of small variations, the same for
// the same glyph every time, and as it is, one of them at each Teach in
// turn, over passes that visit every sample once for each of them in a
// shuffled order. The glyph itself is never changed.
class TDeepNetwork final : public TLetterNetwork {
public:
    // Variations of each sample taught when none are asked for.
    static constexpr int DefaultVariations = 8;
    static constexpr TDeepInputs DefaultInputs = TDeepInputs::Box;

    TNetKind Kind() const override { return TNetKind::Deep; }
    bool Exists() const override { return net_.Exists(); }
    // Draws the new network's start from the program's generator (one draw).
    QString Create() override;
    QString Caption() const override;
    void Discard() override { net_.Clear(); }
    // Teaches the glyph's next version; an empty glyph, or one of more
    // pixels than the network has inputs (1024), is refused before anything
    // is taught, and so is it by TeachOnce and Recognize.
    void Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught = nullptr) override;
    QString Recognize(const TBitmap &glyph) override;
    TNetworkState State() override;
    void TeachOnce(const TBitmap &glyph, const QString &answerText) override;
    // Every parameter, layer by layer as TDeepNet lays them out, each a
    // float32 value widened.
    std::vector<double> AllWeights() const override;
    // Takes only ParameterCount finite values that float32 holds exactly.
    void SetAllWeights(const std::vector<double> &weights) override;
    int ShuffledVisits() const override { return variations_ + 1; }
    void Save(const QString &fileName) const override;
    bool Load(const QString &fileName) override;
    // Prepares the versions of the plan's glyphs on every processor and
    // keeps them within the budget; preparing gives the same inputs every
    // time, so this changes the time teaching takes, never what it teaches.
    void ReadyPass(const TPassPlan &plan, const TReadyProgress &progress) override;

    int Variations() const { return variations_; }
    // ReadyPass for glyphs in hand.
    void ReadyGlyphs(const std::vector<const TBitmap *> &glyphs, const TReadyProgress &progress);
    void SetVariations(int count);
    TDeepInputs Inputs() const { return inputs_; }
    void SetInputs(TDeepInputs inputs);
    // The memory the prepared versions are kept in.
    static constexpr std::size_t DefaultPreparedBudget = std::size_t(64) << 20;

    // The glyph as the network is given it.
    TDeepNet::TInputs InputsOf(const TBitmap &glyph) const;

    const TDeepNet &Net() const { return net_; }
    TDeepNet &Net() { return net_; }

private:
    // A glyph's versions: its variations, then the glyph itself, each its
    // 1024 inputs as codes of the levels preparation gives.
    struct Versions {
        TBitmap glyph;
        std::vector<std::uint8_t> codes;
        int Count() const { return int(codes.size() / (TDeepNet::Side * TDeepNet::Side)); }
        void Decode(int version, TDeepNet::TInputs &inputs) const;
        std::size_t Bytes() const;
    };
    Versions prepare(const TBitmap &glyph, quint32 seed) const;
    const Versions &versionsOf(const TBitmap &glyph, quint32 seed, Versions &scratch);
    void dropKept();

    TDeepNet net_;
    int variations_ = DefaultVariations;
    TDeepInputs inputs_ = DefaultInputs;
    // By the glyph's seed; a glyph of the same seed and other pixels is
    // prepared afresh.
    QHash<quint32, Versions> kept_;
    std::size_t keptBytes_ = 0;
    QHash<quint32, int> nextVersion_;
    TDeepNet::TInputs presented_{};
};
