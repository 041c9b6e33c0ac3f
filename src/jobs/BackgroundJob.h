#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class TBackgroundJob;
// The state one Start shares between the owner and its worker.
struct TJobRun;

// What a background job's work is handed on its worker thread.
class TJobControl {
public:
    // Tells the owner how far the work has come; done and total are counts.
    // Cheap enough to call for every item: a report is sent on only while
    // none is on its way and the job's interval has passed since the last
    // one sent, so the owner sees the latest, never a queue of stale ones.
    // One held back waits for a later report or for the end.
    void Progress(int done, int total);
    // True once the owner asked the work to stop.
    bool StopRequested() const;
    // The same request as the core's loops take it.
    const std::atomic<bool> *StopRequest() const;

private:
    friend class TBackgroundJob;
    TJobControl(TBackgroundJob &job, std::shared_ptr<TJobRun> run) : job_(job), run_(std::move(run)) {}
    TBackgroundJob &job_;
    std::shared_ptr<TJobRun> run_;
};

// Runs one function at a time on a worker thread of its own and tells its
// progress and its end by signals delivered on the thread the job lives on,
// so that a window shows them without polling and without locks. The work
// must own (or copy) all it reads: nothing of the owner is shared with it
// but the stop request and the reports.
class TBackgroundJob : public QObject {
    Q_OBJECT

public:
    // The work: its result travels in the ended signal; an exception it
    // throws becomes the error text instead.
    using TWork = std::function<QVariant(TJobControl &control)>;

    // As often as a progress bar needs to move smoothly.
    static constexpr std::chrono::milliseconds ReportInterval{50};

    explicit TBackgroundJob(QObject *parent = nullptr) : TBackgroundJob(ReportInterval, parent) {}
    // reportEvery: the least time between two reports sent to the owner.
    explicit TBackgroundJob(std::chrono::nanoseconds reportEvery, QObject *parent = nullptr);
    // Asks the running work to stop and waits for it; nothing of it is
    // delivered afterwards.
    ~TBackgroundJob() override;

    // Begins work on a new worker thread; false, starting nothing, while
    // earlier work has not yet delivered its end.
    bool Start(TWork work);
    // True from Start until the end is being delivered, or the work is
    // cancelled.
    bool Running() const { return run_ != nullptr; }
    // Asks the running work to stop; it ends when it next looks.
    void RequestStop();
    // Blocks until the work returns, then delivers its last progress and
    // its end before it returns itself. The work must not wait for the
    // owner's thread meanwhile.
    void Wait();
    // Asks the running work to stop, waits for it and drops whatever it
    // found: nothing more is delivered for it.
    void Cancel();

signals:
    // The work's latest report, in the order reported, never the same one
    // twice in a row; the last one reported always comes before ended.
    void progressed(int done, int total);
    // Once per Start unless cancelled: the work's result and an empty
    // error, or an invalid result and the failure's message.
    void ended(const QVariant &result, const QString &error);

private:
    friend class TJobControl;
    // Run on the owner's thread for what the worker posted; what belongs to
    // a run that has already ended is dropped.
    void deliverProgress(const std::shared_ptr<TJobRun> &run);
    void deliverEnd(const std::shared_ptr<TJobRun> &run);
    // Joins the worker, then emits the last progress and the end.
    void finish();
    void showProgress(quint64 packed);

    // Owner's thread only: the run whose end is not yet delivered, and the
    // report last emitted for it.
    std::shared_ptr<TJobRun> run_;
    quint64 shown_;
    std::chrono::nanoseconds reportEvery_;
};
