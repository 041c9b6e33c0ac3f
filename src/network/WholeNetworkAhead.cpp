// The visits of a pass whose glyphs' versions are not kept: each has the one
// version it teaches prepared on the thread pool, a few jobs ahead of the
// visit being taught, from the pass's plan.
#include "network/WholeNetwork.h"

#include "glyph/Prepare.h"
#include "glyph/Variations.h"
#include "platform/TsanAnnotations.h"

#include <QFuture>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <deque>

namespace {

// Visits one job prepares: a few milliseconds of work.
constexpr std::size_t AheadJob = 64;
// Jobs under way or done ahead of the visit being taught, per processor:
// enough that the processors never wait on the one that teaches.
constexpr int AheadJobsPerProcessor = 4;
// Glyphs whose seeds one processor finds at a time.
constexpr std::size_t SeedBatch = 256;

} // namespace

struct TWholeNetwork::Ahead {
    struct Glyph {
        Pixels pixels;
        quint32 seed = 0;
    };
    // Visit visit of the pass teaches version version of glyph glyph.
    struct Visit {
        int visit;
        int glyph;
        int version;
    };
    // What the jobs read: unchanged once planned, and shared with the jobs
    // under way, so that a network gone or planning anew never waits on them.
    struct Plan {
        std::vector<Glyph> glyphs;
        std::vector<Visit> visits;
        int variations = 0;
        std::atomic<bool> dropped = false;
    };
    struct Job {
        std::size_t first = 0, last = 0;
        QFuture<std::vector<Versions>> future;
        std::vector<Versions> done;
        bool taken = false;
    };

    std::shared_ptr<Plan> plan;
    // Jobs for visits[jobs.front().first, launched), in turn.
    std::deque<Job> jobs;
    std::size_t launched = 0;
    // The first of visits not yet taught or passed.
    std::size_t next = 0;
    std::size_t depth = 1;

    // Starts jobs until depth are under way or done ahead of next.
    void launch()
    {
        launched = std::max(launched, next);
        while (launched < plan->visits.size() && jobs.size() < depth) {
            Job job;
            job.first = launched;
            job.last = launched = std::min(plan->visits.size(), launched + AheadJob);
            job.future = tsan::Run([plan = plan, first = job.first, last = job.last] {
                std::vector<Versions> done;
                if (plan->dropped)
                    return done;
                done.reserve(last - first);
                TBitmap scratch;
                for (std::size_t v = first; v < last; ++v) {
                    const Visit &visit = plan->visits[v];
                    const Glyph &glyph = plan->glyphs[std::size_t(visit.glyph)];
                    done.push_back(prepareVersion(glyph.pixels.Glyph(scratch), glyph.seed, plan->variations,
                                                  visit.version));
                }
                return done;
            });
            jobs.push_back(std::move(job));
        }
    }
};

TWholeNetwork::TWholeNetwork() = default;

TWholeNetwork::~TWholeNetwork()
{
    dropAhead();
}

void TWholeNetwork::planAhead(const TPassPlan &plan, std::vector<Pixels> &&pixels)
{
    auto planned = std::make_shared<Ahead::Plan>();
    planned->variations = variations_;
    // Each file's glyph among planned's (one for files alike), and whether
    // its versions are kept; -1 for a file without a glyph known.
    std::vector<int> glyphOf(pixels.size(), -1);
    std::vector<bool> kept;
    QHash<quint64, int> byKey;
    for (std::size_t file = 0; file < pixels.size(); ++file) {
        Pixels &read = pixels[file];
        if (read.width == 0 || read.height == 0)
            continue;
        if (const auto found = byKey.constFind(read.key);
            found != byKey.constEnd() && planned->glyphs[std::size_t(*found)].pixels == read) {
            glyphOf[file] = *found;
            continue;
        }
        glyphOf[file] = int(planned->glyphs.size());
        byKey.insert(read.key, glyphOf[file]);
        const auto found = kept_.constFind(read.key);
        kept.push_back(found != kept_.constEnd() && found->Serves(read, variations_));
        planned->glyphs.push_back({std::move(read), kept.back() ? found->versions.seed : 0});
    }
    std::vector<std::size_t> batches;
    for (std::size_t g = 0; g < planned->glyphs.size(); g += SeedBatch)
        batches.push_back(g);
    tsan::BlockingMap(batches, [&planned, &kept](std::size_t first) {
        TBitmap scratch;
        for (std::size_t g = first; g < std::min(planned->glyphs.size(), first + SeedBatch); ++g)
            if (!kept[g])
                planned->glyphs[g].seed = GlyphSeed(planned->glyphs[g].pixels.Glyph(scratch));
    });
    // The versions the visits will teach, turned as Teach turns them; a
    // visit of a file not known is taught as it comes.
    QHash<quint32, int> nextVersion = nextVersion_;
    const int count = variations_ + 1;
    for (std::size_t v = 0; v < plan.visits.size(); ++v) {
        const int glyph = glyphOf[std::size_t(plan.visits[v])];
        if (glyph < 0)
            continue;
        if (nextVersion.size() >= RememberedGlyphs)
            nextVersion.clear();
        int &next = nextVersion[planned->glyphs[std::size_t(glyph)].seed];
        const int version = next % count;
        next = (version + 1) % count;
        if (!kept[std::size_t(glyph)])
            planned->visits.push_back({int(v), glyph, version});
    }
    if (planned->visits.empty())
        return;
    ahead_ = std::make_unique<Ahead>();
    ahead_->plan = std::move(planned);
    ahead_->depth = std::size_t(std::max(1, QThread::idealThreadCount())) * AheadJobsPerProcessor;
    ahead_->launch();
}

const TWholeNetwork::Versions *TWholeNetwork::aheadFor(int visit, const Pixels &pixels, quint32 &seed, int &version)
{
    if (!ahead_)
        return nullptr;
    Ahead &ahead = *ahead_;
    const std::vector<Ahead::Visit> &visits = ahead.plan->visits;
    while (ahead.next < visits.size() && visits[ahead.next].visit < visit)
        ++ahead.next;
    while (!ahead.jobs.empty() && ahead.jobs.front().last <= ahead.next)
        ahead.jobs.pop_front();
    ahead.launch();
    if (ahead.next == visits.size()) {
        dropAhead();
        return nullptr;
    }
    const Ahead::Visit &planned = visits[ahead.next];
    if (planned.visit != visit)
        return nullptr;
    const Ahead::Glyph &glyph = ahead.plan->glyphs[std::size_t(planned.glyph)];
    if (!(glyph.pixels == pixels))
        return nullptr;
    Ahead::Job &job = ahead.jobs.front();
    if (!job.taken) {
        // Runs the job here when no thread has taken it up yet.
        job.future.waitForFinished();
        job.done = job.future.takeResult();
        job.taken = true;
        prepared_.ahead += std::int64_t(job.done.size());
    }
    seed = glyph.seed;
    version = planned.version;
    if (++ahead.next < visits.size())
        return &job.done[ahead.next - 1 - job.first];
    // The plan's last visit: its memory goes before the next pass reads its
    // files.
    aheadLast_ = std::move(job.done.back());
    dropAhead();
    return &aheadLast_;
}

void TWholeNetwork::dropAhead()
{
    if (ahead_) {
        ahead_->plan->dropped = true;
        ahead_.reset();
    }
}
