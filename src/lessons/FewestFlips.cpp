#include "lessons/FewestFlips.h"

#include "letters/Alphabet.h"
#include "network/NetworkCopy.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "glyph/Prepare.h"
#include "glyph/StrayInk.h"
#include "platform/Exception.h"
#include "platform/TsanAnnotations.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <thread>

namespace {

constexpr int LetterNeurons = TWholeNet::Size;
constexpr int Inputs = TWholeNet::Inputs;

// The whole-glyph network's own recognition, and the sums before the sigmoid
// of its letter neurons as scores: a sigmoid near 1 or 0 no longer tells two
// glyphs apart, the sum still does.
class TWholeReader final : public TGlyphReader {
public:
    explicit TWholeReader(std::unique_ptr<TLetterNetwork> copy)
        : copy_(std::move(copy)), whole_(static_cast<TWholeNetwork &>(*copy_)), byInput_(std::size_t(Inputs) * LetterNeurons)
    {
        const std::vector<double> weights = copy_->AllWeights();
        for (int k = 0; k < LetterNeurons; ++k)
            for (int i = 0; i < Inputs; ++i)
                byInput_[std::size_t(i) * LetterNeurons + k] = weights[std::size_t(k) * Inputs + i];
    }

    void Read(const TBitmap &glyph, TFlipReading &reading) override
    {
        reading.answer = ClassOfText(copy_->Recognize(glyph));
        sums(whole_.Net().Presented(), reading.scores);
    }

    void ReadNear(const TBitmap &glyph, TFlipReading &reading) override
    {
        Read(glyph, reading);
        sums(BoxGlyph(glyph), reading.nearScores);
    }

    // Where the glyph's pixel lands in the prepared grid, as the ink's box is
    // scaled to fit and centred, and the difference of the two neurons'
    // weights around that place: ink added there, or taken away, once the
    // stroke grows enough to show.
    void Leanings(const TBitmap &drawn, int target, int rival, std::vector<double> &leanings) override
    {
        const int width = drawn.Width(), height = drawn.Height();
        leanings.assign(std::size_t(width) * std::size_t(height), 0.0);
        if (target < 1 || target > LetterNeurons || rival < 1 || rival > LetterNeurons)
            return;
        const TBitmap glyph = WithoutStrayInk(drawn);
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (glyph.Pixel(x, y) != clWhite) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < 0)
            return;
        const double scale = double(PreparedFit) / std::max(right - left + 1, bottom - top + 1);
        const double middleX = (left + right + 1) / 2.0, middleY = (top + bottom + 1) / 2.0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int gx = int(std::floor(PreparedSide / 2.0 + (x + 0.5 - middleX) * scale));
                const int gy = int(std::floor(PreparedSide / 2.0 + (y + 0.5 - middleY) * scale));
                double lean = 0.0;
                for (int v = gy - 1; v <= gy + 1; ++v)
                    for (int u = gx - 1; u <= gx + 1; ++u)
                        if (u >= 0 && u < PreparedSide && v >= 0 && v < PreparedSide) {
                            const double *weights = byInput_.data() + std::size_t(v * PreparedSide + u) * LetterNeurons;
                            lean += weights[target - 1] - weights[rival - 1];
                        }
                const bool ink = glyph.Pixel(x, y) != clWhite;
                // Ink grows a stroke only beside one; a lone pixel is hidden
                // as stray ink, or moves the whole box, which its reading
                // shows.
                bool touches = false;
                for (int v = y - 1; v <= y + 1 && !touches; ++v)
                    for (int u = x - 1; u <= x + 1 && !touches; ++u)
                        touches = (u != x || v != y) && glyph.Pixel(u, v) != clWhite;
                leanings[std::size_t(y) * width + x] = ink ? -lean : touches ? lean : lean - 1e6;
            }
    }

private:
    void sums(const TGlyphInputs &inputs, std::vector<double> &scores) const
    {
        scores.assign(LetterNeurons, 0.0);
        for (int i = 0; i < Inputs; ++i) {
            if (inputs[std::size_t(i)] == 0.0)
                continue;
            const double *weights = byInput_.data() + std::size_t(i) * LetterNeurons;
            for (int k = 0; k < LetterNeurons; ++k)
                scores[std::size_t(k)] += weights[k] * inputs[std::size_t(i)];
        }
    }

    std::unique_ptr<TLetterNetwork> copy_;
    TWholeNetwork &whole_;
    std::vector<double> byInput_;
};

// The pixel network's winner among all its neurons, and their outputs.
class TPixelReader final : public TGlyphReader {
public:
    explicit TPixelReader(std::unique_ptr<TLetterNetwork> copy)
        : copy_(std::move(copy)), pixel_(static_cast<TPixelNetwork &>(*copy_))
    {
    }

    void Read(const TBitmap &glyph, TFlipReading &reading) override
    {
        copy_->Recognize(glyph);
        reading.answer = pixel_.Net().Winner();
        reading.scores.resize(TNet::Size);
        pixel_.Net().Outputs(reading.scores.data(), TNet::Size);
    }

private:
    std::unique_ptr<TLetterNetwork> copy_;
    TPixelNetwork &pixel_;
};

// How a flipped glyph fared: whether it could be read, what it was answered
// and how far the target's score lies above the best other one.
struct TJudged {
    int answer = 0;
    double margin = -std::numeric_limits<double>::infinity();
    // The neuron (1..) with the best score but the target's.
    int rival = 0;
    // The target's near score above the rival's, when there are any.
    double near = 0.0;
};

// Sets of one size, one after another in flat.
struct TSets {
    int size = 0;
    std::vector<int> flat;
    std::size_t Count() const { return size == 0 ? 0 : flat.size() / std::size_t(size); }
    const int *At(std::size_t i) const { return flat.data() + i * std::size_t(size); }
    std::vector<int> Set(std::size_t i) const { return std::vector<int>(At(i), At(i) + size); }
};

// The sets of one exhaustive round read at a time: enough to keep every
// reader busy, few enough that the limits are looked at often.
constexpr std::size_t Chunk = 4096;

class TSearch {
public:
    TSearch(const TBitmap &glyph, int target, const TReaderMaker &makeReader, const TFlipLimits &limits,
            const std::atomic<bool> *stop, const TFlipProgress &progress)
        : glyph_(glyph), pixels_(glyph.Width() * glyph.Height()), target_(target), limits_(limits), stop_(stop),
          progress_(progress), started_(std::chrono::steady_clock::now())
    {
        int threads = limits.threads > 0 ? limits.threads : int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
        for (int t = 0; t < threads; ++t)
            readers_.push_back(makeReader());
    }

    TFewestFlips Run();

private:
    // Reads every set of sets; false, reading none, once the limits or a
    // stop end the search.
    // near: with the readers' near scores, to order sets that read alike.
    bool judge(const TSets &sets, std::vector<TJudged> &judged, bool near = false);
    void judgeRange(TGlyphReader &reader, const TSets &sets, std::size_t first, std::size_t step,
                    std::vector<TJudged> &judged, bool near) const;
    // The best set of sets that reaches the target, -1 for none.
    static long bestReaching(const std::vector<TJudged> &judged, int target);
    // Grows sets a pixel at a time from none; gives the first that reaches
    // the target, empty when none does within the limits.
    std::vector<int> grow();
    // Drops every pixel of set the target can do without.
    void shrink(std::vector<int> &set);
    // Reads every set smaller than set (up to the largest allowed when set
    // is empty), smallest first, while the limits allow: set becomes a
    // smaller one found.
    void prove(std::vector<int> &set);
    bool exhaust(int size, std::vector<int> &found);

    const TBitmap &glyph_;
    const int pixels_;
    const int target_;
    const TFlipLimits &limits_;
    const std::atomic<bool> *stop_;
    const TFlipProgress &progress_;
    const std::chrono::steady_clock::time_point started_;
    std::vector<std::unique_ptr<TGlyphReader>> readers_;
    // The glyph as it is.
    TJudged start_;
    TFewestFlips result_;
};

TJudged judgedOf(const TFlipReading &reading, int target)
{
    TJudged judged;
    judged.answer = reading.answer;
    const std::size_t t = std::size_t(target - 1);
    if (t >= reading.scores.size())
        return judged;
    double other = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < reading.scores.size(); ++k)
        if (k != t && reading.scores[k] > other) {
            other = reading.scores[k];
            judged.rival = int(k + 1);
        }
    const double margin = reading.scores[t] - other;
    if (!std::isnan(margin))
        judged.margin = margin;
    if (judged.rival >= 1 && std::size_t(judged.rival) <= reading.nearScores.size() && t < reading.nearScores.size()) {
        const double near = reading.nearScores[t] - reading.nearScores[std::size_t(judged.rival - 1)];
        judged.near = std::isnan(near) ? 0.0 : near;
    }
    return judged;
}

void flip(TBitmap &glyph, int pixel)
{
    const int x = pixel % glyph.Width(), y = pixel / glyph.Width();
    glyph.SetPixel(x, y, glyph.Pixel(x, y) == clWhite ? clBlack : clWhite);
}

void TSearch::judgeRange(TGlyphReader &reader, const TSets &sets, std::size_t first, std::size_t step,
                         std::vector<TJudged> &judged, bool near) const
{
    TBitmap scratch = glyph_;
    TFlipReading reading;
    for (std::size_t i = first; i < sets.Count(); i += step) {
        const int *set = sets.At(i);
        for (int j = 0; j < sets.size; ++j)
            flip(scratch, set[j]);
        try {
            if (near)
                reader.ReadNear(scratch, reading);
            else
                reader.Read(scratch, reading);
            judged[i] = judgedOf(reading, target_);
        } catch (const std::exception &) {
            // A glyph the flips left unreadable (all its ink gone) answers
            // nothing.
            judged[i] = TJudged();
        }
        // Put back as it was: ink of any colour flips to white, but back to
        // black.
        for (int j = 0; j < sets.size; ++j) {
            const int x = set[j] % glyph_.Width(), y = set[j] / glyph_.Width();
            scratch.SetPixel(x, y, glyph_.Pixel(x, y));
        }
    }
}

bool TSearch::judge(const TSets &sets, std::vector<TJudged> &judged, bool near)
{
    if (stop_ && stop_->load()) {
        result_.stopped = true;
        return false;
    }
    if (result_.readings + std::int64_t(sets.Count()) > limits_.readings
        || std::chrono::steady_clock::now() - started_ > limits_.time) {
        result_.outOfWork = true;
        return false;
    }
    judged.assign(sets.Count(), TJudged());
    const std::size_t threads = std::min(readers_.size(), std::max<std::size_t>(1, sets.Count() / 64));
    // Each stripe of the sets has a reader of its own: readers are not shared.
    std::vector<std::size_t> stripes(threads);
    std::iota(stripes.begin(), stripes.end(), std::size_t(0));
    tsan::BlockingMap(stripes, [&](std::size_t t) { judgeRange(*readers_[t], sets, t, threads, judged, near); });
    result_.readings += std::int64_t(sets.Count());
    if (progress_)
        progress_(result_.readings, limits_.readings);
    return true;
}

long TSearch::bestReaching(const std::vector<TJudged> &judged, int target)
{
    long best = -1;
    for (std::size_t i = 0; i < judged.size(); ++i)
        if (judged[i].answer == target && (best < 0 || judged[i].margin > judged[std::size_t(best)].margin))
            best = long(i);
    return best;
}

std::vector<int> TSearch::grow()
{
    struct TKept {
        std::vector<int> set;
        TJudged judged;
    };
    std::vector<TKept> beam{{{}, start_}};
    std::vector<TJudged> judged;
    std::vector<double> leanings;
    for (int size = 1; size <= std::min(limits_.largest, pixels_); ++size) {
        TSets children{size, {}};
        std::vector<double> lean;
        std::set<std::vector<int>> seen;
        for (const TKept &kept : beam) {
            readers_[0]->Leanings(FlipPixels(glyph_, kept.set), target_, kept.judged.rival, leanings);
            for (int pixel = 0; pixel < pixels_; ++pixel) {
                if (std::binary_search(kept.set.begin(), kept.set.end(), pixel))
                    continue;
                std::vector<int> child = kept.set;
                child.insert(std::upper_bound(child.begin(), child.end(), pixel), pixel);
                if (seen.insert(child).second) {
                    children.flat.insert(children.flat.end(), child.begin(), child.end());
                    lean.push_back(leanings[std::size_t(pixel)]);
                }
            }
        }
        if (children.Count() == 0 || !judge(children, judged, true))
            return {};
        // From the empty set, every set of this size was read.
        if (size == 1)
            result_.noneUpTo = 1;
        if (const long best = bestReaching(judged, target_); best >= 0) {
            if (size == 1)
                result_.noneUpTo = 0;
            return children.Set(std::size_t(best));
        }
        // The nearest sets go on; of sets that read alike, those nearer in
        // the rougher view, then those the leanings favour.
        std::vector<std::size_t> order(children.Count());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (judged[a].margin != judged[b].margin)
                return judged[a].margin > judged[b].margin;
            return judged[a].near != judged[b].near ? judged[a].near > judged[b].near : lean[a] > lean[b];
        });
        beam.clear();
        for (std::size_t i = 0; i < order.size() && int(beam.size()) < std::max(1, limits_.beam); ++i)
            if (judged[order[i]].margin > -std::numeric_limits<double>::infinity())
                beam.push_back({children.Set(order[i]), judged[order[i]]});
        if (beam.empty())
            return {};
    }
    return {};
}

void TSearch::shrink(std::vector<int> &set)
{
    std::vector<TJudged> judged;
    while (int(set.size()) - 1 > result_.noneUpTo) {
        TSets fewer{int(set.size()) - 1, {}};
        for (std::size_t left = 0; left < set.size(); ++left)
            for (std::size_t i = 0; i < set.size(); ++i)
                if (i != left)
                    fewer.flat.push_back(set[i]);
        if (!judge(fewer, judged))
            return;
        const long best = bestReaching(judged, target_);
        if (best < 0)
            return;
        set = fewer.Set(std::size_t(best));
    }
}

// How many sets of size of n pixels there are, or more than most when that
// is more.
std::int64_t combinations(int n, int size, std::int64_t most)
{
    double count = 1.0;
    for (int i = 0; i < size; ++i)
        count = count * double(n - i) / double(i + 1);
    return count > double(most) ? most + 1 : std::int64_t(std::llround(count));
}

bool TSearch::exhaust(int size, std::vector<int> &found)
{
    std::vector<int> combination(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        combination[std::size_t(i)] = i;
    std::vector<TJudged> judged;
    bool more = size <= pixels_;
    while (more) {
        TSets sets{size, {}};
        while (more && sets.Count() < Chunk) {
            sets.flat.insert(sets.flat.end(), combination.begin(), combination.end());
            // The next combination in lexicographic order.
            int i = size - 1;
            while (i >= 0 && combination[std::size_t(i)] == pixels_ - size + i)
                --i;
            more = i >= 0;
            if (more) {
                ++combination[std::size_t(i)];
                for (int j = i + 1; j < size; ++j)
                    combination[std::size_t(j)] = combination[std::size_t(j - 1)] + 1;
            }
        }
        if (!judge(sets, judged))
            return false;
        if (const long best = bestReaching(judged, target_); best >= 0) {
            found = sets.Set(std::size_t(best));
            return true;
        }
    }
    return true;
}

void TSearch::prove(std::vector<int> &set)
{
    const int most = set.empty() ? std::min(limits_.largest, pixels_) : int(set.size()) - 1;
    for (int size = result_.noneUpTo + 1; size <= most; ++size) {
        if (combinations(pixels_, size, limits_.readings) > limits_.readings - result_.readings) {
            result_.outOfWork = true;
            return;
        }
        std::vector<int> smaller;
        if (!exhaust(size, smaller))
            return;
        if (!smaller.empty()) {
            set = std::move(smaller);
            return;
        }
        result_.noneUpTo = size;
    }
}

TFewestFlips TSearch::Run()
{
    result_.target = target_;
    TFlipReading reading;
    readers_[0]->ReadNear(glyph_, reading);
    start_ = judgedOf(reading, target_);
    result_.answerBefore = reading.answer;
    result_.readings = 1;
    if (reading.answer == target_) {
        result_.found = true;
        result_.answerAfter = target_;
        return result_;
    }
    std::vector<int> set = grow();
    if (!set.empty())
        shrink(set);
    // Growing a set may miss one that only several pixels together make:
    // reading every set of each size finds it, as far as the limits go.
    prove(set);
    if (set.empty())
        return result_;
    result_.found = true;
    result_.pixels = set;
    result_.inked = int(std::count_if(set.begin(), set.end(), [this](int pixel) {
        return glyph_.Pixel(pixel % glyph_.Width(), pixel / glyph_.Width()) == clWhite;
    }));
    result_.answerAfter = target_;
    // Only an unfinished proof may leave the work short: what was found
    // stands.
    result_.outOfWork = result_.outOfWork && !result_.Least();
    return result_;
}

} // namespace

TReaderMaker ReadersOf(const TLetterNetwork &network)
{
    if (network.Kind() == TNetKind::Deep)
        throw Exception(QCoreApplication::translate("Lessons", "Какие точки изменить, ищется для сетей из одного слоя: "
                                                               "у глубокой сети ответ от точки к точке точно не проследить.")
                            .toStdString());
    std::shared_ptr<const TLetterNetwork> frozen = CopyOfNetwork(network);
    return [frozen]() -> std::unique_ptr<TGlyphReader> {
        if (frozen->Kind() == TNetKind::Whole)
            return std::make_unique<TWholeReader>(CopyOfNetwork(*frozen));
        return std::make_unique<TPixelReader>(CopyOfNetwork(*frozen));
    };
}

TFewestFlips FindFewestFlips(const TBitmap &glyph, int target, const TReaderMaker &readers, const TFlipLimits &limits,
                             const std::atomic<bool> *stop, const TFlipProgress &progress)
{
    TSearch search(glyph, target, readers, limits, stop, progress);
    return search.Run();
}

TBitmap FlipPixels(const TBitmap &glyph, const std::vector<int> &pixels)
{
    TBitmap flipped = glyph;
    for (int pixel : pixels)
        if (pixel >= 0 && pixel < glyph.Width() * glyph.Height())
            flip(flipped, pixel);
    return flipped;
}

namespace {

QString answerName(int answer)
{
    if (answer >= 1 && answer <= LetterCount)
        return QCoreApplication::translate("Lessons", "«%1»").arg(LetterText(answer));
    if (answer > LetterCount)
        return QCoreApplication::translate("Lessons", "нейрон %1 (не буква)").arg(answer);
    return QCoreApplication::translate("Lessons", "ничего");
}

} // namespace

QString FewestFlipsText(const TFewestFlips &flips)
{
    const QString target = answerName(flips.target);
    const QString read = QCoreApplication::translate("Lessons", "Прочитано рисунков: %1.").arg(flips.readings);
    if (flips.found && flips.pixels.empty())
        return QCoreApplication::translate("Lessons", "Сеть и так отвечает %1: менять нечего.").arg(target);
    QStringList lines;
    if (flips.found) {
        const int count = int(flips.pixels.size());
        lines << QCoreApplication::translate("Lessons", "Чтобы сеть ответила %1 вместо %2, измените точек: %3 "
                                                        "(закрасить %4, стереть %5). Они обведены на рисунке.")
                     .arg(target, answerName(flips.answerBefore))
                     .arg(count)
                     .arg(flips.inked)
                     .arg(count - flips.inked);
        if (count == 1)
            lines << QCoreApplication::translate("Lessons", "Меньше не бывает: хватает одной точки.");
        else if (flips.Least())
            lines << QCoreApplication::translate("Lessons", "Меньше нельзя: прочитаны все наборы размером до %1, "
                                                            "ни один не даёт %2.")
                         .arg(flips.noneUpTo)
                         .arg(target);
        else if (flips.stopped)
            lines << QCoreApplication::translate("Lessons", "Набор мал, но наименьший ли он, не доказано: прочитаны все "
                                                            "наборы размером до %1 (ни один не даёт %2), а потом поиск "
                                                            "остановлен.")
                         .arg(flips.noneUpTo)
                         .arg(target);
        else
            lines << QCoreApplication::translate("Lessons", "Набор мал, но наименьший ли он, не доказано: прочитаны все "
                                                            "наборы размером до %1 (ни один не даёт %2), наборов больше "
                                                            "не перебрать за отведённую работу.")
                         .arg(flips.noneUpTo)
                         .arg(target);
    } else if (flips.stopped) {
        lines << QCoreApplication::translate("Lessons", "Поиск остановлен, набор не найден.");
    } else {
        lines << QCoreApplication::translate("Lessons", "Небольшого набора точек, с которым сеть ответила бы %1, "
                                                        "не нашлось: не подошёл ни один набор размером до %2, "
                                                        "ни наборы больше, выращенные по точке.")
                     .arg(target)
                     .arg(flips.noneUpTo);
        lines << (flips.outOfWork ? QCoreApplication::translate("Lessons", "Отведённая поиску работа кончилась. "
                                                                           "Попробуйте букву, больше похожую на рисунок.")
                                  : QCoreApplication::translate("Lessons", "Попробуйте букву, больше похожую на рисунок."));
    }
    lines << read;
    return lines.join(u'\n');
}
