/*
 * Teaches, recognises, saves and loads with the whole-glyph network, and spares teaching the cost
 * of preparing glyphs. Each glyph is taught in turn as its variations and then as itself, one
 * version a visit, and nextVersion_ remembers the turn by the glyph's seed. ReadyPass, called
 * before a pass, prepares versions on several threads and keeps them within a byte budget. Teach
 * then takes the due version from what is kept, from what was prepared ahead, or prepares it on
 * the spot; the source changes the time taken, not which version is due.
 */
#include "network/WholeNetwork.h"

#include "glyph/Glyph.h"
#include "glyph/Prepare.h"
#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "network/WholeNetFile.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"
#include "platform/Refusals.h"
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
        throw ENoNetwork(QCoreApplication::translate("WholeNetwork", "Сеть не создана.").toStdString());
}

// Only the number of pixels counts, not the shape: 64×16 fits as 32×32 does. The product is taken
// in 64 bits so that a huge picture cannot overflow into a small number.
bool fits(const TBitmap &glyph)
{
    return qint64(glyph.Width()) * glyph.Height() <= TWholeNet::Inputs;
}

// A glyph of more pixels than the network has inputs is refused before it is
// looked at, as the pixel network refuses one of more pixels than neurons.
void requireFits(const TBitmap &glyph)
{
    if (!fits(glyph))
        throw EPictureLargerThanInputs(
            glyph.Width(), glyph.Height(), TWholeNet::Inputs,
            QCoreApplication::translate("WholeNetwork", "Рисунок %1×%2 точек больше сети из %3 входов.")
                .arg(glyph.Width())
                .arg(glyph.Height())
                .arg(TWholeNet::Inputs)
                .toStdString());
}

// The levels preparation gives, by code.
constexpr double Levels[] = {0.0, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0};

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
    // The classic label's own words, which state the size of every kind.
    return QCoreApplication::translate("WholeNetwork", "Размер сети = %1 байт.").arg(TWholeNet::Bytes());
}

void TWholeNetwork::Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught)
{
    // Counted before anything can throw, so a refused glyph still uses up its visit and the later
    // ones keep their numbers within the pass.
    const int visit = visit_++;
    requireNet(net_);
    requireFits(glyph);
    looked_.Read(glyph);
    const int count = variations_ + 1;
    // versions holds the version of the glyph taught as its version at.
    const Versions *versions = nullptr;
    // version is the place in the glyph's turn, at the place inside *versions. They agree when the
    // full set is held; where a single version is held, at stays 0.
    int at = 0, version = 0;
    quint32 seed = 0;
    Versions scratch;
    // The key alone is not proof, so Serves also compares the pixels and the number of versions.
    if (const auto found = kept_.constFind(looked_.key);
        found != kept_.constEnd() && found->Serves(looked_, variations_)) {
        versions = &found->versions;
        seed = versions->seed;
        at = version = upcomingVersion(seed);
    } else if (const Versions *ahead = aheadFor(visit, looked_, seed, version);
               ahead && version == upcomingVersion(seed)) {
        // Taken only if it is the version now due; when the turn has moved otherwise, the branches
        // below prepare the right one.
        versions = ahead;
    } else if (!full_ && roomForMore()) {
        // While there is room the whole set is prepared at once, so later visits of this glyph
        // only have to decode.
        Kept prepared{looked_, prepare(glyph)};
        prepared_.atTeach += count;
        seed = prepared.versions.seed;
        versions = keep(std::move(prepared));
        if (!versions) {
            // keep moves from its argument only on success, so after a refusal prepared still
            // holds its versions.
            scratch = std::move(prepared.versions);
            versions = &scratch;
        }
        at = version = upcomingVersion(seed);
    } else {
        // With no room to keep a set, only the version due is prepared, and the next visit
        // prepares its own.
        seed = GlyphSeed(glyph);
        version = upcomingVersion(seed);
        scratch = prepareVersion(glyph, seed, variations_, version);
        ++prepared_.atTeach;
        versions = &scratch;
    }
    // Thrown after the preparation but before the turn advances: what was kept stays, and the
    // glyph's next visit gets the same version.
    if (answerText.isEmpty())
        throw ENoRightAnswer(QCoreApplication::translate("WholeNetwork", "Не задан правильный ответ.").toStdString());
    const int letterClass = ClassOfText(answerText);
    if (nextVersion_.size() >= RememberedGlyphs)
        nextVersion_.clear();
    // With 3 variations the turn runs 0, 1, 2, 3 and back to 0, where 3 is the glyph unvaried. It
    // advances before the network is taught, so a failure there does not repeat the version.
    nextVersion_[seed] = (version + 1) % count;
    if (taught)
        *taught = TTaught{};
    versions->Decode(at, inputs_, inputsNotZero_);
    net_.Present(inputs_);
    // Only the unvaried glyph is scored, and before the teaching step, so the score shows what the
    // network knew beforehand. A math error empties the score, and teaching still goes ahead.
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

int TWholeNetwork::upcomingVersion(quint32 seed) const
{
    // As Teach turns them: a glyph forgotten, or all of them when too many
    // are remembered, starts again from its first version.
    return nextVersion_.size() >= RememberedGlyphs ? 0 : nextVersion_.value(seed, 0) % (variations_ + 1);
}

// Teaches the unvaried glyph and leaves the visit count, the turns and the kept versions alone, so
// it does not disturb a pass under way.
void TWholeNetwork::TeachOnce(const TBitmap &glyph, const QString &answerText)
{
    requireNet(net_);
    requireFits(glyph);
    const TGlyphInputs inputs = PrepareGlyph(glyph);
    if (answerText.isEmpty())
        throw ENoRightAnswer(QCoreApplication::translate("WholeNetwork", "Не задан правильный ответ.").toStdString());
    net_.Present(inputs);
    net_.Teach(ClassOfText(answerText));
}

// Neuron after neuron: weight 1 of neuron 2 is at index 1024. SetAllWeights reads the same order.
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
    // Tested before the first weight is set, so a vector of the wrong length changes nothing.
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
    // Existing neurons keep the rate they were made with; Create hands this one to new ones.
    rate_ = rate;
}

void TWholeNetwork::SetVariations(int count)
{
    // Kept sets have the old number of versions, and remembered turns count in the old cycle, so
    // both go. Setting the same count again loses nothing.
    if (count != variations_) {
        dropKept();
        dropAhead();
        nextVersion_.clear();
    }
    variations_ = count;
}

void TWholeNetwork::SetPreparedBudget(std::size_t bytes)
{
    preparedBudget_ = bytes;
    full_ = false;
    // Everything goes rather than just the excess. Otherwise the kept glyphs stay, and clearing
    // full_ lets keep try again under the new budget.
    if (keptBytes_ > preparedBudget_)
        dropKept();
}

int TWholeNetwork::Versions::Count() const
{
    // starts holds one entry more than there are versions. Before the first Add this gives -1.
    return int(starts.size()) - 1;
}

void TWholeNetwork::Versions::Add(const TGlyphInputs &inputs)
{
    // The leading 0 lets version v always span starts[v] to starts[v + 1].
    if (starts.empty())
        starts.push_back(0);
    // A negative zero equals 0.0 and would be decoded as a positive one, so it is let in here to
    // be refused below.
    for (int i = 0; i < TWholeNet::Inputs; ++i)
        if (inputs[i] != 0.0 || std::signbit(inputs[i])) {
            const double *level = std::find(std::begin(Levels) + 1, std::end(Levels), inputs[i]);
            // Preparation quantises every input to one of its levels.
            if (level == std::end(Levels) || std::signbit(inputs[i]))
                throw std::logic_error("a prepared input is none of the levels");
            // Input and level share one number: input 5 at level 1/4, which has index 3, becomes 5
            // + 3 * 1024 = 3077, and Decode gets back 5 and 3. The largest, 1023 + 5 * 1024 =
            // 6143, fits 16 bits.
            lit.push_back(std::uint16_t(i + TWholeNet::Inputs * (level - std::begin(Levels))));
        }
    starts.push_back(std::uint32_t(lit.size()));
}

// Resets only the inputs the previous call set, as listed in notZero, then writes the new ones.
// The two arguments therefore belong together: inputs changed elsewhere between calls would keep
// stale values.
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

// Asks whether even the smallest entry, one without pixels or versions, would fit. It spares
// useless preparation; keep makes the exact test.
bool TWholeNetwork::roomForMore() const
{
    return keptBytes_ + sizeof(Kept) + 64 <= preparedBudget_;
}

void TWholeNetwork::dropKept()
{
    kept_.clear();
    keptBytes_ = 0;
    full_ = false;
}

// Runs on several threads at once under ReadyPass, so it must not write to members. The unvaried
// glyph goes last, and both Teach and prepareVersion count on that order.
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

TWholeNetwork::Versions TWholeNetwork::prepareVersion(const TBitmap &glyph, quint32 seed, int variations, int version)
{
    Versions versions;
    versions.seed = seed;
    // The variations are made with the same count and seed as in prepare, and one is picked, so
    // that the version matches its place in the full set.
    if (version < variations)
        versions.Add(PrepareGlyph(glyph, MakeVariations(variations, seed)[std::size_t(version)]));
    else
        versions.Add(PrepareGlyph(glyph));
    return versions;
}

bool TWholeNetwork::Kept::Serves(const Pixels &glyph, int variations) const
{
    return pixels == glyph && versions.Count() == variations + 1;
}

// Stores an entry if the budget allows, else sets full_, which makes Teach stop preparing whole
// sets. The pointer returned leads into kept_ and is good only until that table changes.
const TWholeNetwork::Versions *TWholeNetwork::keep(Kept &&kept)
{
    const std::size_t bytes = kept.Bytes();
    std::size_t replaced = 0;
    if (auto old = kept_.constFind(kept.pixels.key); old != kept_.constEnd())
        replaced = old->Bytes();
    else if (kept_.size() >= RememberedGlyphs)
        return full_ = true, nullptr;
    // An entry under the same key gives its bytes back first: with 900 held, 200 of them replaced
    // by 250, the sum to test is 950.
    if (keptBytes_ - replaced + bytes > preparedBudget_)
        return full_ = true, nullptr;
    keptBytes_ = keptBytes_ - replaced + bytes;
    const quint64 key = kept.pixels.key;
    return &kept_.insert(key, std::move(kept))->versions;
}

void TWholeNetwork::ReadyPass(const TPassPlan &plan, const TReadyProgress &progress)
{
    dropAhead();
    visit_ = 0;
    const int variations = variations_;
    std::vector<Pixels> pixels;
    std::vector<Unready> jobs = keepAgain(plan, pixels);
    const int total = int(jobs.size());
    // With 8 threads a step is 256 glyphs, handed out as 32 batches of 8.
    const int step = std::max(1, QThread::idealThreadCount()) * ReadyReport;
    bool room = roomForMore();
    // A change of the variations between two steps leaves the rest to Teach,
    // and so does a full budget.
    for (int from = 0; from < total && room && variations_ == variations; from += step) {
        const int to = std::min(total, from + step);
        std::vector<int> batches;
        for (int b = from; b < to; b += ReadyBatch)
            batches.push_back(b);
        // Each batch writes only the versions of its own jobs and draws into its own scratch,
        // while pixels is only read, so no lock is needed.
        tsan::BlockingMap(batches, [&jobs, &pixels, to, this](int first) {
            TBitmap scratch;
            for (int j = first; j < std::min(to, first + ReadyBatch); ++j)
                jobs[j].versions = prepare(pixels[std::size_t(jobs[j].file)].Glyph(scratch));
        });
        prepared_.readied += std::int64_t(to - from) * (variations + 1);
        // Back on the calling thread, the only one here that changes kept_. The pixels are copied,
        // not moved, because planAhead takes them afterwards.
        for (int j = from; j < to && room; ++j)
            room = keep({pixels[std::size_t(jobs[j].file)], std::move(jobs[j].versions)}) != nullptr;
        if (progress)
            progress(to, total);
    }
    if (variations_ == variations && !plan.visits.empty())
        planAhead(plan, std::move(pixels));
}

std::vector<TWholeNetwork::Unready> TWholeNetwork::keepAgain(const TPassPlan &plan, std::vector<Pixels> &pixels)
{
    // What is kept is what the pass teaches: the versions of glyphs it no
    // longer teaches go.
    QHash<quint64, Kept> keptBefore = std::exchange(kept_, {});
    keptBytes_ = 0;
    full_ = false;
    // One entry per file number; files skipped below leave theirs empty, so the indices still
    // match the plan.
    pixels.assign(std::size_t(std::max(plan.files, 0)), {});
    std::vector<Unready> unready;
    QSet<quint64> seen;
    TBitmap scratch;
    for (int file = 0; file < plan.files; ++file) {
        const TBitmap *glyph = plan.glyph(file, scratch);
        if (!glyph || !fits(*glyph) || !HasInk(*glyph))
            continue;
        Pixels &read = pixels[std::size_t(file)];
        read.Read(*glyph);
        // A glyph that appears in several files is prepared once, as they would all share one
        // entry.
        if (seen.contains(read.key))
            continue;
        seen.insert(read.key);
        // A set still valid is moved back instead of being prepared again. If the budget refuses
        // it, the glyph is not queued either and is left to Teach.
        if (auto found = keptBefore.find(read.key); found != keptBefore.end() && found->Serves(read, variations_))
            keep(std::move(*found));
        else
            unready.push_back({file, {}});
    }
    return unready;
}

// Records a glyph as one bit per pixel, set for black, and derives its key. A 32×32 glyph takes 16
// words. When some pixel is neither black nor white the bits do not suffice, and the bitmap is
// held as well.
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
        // Inverting sets the high bits too, so the mask keeps just the four pixels compared.
        other |= ~(isBlack | isWhite) & 0xFu;
        // i is a multiple of 4, so the shift is at most 60 and the four bits never straddle two
        // words.
        black[i / 64] |= std::uint64_t(isBlack) << (i % 64);
    }
    // The last one to three pixels, when the count is no multiple of 4.
    for (; i < count; ++i) {
        black[i / 64] |= std::uint64_t(pixels[i] == clBlack) << (i % 64);
        other |= (pixels[i] != clBlack) & (pixels[i] != clWhite);
    }
    blackAndWhite = other == 0;
    // An object read again must lose its earlier bitmap, or comparison and Bytes would still count
    // it.
    if (blackAndWhite)
        this->glyph = TBitmap();
    else
        this->glyph = glyph;
    // Independent multiply-xor lanes, so that a Teach does not wait on one
    // long chain as GlyphSeed's.
    constexpr quint64 Odd = 0x9E3779B97F4A7C15u;
    // The size goes in first, so a 64×16 and a 32×32 glyph with the same bits start from different
    // values.
    quint64 lanes[2] = {quint64(width) << 32 | quint64(height), blackAndWhite ? 0 : 0x243F6A8885A308D3u};
    for (std::size_t w = 0; w < black.size(); ++w)
        lanes[w % 2] = (lanes[w % 2] ^ black[w]) * Odd;
    if (!blackAndWhite)
        for (std::size_t i = 0; i < count; ++i)
            lanes[i % 2] = (lanes[i % 2] ^ pixels[i]) * Odd;
    key = (lanes[0] ^ (lanes[1] >> 29) ^ lanes[1]) * Odd;
    key ^= key >> 32;
}

const TBitmap &TWholeNetwork::Pixels::Glyph(TBitmap &scratch) const
{
    if (!blackAndWhite)
        return glyph;
    scratch.SetSize(width, height);
    TColor *pixels = scratch.Empty() ? nullptr : scratch.ScanLine(0);
    // bits & (bits - 1) drops the lowest set bit, so the loop visits black pixels only: bits 1 and
    // 3 of word 1 are pixels 65 and 67. The others are not written and must be white after
    // SetSize.
    for (std::size_t w = 0; w < black.size(); ++w)
        for (std::uint64_t bits = black[w]; bits != 0; bits &= bits - 1)
            pixels[w * 64 + std::size_t(__builtin_ctzll(bits))] = clBlack;
    return scratch;
}

bool TWholeNetwork::Pixels::operator==(const Pixels &other) const
{
    // Compares the contents rather than the key, which is what lets Serves tell apart two glyphs
    // whose keys coincide.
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
    // A network whose outputs cannot be computed still reports its weights and inputs;
    // letterOutputs just stays empty.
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
    requireFits(glyph);
    // Replaces the inputs presented before, so State then describes this glyph.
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
    // Only a missing file gives false; an unsound or unreadable one throws, and the network keeps
    // its weights.
    if (!FileExists(fileName))
        return false;
    LoadWholeNet(net_, fileName);
    return true;
}

// The seed both draws a glyph's variations and names its turn in nextVersion_, so changing this
// hash changes what is taught.
quint32 GlyphSeed(const TBitmap &glyph)
{
    // FNV-1a over the size and the pixels: the same on every machine.
    quint32 hash = 2166136261u;
    auto mix = [&hash](quint32 value) {
        // Bytes are taken by shifting, lowest first, so the processor's byte order does not
        // matter.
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
