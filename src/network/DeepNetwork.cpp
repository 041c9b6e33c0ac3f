/*
 * Joins glyph pictures to the deep network: checks them, prepares them as 1024 input levels, and
 * hands these to net_ to teach or to read. Teaching a glyph repeatedly goes round its varied
 * versions, which are costly to make and so are kept in kept_ under the glyph's seed, within a
 * limit of count and of bytes; ReadyGlyphs fills that store ahead of time on several threads. The
 * kept versions depend on the variations and the preparation but not on the weights, so only
 * changes of those two drop them. presented_ holds the inputs last shown, which State reads again.
 */
#include "network/DeepNetwork.h"

#include "glyph/Glyph.h"
#include "glyph/Prepare.h"
#include "letters/Alphabet.h"
#include "network/DeepNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"
#include "platform/Random.h"
#include "platform/Refusals.h"
#include "platform/TsanAnnotations.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Pixels = TDeepNet::Side * TDeepNet::Side;

void requireNet(const TDeepNet &net)
{
    if (!net.Exists())
        throw ENoNetwork(QCoreApplication::translate("DeepNetwork", "Сеть не создана.").toStdString());
}

// Compares areas, not sides: 64×16 is 1024 points and fits, while 33×32 is 1056 and does not. The
// product is taken in 64 bits so that large sides can't overflow.
bool fits(const TBitmap &glyph)
{
    return qint64(glyph.Width()) * glyph.Height() <= Pixels;
}

void requireFits(const TBitmap &glyph)
{
    if (!fits(glyph))
        throw EPictureLargerThanInputs(
            glyph.Width(), glyph.Height(), Pixels,
            QCoreApplication::translate("DeepNetwork", "Рисунок %1×%2 точек больше сети из %3 входов.")
                .arg(glyph.Width())
                .arg(glyph.Height())
                .arg(Pixels)
                .toStdString());
}

void requireAnswer(const QString &answerText)
{
    if (answerText.isEmpty())
        throw ENoRightAnswer(QCoreApplication::translate("DeepNetwork", "Не задан правильный ответ.").toStdString());
}

// The levels both preparations give, by code: BoxGlyph only the first and
// the last.
constexpr float Levels[] = {0.0f, 1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 2, 1.0f};

// Gives the index in Levels, so 0.25 becomes 3, and an input takes one byte where a float takes
// four. The levels are 0 and powers of two, exact in float; the second comparison catches a double
// that merely rounds to one of them.
std::uint8_t codeOf(double level)
{
    const float *found = std::find(std::begin(Levels), std::end(Levels), float(level));
    if (found == std::end(Levels) || double(*found) != level)
        throw std::logic_error("a prepared input is none of the levels");
    return std::uint8_t(found - std::begin(Levels));
}

TGlyphInputs prepared(const TBitmap &glyph, TDeepInputs inputs, const TVariation &variation)
{
    return inputs == TDeepInputs::Box ? BoxGlyph(glyph, variation) : PrepareGlyph(glyph, variation);
}

// Glyphs whose versions or next version are remembered; past it they start
// again.
constexpr int RememberedGlyphs = 65536;
constexpr int ReadyBatch = 8;
// Glyphs readied per thread between two reports of progress.
constexpr int ReadyReport = 32;

// Every output as a number, or the arithmetic's failure: a network whose
// weights ran off to infinity gives no answer.
void requireNumbers(const TDeepNet::TOutputs &outputs)
{
    for (float p : outputs)
        if (!std::isfinite(p))
            throw EInvalidOp();
}

} // namespace

QString TDeepNetwork::Create()
{
    // The kept versions stay, as they don't depend on the weights. The presented inputs go back to
    // zeros, so State won't show the new network an old glyph.
    net_.Create(quint32(Random(0x7FFFFFFF)));
    presented_ = {};
    return Caption();
}

QString TDeepNetwork::Caption() const
{
    return QCoreApplication::translate("DeepNetwork", "Размер сети = %1 байт.").arg(TDeepNet::Bytes());
}

void TDeepNetwork::Versions::Decode(int version, TDeepNet::TInputs &inputs) const
{
    // Versions lie one after another, 1024 codes each, so version 2 starts at code 2048. The
    // version must be below the count, which is not checked here.
    const std::uint8_t *from = codes.data() + std::size_t(version) * Pixels;
    for (int i = 0; i < Pixels; ++i)
        inputs[i] = Levels[from[i]];
}

std::size_t TDeepNetwork::Versions::Bytes() const
{
    return sizeof(Versions) + 64 + codes.size() + std::size_t(glyph.Width()) * glyph.Height() * sizeof(TColor);
}

// Lays out the codes of the varied versions first and those of the unvaried glyph last; Teach
// relies on that order to know when it shows the glyph as it is. The glyph is stored too, so that
// a later lookup can compare it. It reads only settings and builds a local result, which lets
// ReadyGlyphs call it from several threads at once.
TDeepNetwork::Versions TDeepNetwork::prepare(const TBitmap &glyph, quint32 seed) const
{
    Versions versions;
    versions.glyph = glyph;
    const std::vector<TVariation> variations = MakeVariations(variations_, seed);
    versions.codes.reserve(std::size_t(variations_ + 1) * Pixels);
    auto add = [&versions](const TGlyphInputs &inputs) {
        for (double level : inputs)
            versions.codes.push_back(codeOf(level));
    };
    for (const TVariation &variation : variations)
        add(prepared(glyph, inputs_, variation));
    add(prepared(glyph, inputs_, TVariation{}));
    return versions;
}

// Returns either an entry of kept_ or scratch, so scratch must outlive the reference, and kept_
// must not change while it is in use. After a successful insert scratch has been moved from, so
// callers use only what is returned.
const TDeepNetwork::Versions &TDeepNetwork::versionsOf(const TBitmap &glyph, quint32 seed, Versions &scratch)
{
    // Two glyphs may share a seed, hence the comparison of the pictures. The second of such a pair
    // is not kept, and is prepared anew on each call.
    if (const auto found = kept_.constFind(seed); found != kept_.constEnd() && found->glyph == glyph)
        return *found;
    scratch = prepare(glyph, seed);
    const std::size_t bytes = scratch.Bytes();
    if (kept_.size() < RememberedGlyphs && !kept_.contains(seed) && keptBytes_ + bytes <= DefaultPreparedBudget) {
        keptBytes_ += bytes;
        return *kept_.insert(seed, std::move(scratch));
    }
    return scratch;
}

void TDeepNetwork::dropKept()
{
    kept_.clear();
    keptBytes_ = 0;
}

void TDeepNetwork::SetVariations(int count)
{
    // With another count the kept codes and the places in the round no longer match. Setting the
    // same count costs nothing and keeps both.
    if (count != variations_) {
        dropKept();
        nextVersion_.clear();
    }
    variations_ = count;
}

void TDeepNetwork::SetInputs(TDeepInputs inputs)
{
    // Kept codes were made by the other preparation, and teaching would mix the two if they
    // stayed.
    if (inputs != inputs_) {
        dropKept();
        nextVersion_.clear();
    }
    inputs_ = inputs;
}

TDeepNet::TInputs TDeepNetwork::InputsOf(const TBitmap &glyph) const
{
    const TGlyphInputs levels = prepared(glyph, inputs_, TVariation{});
    TDeepNet::TInputs inputs;
    for (int i = 0; i < Pixels; ++i)
        inputs[i] = float(levels[i]);
    return inputs;
}

void TDeepNetwork::Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught)
{
    requireNet(net_);
    requireFits(glyph);
    const quint32 seed = GlyphSeed(glyph);
    Versions scratch;
    const Versions &versions = versionsOf(glyph, seed, scratch);
    // Asked before nextVersion_ is touched, so a call without an answer doesn't use up a version.
    requireAnswer(answerText);
    const int letterClass = ClassOfText(answerText);
    // At the limit the whole table is dropped rather than one entry, and each glyph begins its
    // round again at version 0.
    if (nextVersion_.size() >= RememberedGlyphs)
        nextVersion_.clear();
    const int count = versions.Count();
    int &next = nextVersion_[seed];
    // A glyph met for the first time gets 0. With 5 versions its calls show 0, 1, 2, 3, 4 and then
    // 0 again.
    const int version = next % count;
    next = (version + 1) % count;
    if (taught)
        *taught = TTaught{};
    versions.Decode(version, presented_);
    const TDeepNet::TOutputs &before = net_.Teach(presented_, letterClass);
    // Only the last version, the unvaried glyph, is reported, with the outputs from before this
    // step. For the others, or when an output is not finite, taught stays at its defaults; unlike
    // Recognize, teaching raises nothing then.
    if (taught && version == count - 1 && std::all_of(before.begin(), before.end(), [](float p) { return std::isfinite(p); })) {
        double outputs[TDeepNet::Outputs];
        std::copy(before.begin(), before.end(), outputs);
        NoteTaught(*taught, outputs, TDeepNet::WinnerOf(before), letterClass);
    }
}

void TDeepNetwork::TeachOnce(const TBitmap &glyph, const QString &answerText)
{
    requireNet(net_);
    requireFits(glyph);
    // Prepared into a local first, so that a missing answer leaves presented_ as it was. The plain
    // glyph is shown, and neither the kept versions nor the round of Teach is touched.
    const TDeepNet::TInputs inputs = InputsOf(glyph);
    requireAnswer(answerText);
    presented_ = inputs;
    net_.Teach(presented_, ClassOfText(answerText));
}

QString TDeepNetwork::Recognize(const TBitmap &glyph)
{
    requireNet(net_);
    requireFits(glyph);
    // Stored before the reading, so State can show these inputs even when the outputs turn out not
    // to be numbers and the call fails.
    presented_ = InputsOf(glyph);
    const TDeepNet::TOutputs &outputs = net_.Read(presented_);
    requireNumbers(outputs);
    return LetterText(TDeepNet::WinnerOf(outputs));
}

TNetworkState TDeepNetwork::State()
{
    TNetworkState state;
    state.kind = TNetKind::Deep;
    state.exists = net_.Exists();
    if (!state.exists)
        return state;
    state.inputs.assign(presented_.begin(), presented_.end());
    // Reads again instead of taking the last activations, because teaching may have changed the
    // weights since: the outputs shown are those of the present weights. It also makes Last()
    // match presented_, from which the logits below are taken. If an output is not finite, both
    // lists stay empty.
    const TDeepNet::TOutputs &outputs = net_.Read(presented_);
    if (std::all_of(outputs.begin(), outputs.end(), [](float p) { return std::isfinite(p); })) {
        state.letterOutputs.assign(outputs.begin(), outputs.end());
        state.letterScores.assign(net_.Last().logits.begin(), net_.Last().logits.end());
    }
    return state;
}

std::vector<double> TDeepNetwork::AllWeights() const
{
    requireNet(net_);
    return std::vector<double>(net_.Parameters().begin(), net_.Parameters().end());
}

void TDeepNetwork::SetAllWeights(const std::vector<double> &weights)
{
    requireNet(net_);
    const bool fitting = weights.size() == std::size_t(TDeepNet::ParameterCount)
                         && std::all_of(weights.begin(), weights.end(), [](double w) {
                                // Accepts only doubles that a float holds exactly, so nothing is
                                // rounded silently: 0.5 passes and 0.1 does not. What AllWeights
                                // gives for finite weights passes, being floats widened.
                                return std::isfinite(w) && double(float(w)) == w;
                            });
    if (!fitting)
        throw Exception(QCoreApplication::translate("DeepNetwork", "Веса не подходят к сети.").toStdString());
    const float rate = net_.Rate(), momentum = net_.Momentum();
    net_.CreateFrom(std::vector<float>(weights.begin(), weights.end()));
    net_.SetRate(rate);
    net_.SetMomentum(momentum);
}

void TDeepNetwork::Save(const QString &fileName) const
{
    requireNet(net_);
    WriteFileReplacing(fileName, DeepNetFileBytes(net_, quint32(inputs_)));
}

bool TDeepNetwork::Load(const QString &fileName)
{
    if (!FileExists(fileName))
        return false;
    // One byte more than a sound file holds tells that there is more.
    const QByteArray data = ReadFileAtMost(fileName, DeepNetFile::Size + 1);
    // Loaded into a network of its own, so a refused file leaves net_, the preparation and
    // presented_ unchanged. Rate and momentum are carried over because the file doesn't hold them.
    TDeepNet loaded;
    loaded.SetRate(net_.Rate());
    loaded.SetMomentum(net_.Momentum());
    quint32 inputs = 0;
    LoadDeepNetFromBytes(loaded, inputs, data);
    net_ = std::move(loaded);
    // The cast relies on the loader having refused values above 1. Kept versions survive if the
    // preparation is the same, since other weights don't alter them.
    SetInputs(TDeepInputs(inputs));
    presented_ = {};
    return true;
}

void TDeepNetwork::ReadyPass(const TPassPlan &plan, const TReadyProgress &progress)
{
    // The plan may hold its glyphs in another form: each is taken whole here.
    std::vector<TBitmap> held(std::size_t(std::max(plan.files, 0)));
    // These point into held, which has its full size from the start and so doesn't move its
    // elements. Files for which the plan gives no glyph are skipped.
    std::vector<const TBitmap *> glyphs;
    for (int file = 0; file < plan.files; ++file) {
        TBitmap &scratch = held[std::size_t(file)];
        if (const TBitmap *glyph = plan.glyph ? plan.glyph(file, scratch) : nullptr) {
            if (glyph != &scratch)
                scratch = *glyph;
            glyphs.push_back(&scratch);
        }
    }
    ReadyGlyphs(glyphs, progress);
}

void TDeepNetwork::ReadyGlyphs(const std::vector<const TBitmap *> &glyphs, const TReadyProgress &progress)
{
    std::vector<const TBitmap *> unready;
    std::vector<quint32> seeds;
    for (const TBitmap *glyph : glyphs) {
        // Glyphs too large, which Teach would refuse, and blank ones are left out, so the total
        // told to progress may be less than the number given.
        if (!fits(*glyph) || !HasInk(*glyph))
            continue;
        const quint32 seed = GlyphSeed(*glyph);
        if (const auto found = kept_.constFind(seed); found != kept_.constEnd() && found->glyph == *glyph)
            continue;
        unready.push_back(glyph);
        seeds.push_back(seed);
    }
    const int total = int(unready.size());
    std::vector<Versions> versions(unready.size());
    // Progress is told after each step, a few batches per thread, so that
    // the window's events run while a large pass is readied.
    const int step = std::max(1, QThread::idealThreadCount()) * ReadyReport;
    bool room = true;
    for (int from = 0; from < total && room; from += step) {
        const int to = std::min(total, from + step);
        std::vector<int> batches;
        for (int b = from; b < to; b += ReadyBatch)
            batches.push_back(b);
        // With 8 threads a step is 256 glyphs in 32 batches of 8. Each batch writes only its own
        // elements of versions; kept_ and keptBytes_ are changed in the loop after it, on the
        // calling thread.
        tsan::BlockingMap(batches, [&](int first) {
            for (int j = first; j < std::min(to, first + ReadyBatch); ++j)
                versions[j] = prepare(*unready[j], seeds[j]);
        });
        for (int j = from; j < to && room; ++j) {
            const std::size_t bytes = versions[j].Bytes();
            // The first glyph without room ends both loops, and those not kept are prepared when
            // Teach meets them. The same glyph twice in the list is prepared twice, but the test
            // below keeps and counts it once.
            room = kept_.size() < RememberedGlyphs && keptBytes_ + bytes <= DefaultPreparedBudget;
            if (room && !kept_.contains(seeds[j])) {
                keptBytes_ += bytes;
                kept_.insert(seeds[j], std::move(versions[j]));
            }
        }
        if (progress && to < total)
            progress(to, total);
    }
    // The end is told exactly once, also when nothing needed readying or room ran out; the loop
    // leaves out its last report for this reason.
    if (progress)
        progress(total, total);
}
