#include "network/WholeNetwork.h"

#include "glyph/Glyph.h"
#include "glyph/Prepare.h"
#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "network/WholeNetFile.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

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
            lit.push_back({std::uint16_t(i), std::uint8_t(level - std::begin(Levels))});
        }
    starts.push_back(std::uint32_t(lit.size()));
}

void TWholeNetwork::Versions::Decode(int version, TGlyphInputs &inputs, std::vector<std::uint16_t> &notZero) const
{
    for (std::uint16_t i : notZero)
        inputs[i] = 0.0;
    notZero.clear();
    for (std::uint32_t n = starts[version]; n < starts[version + 1]; ++n) {
        inputs[lit[n].input] = Levels[lit[n].level];
        notZero.push_back(lit[n].input);
    }
}

std::size_t TWholeNetwork::Versions::Bytes() const
{
    return starts.size() * sizeof(std::uint32_t) + lit.size() * sizeof(Lit);
}

std::size_t TWholeNetwork::Kept::Bytes() const
{
    return sizeof(Kept) + 64 + std::size_t(glyph.Width()) * std::size_t(glyph.Height()) * sizeof(TColor)
           + versions.Bytes();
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

const TWholeNetwork::Versions &TWholeNetwork::versionsOf(const TBitmap &glyph, Versions &scratch)
{
    const quint64 key = GlyphKey(glyph);
    const auto kept = [this, &key, &glyph]() -> const Versions * {
        const auto found = kept_.constFind(key);
        return found != kept_.constEnd() && found->glyph == glyph && found->versions.Count() == variations_ + 1
                   ? &found->versions
                   : nullptr;
    };
    if (const Versions *versions = kept())
        return *versions;
    scratch = prepare(glyph);
    if (kept_.size() < RememberedGlyphs)
        keep(key, Kept{glyph, scratch});
    const Versions *versions = kept();
    return versions ? *versions : scratch;
}

void TWholeNetwork::keep(quint64 key, Kept kept)
{
    const std::size_t bytes = kept.Bytes();
    std::size_t replaced = 0;
    if (auto old = kept_.constFind(key); old != kept_.constEnd())
        replaced = old->Bytes();
    if (keptBytes_ - replaced + bytes > preparedBudget_)
        return;
    keptBytes_ = keptBytes_ - replaced + bytes;
    kept_.insert(key, std::move(kept));
}

void TWholeNetwork::ReadyToTeach(const std::vector<const TBitmap *> &glyphs, const TReadyProgress &progress)
{
    // What is kept is what the pass teaches: the versions of glyphs it no
    // longer teaches go, and those it teaches for the first time are
    // prepared, all at once, on every processor.
    QHash<quint64, Kept> keptBefore = std::exchange(kept_, {});
    keptBytes_ = 0;
    struct Job {
        quint64 key;
        const TBitmap *glyph;
        Versions versions;
    };
    std::vector<Job> jobs;
    const int variations = variations_;
    QSet<quint64> seen;
    for (const TBitmap *glyph : glyphs) {
        const quint64 key = GlyphKey(*glyph);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (auto found = keptBefore.find(key);
            found != keptBefore.end() && found->glyph == *glyph && found->versions.Count() == variations + 1)
            keep(key, std::move(*found));
        else if (HasInk(*glyph))
            jobs.push_back({key, glyph, {}});
    }
    keptBefore.clear();
    // Jobs beyond the budget's room would be prepared for nothing: each is
    // taken to need as much as the glyphs kept need on average.
    if (!kept_.isEmpty()) {
        const std::size_t each = keptBytes_ / std::size_t(kept_.size());
        const std::size_t room = preparedBudget_ - std::min(preparedBudget_, keptBytes_);
        jobs.resize(std::min(jobs.size(), room / std::max<std::size_t>(1, each) + 1));
    }
    const int total = int(jobs.size());
    const int step = std::max(1, QThread::idealThreadCount()) * ReadyReport;
    // A change of the variations between two steps leaves the rest to Teach.
    for (int from = 0; from < total && variations_ == variations; from += step) {
        const int to = std::min(total, from + step);
        std::vector<int> batches;
        for (int b = from; b < to; b += ReadyBatch)
            batches.push_back(b);
        QtConcurrent::blockingMap(batches, [&jobs, to, this](int first) {
            for (int j = first; j < std::min(to, first + ReadyBatch); ++j)
                jobs[j].versions = prepare(*jobs[j].glyph);
        });
        for (int j = from; j < to && kept_.size() < RememberedGlyphs; ++j)
            keep(jobs[j].key, Kept{*jobs[j].glyph, std::move(jobs[j].versions)});
        if (progress)
            progress(to, total);
    }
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

quint64 GlyphKey(const TBitmap &glyph)
{
    // Four independent multiply-xor lanes over the pixels two at a time, so
    // that a Teach does not wait on one long chain as GlyphSeed's. The rows
    // lie one after another.
    constexpr quint64 Odd = 0x9E3779B97F4A7C15u;
    quint64 a = quint64(glyph.Width()), b = quint64(glyph.Height()), c = 0x243F6A8885A308D3u, d = 0x13198A2E03707344u;
    const std::size_t count = std::size_t(glyph.Width()) * std::size_t(glyph.Height());
    const TColor *pixels = count > 0 ? glyph.ScanLine(0) : nullptr;
    std::size_t i = 0;
    const auto pair = [pixels](std::size_t at) { return quint64(pixels[at]) << 32 | pixels[at + 1]; };
    for (; i + 8 <= count; i += 8) {
        a = (a ^ pair(i)) * Odd;
        b = (b ^ pair(i + 2)) * Odd;
        c = (c ^ pair(i + 4)) * Odd;
        d = (d ^ pair(i + 6)) * Odd;
    }
    for (; i < count; ++i)
        a = (a ^ pixels[i]) * Odd;
    quint64 key = 0;
    for (quint64 lane : {a, b, c, d})
        key = (key ^ lane ^ (lane >> 29)) * Odd;
    return key ^ (key >> 32);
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
