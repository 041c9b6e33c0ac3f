#include "network/WholeNetwork.h"

#include "glyph/Glyph.h"
#include "glyph/Prepare.h"
#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "network/WholeNetFile.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"
#include "platform/TsanAnnotations.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <emmintrin.h>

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

// Glyphs readied on one processor at a time: a few milliseconds of work.
constexpr int ReadyBatch = 8;
// Glyphs readied between two reports of progress, on each processor.
constexpr int ReadyReport = 32;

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
    Versions scratch;
    const Versions &versions = versionsOf(glyph, scratch);
    if (answerText.isEmpty())
        throw Exception(QCoreApplication::translate("WholeNetwork", "Не задан правильный ответ.").toStdString());
    const int letterClass = ClassOfText(answerText);
    if (nextVersion_.size() >= RememberedGlyphs)
        nextVersion_.clear();
    const int count = versions.Count();
    int &next = nextVersion_[versions.seed];
    const int version = next % count;
    next = (version + 1) % count;
    if (taught)
        *taught = TTaught{};
    versions.Decode(version, inputs_, inputsNotZero_);
    net_.Present(inputs_);
    if (taught && version == count - 1) {
        std::array<double, TWholeNet::Size> outputs;
        try {
            net_.Outputs(outputs);
            NoteTaught(*taught, outputs.data(), TWholeNet::WinnerOf(outputs), letterClass);
        } catch (const EMathError &) {
            *taught = TTaught{};
        }
    }
    net_.Teach(letterClass);
}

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
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            weights[std::size_t(k - 1) * TWholeNet::Inputs + i - 1] = net_.Weight(k, i);
    return weights;
}

void TWholeNetwork::SetAllWeights(const std::vector<double> &weights)
{
    requireNet(net_);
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

int TWholeNetwork::Versions::Count() const
{
    return int(starts.size()) - 1;
}

void TWholeNetwork::Versions::Add(const TGlyphInputs &inputs)
{
    if (starts.empty())
        starts.push_back(0);
    for (int i = 0; i < TWholeNet::Inputs; ++i)
        if (inputs[i] != 0.0 || std::signbit(inputs[i])) {
            const double *level = std::find(std::begin(Levels) + 1, std::end(Levels), inputs[i]);
            // Preparation quantises every input to one of its levels.
            if (level == std::end(Levels) || std::signbit(inputs[i]))
                throw std::logic_error("a prepared input is none of the levels");
            lit.push_back(std::uint16_t(i + TWholeNet::Inputs * (level - std::begin(Levels))));
        }
    starts.push_back(std::uint32_t(lit.size()));
}

void TWholeNetwork::Versions::Decode(int version, TGlyphInputs &inputs, std::vector<std::uint16_t> &notZero) const
{
    for (std::uint16_t i : notZero)
        inputs[i] = 0.0;
    const std::uint16_t *first = lit.data() + starts[version], *last = lit.data() + starts[version + 1];
    notZero.resize(std::size_t(last - first));
    std::uint16_t *at = notZero.data();
    for (const std::uint16_t *n = first; n != last; ++n) {
        const int input = *n % TWholeNet::Inputs;
        inputs[input] = Levels[*n / TWholeNet::Inputs];
        *at++ = std::uint16_t(input);
    }
}

std::size_t TWholeNetwork::Versions::Bytes() const
{
    return starts.size() * sizeof(std::uint32_t) + lit.size() * sizeof(std::uint16_t);
}

std::size_t TWholeNetwork::Kept::Bytes() const
{
    return sizeof(Kept) + 64 + pixels.Bytes() + versions.Bytes();
}

void TWholeNetwork::dropKept()
{
    kept_.clear();
    keptBytes_ = 0;
}

TWholeNetwork::Versions TWholeNetwork::prepare(const TBitmap &glyph) const
{
    Versions versions;
    versions.seed = GlyphSeed(glyph);
    const std::vector<TVariation> variations = MakeVariations(variations_, versions.seed);
    for (const TVariation &variation : variations)
        versions.Add(PrepareGlyph(glyph, variation));
    versions.Add(PrepareGlyph(glyph));
    return versions;
}

bool TWholeNetwork::Kept::Serves(const Pixels &glyph, int variations) const
{
    return pixels == glyph && versions.Count() == variations + 1;
}

const TWholeNetwork::Versions &TWholeNetwork::versionsOf(const TBitmap &glyph, Versions &scratch)
{
    looked_.Read(glyph);
    if (const auto found = kept_.constFind(looked_.key);
        found != kept_.constEnd() && found->Serves(looked_, variations_))
        return found->versions;
    Kept prepared{looked_, prepare(glyph)};
    if (const Versions *kept = keep(std::move(prepared)))
        return *kept;
    scratch = std::move(prepared.versions);
    return scratch;
}

const TWholeNetwork::Versions *TWholeNetwork::keep(Kept &&kept)
{
    const std::size_t bytes = kept.Bytes();
    std::size_t replaced = 0;
    if (auto old = kept_.constFind(kept.pixels.key); old != kept_.constEnd())
        replaced = old->Bytes();
    else if (kept_.size() >= RememberedGlyphs)
        return nullptr;
    if (keptBytes_ - replaced + bytes > preparedBudget_)
        return nullptr;
    keptBytes_ = keptBytes_ - replaced + bytes;
    const quint64 key = kept.pixels.key;
    return &kept_.insert(key, std::move(kept))->versions;
}

void TWholeNetwork::ReadyToTeach(const std::vector<const TBitmap *> &glyphs, const TReadyProgress &progress)
{
    const int variations = variations_;
    std::vector<Unready> jobs = keepAgain(glyphs);
    const int total = int(jobs.size());
    const int step = std::max(1, QThread::idealThreadCount()) * ReadyReport;
    bool room = true;
    // A change of the variations between two steps leaves the rest to Teach,
    // and so does a full budget.
    for (int from = 0; from < total && room && variations_ == variations; from += step) {
        const int to = std::min(total, from + step);
        std::vector<int> batches;
        for (int b = from; b < to; b += ReadyBatch)
            batches.push_back(b);
        tsan::BlockingMap(batches, [&jobs, to, this](int first) {
            for (int j = first; j < std::min(to, first + ReadyBatch); ++j)
                jobs[j].versions = prepare(*jobs[j].glyph);
        });
        for (int j = from; j < to && room; ++j) {
            Kept kept;
            kept.pixels.Read(*jobs[j].glyph);
            kept.versions = std::move(jobs[j].versions);
            room = keep(std::move(kept)) != nullptr;
        }
        if (progress)
            progress(to, total);
    }
}

std::vector<TWholeNetwork::Unready> TWholeNetwork::keepAgain(const std::vector<const TBitmap *> &glyphs)
{
    // What is kept is what the pass teaches: the versions of glyphs it no
    // longer teaches go.
    QHash<quint64, Kept> keptBefore = std::exchange(kept_, {});
    keptBytes_ = 0;
    std::vector<Unready> unready;
    QSet<quint64> seen;
    for (const TBitmap *glyph : glyphs) {
        Pixels pixels;
        pixels.Read(*glyph);
        if (seen.contains(pixels.key))
            continue;
        seen.insert(pixels.key);
        if (auto found = keptBefore.find(pixels.key); found != keptBefore.end() && found->Serves(pixels, variations_))
            keep(std::move(*found));
        else if (HasInk(*glyph))
            unready.push_back({glyph, {}});
    }
    return unready;
}

void TWholeNetwork::Pixels::Read(const TBitmap &glyph)
{
    width = glyph.Width();
    height = glyph.Height();
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const TColor *pixels = count > 0 ? glyph.ScanLine(0) : nullptr;
    // The rows lie one after another; four pixels at a time as SSE2
    // compares them.
    black.assign((count + 63) / 64, 0);
    const __m128i blackFour = _mm_set1_epi32(int(clBlack)), whiteFour = _mm_set1_epi32(int(clWhite));
    unsigned other = 0;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + i));
        const unsigned isBlack = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, blackFour))));
        const unsigned isWhite = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, whiteFour))));
        other |= ~(isBlack | isWhite) & 0xFu;
        black[i / 64] |= std::uint64_t(isBlack) << (i % 64);
    }
    for (; i < count; ++i) {
        black[i / 64] |= std::uint64_t(pixels[i] == clBlack) << (i % 64);
        other |= (pixels[i] != clBlack) & (pixels[i] != clWhite);
    }
    blackAndWhite = other == 0;
    if (blackAndWhite)
        this->glyph = TBitmap();
    else
        this->glyph = glyph;
    // Independent multiply-xor lanes, so that a Teach does not wait on one
    // long chain as GlyphSeed's.
    constexpr quint64 Odd = 0x9E3779B97F4A7C15u;
    quint64 lanes[2] = {quint64(width) << 32 | quint64(height), blackAndWhite ? 0 : 0x243F6A8885A308D3u};
    for (std::size_t w = 0; w < black.size(); ++w)
        lanes[w % 2] = (lanes[w % 2] ^ black[w]) * Odd;
    if (!blackAndWhite)
        for (std::size_t i = 0; i < count; ++i)
            lanes[i % 2] = (lanes[i % 2] ^ pixels[i]) * Odd;
    key = (lanes[0] ^ (lanes[1] >> 29) ^ lanes[1]) * Odd;
    key ^= key >> 32;
}

bool TWholeNetwork::Pixels::operator==(const Pixels &other) const
{
    return width == other.width && height == other.height && blackAndWhite == other.blackAndWhite
           && black == other.black && glyph == other.glyph;
}

std::size_t TWholeNetwork::Pixels::Bytes() const
{
    return black.size() * sizeof(std::uint64_t)
           + std::size_t(glyph.Width()) * std::size_t(glyph.Height()) * sizeof(TColor);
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
    if (!FileExists(fileName))
        return false;
    LoadWholeNet(net_, fileName);
    return true;
}

quint32 GlyphSeed(const TBitmap &glyph)
{
    // FNV-1a over the size and the pixels: the same on every machine.
    quint32 hash = 2166136261u;
    auto mix = [&hash](quint32 value) {
        for (int b = 0; b < 4; ++b) {
            hash ^= (value >> (8 * b)) & 0xFF;
            hash *= 16777619u;
        }
    };
    mix(quint32(glyph.Width()));
    mix(quint32(glyph.Height()));
    for (int y = 0; y < glyph.Height(); ++y) {
        const TColor *line = glyph.ScanLine(y);
        for (int x = 0; x < glyph.Width(); ++x)
            mix(quint32(line[x]));
    }
    return hash;
}
