/*
 * Teaches and questions the whole-glyph network with bitmaps. A glyph is first turned into
 * prepared inputs, these are presented to the network, and only then is it taught or asked for its
 * winner, because the network works on what was presented last. Teaching goes through a hash of
 * the pixels, which seeds the glyph's variations, finds its kept inputs and tells whose turn it is
 * among its versions. The kept inputs, their byte count and the turns depend on the number of
 * variations, so they are reset together when that number changes.
 */
#include "network/WholeNetwork.h"

#include "glyph/Prepare.h"
#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "network/WholeNetFile.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

void requireNet(const TWholeNet &net)
{
    if (!net.Exists())
        throw Exception(QCoreApplication::translate("WholeNetwork", "Сеть не создана.").toStdString());
}

// The levels preparation gives, by code.
constexpr double Levels[] = {0.0, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0};
// Glyphs whose next version is remembered (a few MB at most); past it every
// glyph starts again from its first version.
constexpr int RememberedGlyphs = 65536;

// Returns false as soon as an input is not exactly one of Levels, and codes is then only partly
// filled. An input of 1/4 becomes code 3.
bool encode(const TGlyphInputs &inputs, std::uint8_t *codes)
{
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Exact comparison works because every level is zero or a power of two, which a double
        // holds without rounding.
        const double *level = std::find(std::begin(Levels), std::end(Levels), inputs[i]);
        // Negative zero compares equal to 0.0 but would come back as positive zero, so it is
        // turned down to keep decoding exact.
        if (level == std::end(Levels) || std::signbit(inputs[i]))
            return false;
        codes[i] = std::uint8_t(level - std::begin(Levels));
    }
    return true;
}

} // namespace

QString TWholeNetwork::Create()
{
    net_.Create(rate_);
    return Caption();
}

QString TWholeNetwork::Caption() const
{
    return QCoreApplication::translate("WholeNetwork", "Нейроны букв: %1 байт.").arg(TWholeNet::Bytes());
}

void TWholeNetwork::Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught)
{
    requireNet(net_);
    const quint32 seed = GlyphSeed(glyph);
    // Prepared before the turn is advanced, so a glyph that cannot be prepared fails without using
    // up a version.
    const std::vector<TGlyphInputs> &prepared = Prepared(glyph, seed);
    if (answerText.isEmpty())
        throw Exception(QCoreApplication::translate("WholeNetwork", "Не задан правильный ответ.").toStdString());
    const int letterClass = ClassOfText(answerText);
    if (nextVersion_.size() >= RememberedGlyphs)
        nextVersion_.clear();
    // A glyph not met before gets 0 here, its first variation.
    int &next = nextVersion_[seed];
    const int version = next % int(prepared.size());
    // With 8 variations there are nine versions: 0 to 7 are the variations, 8 is the glyph itself,
    // and after 8 the turn returns to 0. The turn moves on before the network is taught, so it
    // stays moved even if teaching throws.
    next = (version + 1) % int(prepared.size());
    const bool itself = version == int(prepared.size()) - 1;
    if (taught)
        *taught = TTaught{};
    // The answer is noted before the weights change, so it shows what the network knew before this
    // lesson.
    if (taught && itself) {
        net_.Present(prepared.back());
        std::array<double, TWholeNet::Size> outputs;
        try {
            net_.Outputs(outputs);
            // When the outputs cannot be computed, the catch blanks the report and the lesson
            // still goes ahead.
            NoteTaught(*taught, outputs.data(), net_.Winner(), letterClass);
        } catch (const EMathError &) {
            *taught = TTaught{};
        }
    }
    // The inputs to teach have to be the last ones presented.
    net_.Present(prepared[version]);
    net_.Teach(letterClass);
}

// Teaches the glyph as prepared, without variations; the kept inputs and the glyph's turn in Teach
// are neither used nor changed.
void TWholeNetwork::TeachOnce(const TBitmap &glyph, const QString &answerText)
{
    requireNet(net_);
    const TGlyphInputs inputs = PrepareGlyph(glyph);
    if (answerText.isEmpty())
        throw Exception(QCoreApplication::translate("WholeNetwork", "Не задан правильный ответ.").toStdString());
    net_.Present(inputs);
    net_.Teach(ClassOfText(answerText));
}

std::vector<double> TWholeNetwork::AllWeights() const
{
    requireNet(net_);
    std::vector<double> weights(std::size_t(TWholeNet::Size) * TWholeNet::Inputs);
    // Weights lie neuron by neuron, so weight 1 of neuron 2 is at index 1024. SetAllWeights and
    // State use the same order.
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            weights[std::size_t(k - 1) * TWholeNet::Inputs + i - 1] = net_.Weight(k, i);
    return weights;
}

void TWholeNetwork::SetAllWeights(const std::vector<double> &weights)
{
    requireNet(net_);
    // Checked before the first weight is set, so a vector of the wrong length changes nothing.
    if (weights.size() != std::size_t(TWholeNet::Size) * TWholeNet::Inputs)
        throw Exception(QCoreApplication::translate("WholeNetwork", "Веса не подходят к сети.").toStdString());
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            net_.SetWeight(k, i, weights[std::size_t(k - 1) * TWholeNet::Inputs + i - 1]);
}

bool TWholeNetwork::RateAllowed(double rate)
{
    return FastWholeNet::RateTakesFastPath(rate);
}

void TWholeNetwork::SetRate(double rate)
{
    if (!RateAllowed(rate))
        throw Exception(QCoreApplication::translate("WholeNetwork", "Скорость обучения должна быть степенью двойки от 1 до 1/65536.").toStdString());
    rate_ = rate;
}

void TWholeNetwork::SetVariations(int count)
{
    // Kept codes hold a fixed number of versions per glyph, and Prepared indexes them by the
    // current count; entries made for another count would be read wrongly. The turns count
    // versions of the old set too.
    if (count != variations_) {
        dropKept();
        nextVersion_.clear();
    }
    variations_ = count;
}

void TWholeNetwork::SetPreparedBudget(std::size_t bytes)
{
    preparedBudget_ = bytes;
    if (keptBytes_ > preparedBudget_)
        dropKept();
}

std::size_t TWholeNetwork::Kept::Bytes() const
{
    // A 20 by 30 glyph with 8 variations costs 2400 bytes of pixels and 9 * 1024 = 9216 bytes of
    // codes, plus the fixed share.
    return sizeof(Kept) + 64 + std::size_t(glyph.Width()) * std::size_t(glyph.Height()) * sizeof(TColor)
           + codes.size();
}

void TWholeNetwork::dropKept()
{
    // Both go together: keptBytes_ must stay the sum of Bytes() over kept_.
    kept_.clear();
    keptBytes_ = 0;
}

// Returns a reference to prepared_, which the next call overwrites; use it before preparing
// another glyph.
const std::vector<TGlyphInputs> &TWholeNetwork::Prepared(const TBitmap &glyph, quint32 seed)
{
    const std::size_t count = std::size_t(variations_) + 1;
    prepared_.resize(count);
    // The seed is a 32-bit hash that two glyphs can share, so the pixels are compared as well
    // before the kept inputs are used.
    if (auto found = kept_.constFind(seed); found != kept_.constEnd() && found->glyph == glyph) {
        for (std::size_t v = 0; v < count; ++v)
            for (int i = 0; i < TWholeNet::Inputs; ++i)
                prepared_[v][i] = Levels[found->codes[v * TWholeNet::Inputs + i]];
        return prepared_;
    }
    // The glyph itself comes last, so that it is what the network was last
    // given.
    const std::vector<TVariation> variations = MakeVariations(variations_, seed);
    for (std::size_t v = 0; v < variations.size(); ++v)
        prepared_[v] = PrepareGlyph(glyph, variations[v]);
    prepared_.back() = PrepareGlyph(glyph);

    Kept kept{glyph, std::vector<std::uint8_t>(count * TWholeNet::Inputs)};
    // Inputs that cannot be coded exactly are still returned, just not kept.
    for (std::size_t v = 0; v < count; ++v)
        if (!encode(prepared_[v], kept.codes.data() + v * TWholeNet::Inputs))
            return prepared_;
    // Dropping all at once suits a pass's shuffled order, in which no glyph
    // kept is likelier than another to come next.
    const std::size_t bytes = kept.Bytes();
    // A glyph larger than the whole budget is not kept, and does not push out the others.
    if (bytes > preparedBudget_)
        return prepared_;
    if (keptBytes_ + bytes > preparedBudget_)
        dropKept();
    // An entry under this seed belongs to another glyph with the same hash. The insert replaces
    // it, so its bytes come off first; after a drop nothing is found here and nothing is
    // subtracted.
    if (auto old = kept_.constFind(seed); old != kept_.constEnd())
        keptBytes_ -= old->Bytes();
    kept_.insert(seed, std::move(kept));
    keptBytes_ += bytes;
    return prepared_;
}

TNetworkState TWholeNetwork::State()
{
    TNetworkState state;
    state.kind = TNetKind::Whole;
    state.exists = net_.Exists();
    if (!state.exists)
        return state;
    state.letterWeights.resize(std::size_t(TWholeNet::Size) * TWholeNet::Inputs);
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            state.letterWeights[std::size_t(k - 1) * TWholeNet::Inputs + i - 1] = net_.Weight(k, i);
    state.inputs.assign(net_.Presented().begin(), net_.Presented().end());
    // A network whose outputs cannot be computed still reports its weights and inputs;
    // letterOutputs then stays empty.
    try {
        std::array<double, TWholeNet::Size> outputs;
        net_.Outputs(outputs);
        state.letterOutputs.assign(outputs.begin(), outputs.end());
    } catch (const EMathError &) {
    }
    return state;
}

QString TWholeNetwork::Recognize(const TBitmap &glyph)
{
    requireNet(net_);
    // The inputs stay presented afterwards, so a following State shows this glyph.
    net_.Present(PrepareGlyph(glyph));
    return LetterText(net_.Winner());
}

void TWholeNetwork::Save(const QString &fileName) const
{
    requireNet(net_);
    SaveWholeNet(net_, fileName);
}

bool TWholeNetwork::Load(const QString &fileName)
{
    // A missing file is an ordinary false; other failures arrive as exceptions from LoadWholeNet.
    // No network is needed beforehand, as loading creates the neurons.
    if (!FileExists(fileName))
        return false;
    LoadWholeNet(net_, fileName);
    return true;
}

quint32 GlyphSeed(const TBitmap &glyph)
{
    // FNV-1a over the size and the pixels: the same on every machine.
    quint32 hash = 2166136261u;
    // Takes the four bytes lowest first by shifting, so the machine's byte order has no effect;
    // the product wraps modulo 2^32 as the hash requires.
    auto mix = [&hash](quint32 value) {
        for (int b = 0; b < 4; ++b) {
            hash ^= (value >> (8 * b)) & 0xFF;
            hash *= 16777619u;
        }
    };
    // The size goes in first, so that an all-white 2 by 3 glyph and a 3 by 2 one do not feed the
    // hash the same bytes.
    mix(quint32(glyph.Width()));
    mix(quint32(glyph.Height()));
    for (int y = 0; y < glyph.Height(); ++y) {
        const TColor *line = glyph.ScanLine(y);
        for (int x = 0; x < glyph.Width(); ++x)
            mix(quint32(line[x]));
    }
    return hash;
}
