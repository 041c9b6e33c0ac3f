#include "jobs/BackgroundJob.h"

#include "platform/TsanAnnotations.h"

#include <QMetaObject>

#include <exception>
#include <limits>
#include <thread>

namespace {

// (done, total) in one word, so that the owner reads a pair as it was
// reported; no report yet is a pair no work reports.
constexpr quint64 NoReport = ~quint64(0);

quint64 pack(int done, int total)
{
    return quint64(quint32(total)) << 32 | quint32(done);
}

// A failure must never read as success: a message is never empty.
QString failureText(const char *what)
{
    const QString text = QString::fromUtf8(what);
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

} // namespace

struct TJobRun {
    explicit TJobRun(std::chrono::nanoseconds reportEvery) : reportEvery(reportEvery.count()) {}
    std::atomic<bool> stop = false;
    std::atomic<quint64> progress = NoReport;
    // True from the post of a report until the owner takes it: while one
    // is on its way, later reports only update progress.
    std::atomic<bool> reportPosted = false;
    // In nanoseconds: the least time between two posts, and when, on the
    // steady clock, the last was posted (long enough ago for the first).
    const qint64 reportEvery;
    std::atomic<qint64> postedAt = std::numeric_limits<qint64>::min() / 2;
    // Written by the worker before it returns; read by the owner only once
    // it has joined the worker.
    QVariant result;
    QString error;
    // Owner's thread only.
    std::thread worker;
};

void TJobControl::Progress(int done, int total)
{
    run_->progress.store(pack(done, total));
    // All in one sequentially consistent order with the owner's taking of a
    // post (clear reportPosted, then read progress): a report that finds a
    // post on its way is read when that post is taken.
    if (run_->reportPosted.load())
        return;
    const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (now - run_->postedAt.load() < run_->reportEvery)
        return;
    if (!run_->reportPosted.exchange(true)) {
        run_->postedAt.store(now);
        QMetaObject::invokeMethod(
            &job_, tsan::Posted([job = &job_, run = run_] { job->deliverProgress(run); }), Qt::QueuedConnection);
    }
}

bool TJobControl::StopRequested() const
{
    return run_->stop.load();
}

const std::atomic<bool> *TJobControl::StopRequest() const
{
    return &run_->stop;
}

TBackgroundJob::TBackgroundJob(std::chrono::nanoseconds reportEvery, QObject *parent)
    : QObject(parent), shown_(NoReport), reportEvery_(reportEvery)
{
}

TBackgroundJob::~TBackgroundJob()
{
    // The worker may post to this object until it is joined; once it is,
    // QObject's destructor drops what was posted.
    Cancel();
}

bool TBackgroundJob::Start(TWork work)
{
    if (run_)
        return false;
    auto run = std::make_shared<TJobRun>(reportEvery_);
    run->worker = std::thread([this, run, work = std::move(work)] {
        TJobControl control(*this, run);
        try {
            run->result = work(control);
        } catch (const std::exception &failure) {
            run->error = failureText(failure.what());
        } catch (...) {
            run->error = failureText("");
        }
        QMetaObject::invokeMethod(this, tsan::Posted([this, run] { deliverEnd(run); }), Qt::QueuedConnection);
    });
    run_ = std::move(run);
    shown_ = NoReport;
    return true;
}

void TBackgroundJob::RequestStop()
{
    if (run_)
        run_->stop.store(true);
}

void TBackgroundJob::Wait()
{
    if (run_)
        finish();
}

void TBackgroundJob::Cancel()
{
    if (!run_)
        return;
    run_->stop.store(true);
    run_->worker.join();
    run_.reset();
}

void TBackgroundJob::deliverProgress(const std::shared_ptr<TJobRun> &run)
{
    if (run != run_)
        return;
    run->reportPosted.exchange(false);
    showProgress(run->progress.load());
}

void TBackgroundJob::deliverEnd(const std::shared_ptr<TJobRun> &run)
{
    if (run == run_)
        finish();
}

void TBackgroundJob::finish()
{
    // Ended before anything is emitted, so that a handler may start the
    // next run, or wait, without this run's end being told twice.
    const std::shared_ptr<TJobRun> run = std::move(run_);
    run->worker.join();
    showProgress(run->progress.load());
    emit ended(run->result, run->error);
}

void TBackgroundJob::showProgress(quint64 packed)
{
    if (packed == NoReport || packed == shown_)
        return;
    shown_ = packed;
    emit progressed(int(quint32(packed)), int(quint32(packed >> 32)));
}
