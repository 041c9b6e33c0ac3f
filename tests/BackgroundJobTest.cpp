#include "jobs/BackgroundJob.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using TPair = std::pair<int, int>;

// A job whose signals are written down as they arrive, with whether each
// came on the test's own thread. The worker is held by semaphores the test
// releases, never by time; the job sends each report on at once unless a
// test asks for an interval.
class BackgroundJobTest : public testing::Test {
protected:
    void SetUp() override { watch(); }

    void watch()
    {
        QObject::connect(job.get(), &TBackgroundJob::progressed, job.get(), [this](int done, int total) {
            onOwnThread = onOwnThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            progress.emplace_back(done, total);
        });
        QObject::connect(job.get(), &TBackgroundJob::ended, job.get(),
                         [this](const QVariant &result, const QString &error) {
                             onOwnThread = onOwnThread &&
                                           QThread::currentThread() == QCoreApplication::instance()->thread();
                             ends.emplace_back(result, error);
                         });
    }
    // Delivers what the worker has posted so far.
    void deliver() { QCoreApplication::sendPostedEvents(job.get()); }
    // Runs the event loop until the end arrives by itself.
    void awaitEnd()
    {
        const std::size_t before = ends.size();
        while (ends.size() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    std::unique_ptr<TBackgroundJob> job = std::make_unique<TBackgroundJob>(std::chrono::nanoseconds(0));
    std::vector<TPair> progress;
    std::vector<std::pair<QVariant, QString>> ends;
    bool onOwnThread = true;
    QSemaphore reported, proceed;
};

TEST_F(BackgroundJobTest, ProgressComesInOrderOnTheOwnersThreadAndTheEndOnceWithTheResult)
{
    ASSERT_TRUE(job->Start([this](TJobControl &control) {
        for (int done = 1; done <= 3; ++done) {
            control.Progress(done, 3);
            reported.release();
            proceed.acquire();
        }
        return QVariant(42);
    }));
    for (int done = 1; done <= 3; ++done) {
        SCOPED_TRACE(done);
        reported.acquire();
        deliver();
        EXPECT_EQ(progress.size(), std::size_t(done));
        EXPECT_EQ(progress.back(), TPair(done, 3));
        EXPECT_TRUE(ends.empty());
        EXPECT_TRUE(job->Running());
        proceed.release();
    }
    awaitEnd();
    deliver();
    QCoreApplication::processEvents();
    EXPECT_EQ(progress, (std::vector<TPair>{{1, 3}, {2, 3}, {3, 3}}));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, QVariant(42));
    EXPECT_EQ(ends[0].second, QString());
    EXPECT_FALSE(job->Running());
    EXPECT_TRUE(onOwnThread);
}

// Reports made while one is on its way reach the owner as the latest alone;
// the last one reported comes before the end even when waited for.
TEST_F(BackgroundJobTest, ReportsAreCoalescedAndTheLastComesBeforeTheEnd)
{
    ASSERT_TRUE(job->Start([this](TJobControl &control) {
        for (int done = 1; done <= 500; ++done)
            control.Progress(done, 1000);
        reported.release();
        proceed.acquire();
        for (int done = 501; done <= 1000; ++done)
            control.Progress(done, 1000);
        control.Progress(1000, 1000);
        return QVariant(QStringLiteral("готово"));
    }));
    reported.acquire();
    deliver();
    EXPECT_EQ(progress, (std::vector<TPair>{{500, 1000}}));
    proceed.release();
    // Wait delivers at once: nothing of the run is left to the event loop.
    job->Wait();
    EXPECT_EQ(progress, (std::vector<TPair>{{500, 1000}, {1000, 1000}}));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, QVariant(QStringLiteral("готово")));
    deliver();
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_TRUE(onOwnThread);
}

// However fast the machine, an hour does not pass between the reports: the
// first is sent on, the rest wait for the end, which brings the latest.
TEST_F(BackgroundJobTest, ReportsCloserThanTheIntervalWaitForTheEnd)
{
    job = std::make_unique<TBackgroundJob>(std::chrono::hours(1));
    watch();
    ASSERT_TRUE(job->Start([this](TJobControl &control) {
        for (int done = 1; done <= 3; ++done) {
            control.Progress(done, 3);
            reported.release();
            proceed.acquire();
        }
        return QVariant();
    }));
    for (int done = 1; done <= 3; ++done) {
        reported.acquire();
        deliver();
        proceed.release();
    }
    awaitEnd();
    EXPECT_EQ(progress, (std::vector<TPair>{{1, 3}, {3, 3}}));
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(BackgroundJobTest, AFailureBecomesTheErrorAndTheNextStartRuns)
{
    struct Case {
        const char *name;
        std::function<void()> fail;
        QString error;
    };
    const Case cases[] = {
        {"the program's own", [] { throw Exception("Не читается «А_1.bmp»"); }, "Не читается «А_1.bmp»"},
        {"a library's", [] { throw std::runtime_error("bad"); }, "bad"},
        {"without a message", [] { throw std::runtime_error(""); }, "Unknown error"},
        {"no std::exception", [] { throw 7; }, "Unknown error"},
    };
    for (const Case &kase : cases) {
        SCOPED_TRACE(kase.name);
        ends.clear();
        progress.clear();
        ASSERT_TRUE(job->Start([&kase](TJobControl &control) {
            control.Progress(1, 2);
            kase.fail();
            return QVariant(1);
        }));
        awaitEnd();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_FALSE(ends[0].first.isValid());
        EXPECT_EQ(ends[0].second, kase.error);
        EXPECT_EQ(progress, (std::vector<TPair>{{1, 2}}));
        EXPECT_FALSE(job->Running());
    }
}

TEST_F(BackgroundJobTest, AStopRequestReachesTheWork)
{
    // Harmless with nothing running.
    job->RequestStop();
    ASSERT_TRUE(job->Start([this](TJobControl &control) {
        const bool stoppedAtFirst = control.StopRequested();
        reported.release();
        while (!control.StopRequested())
            std::this_thread::yield();
        return QVariant(!stoppedAtFirst && control.StopRequest()->load());
    }));
    reported.acquire();
    EXPECT_TRUE(job->Running());
    job->RequestStop();
    job->Wait();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, QVariant(true));
    EXPECT_FALSE(job->Running());
}

// Cancelled, or destroyed, while the work runs and a report is on its way:
// the work is asked to stop and waited for, and nothing more arrives.
TEST_F(BackgroundJobTest, CancelOrDestructionWaitsForTheWorkAndDeliversNothing)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cancelled");
        auto returned = std::make_shared<std::atomic<bool>>(false);
        ASSERT_TRUE(job->Start([this, returned](TJobControl &control) {
            control.Progress(1, 2);
            reported.release();
            while (!control.StopRequested())
                std::this_thread::yield();
            control.Progress(2, 2);
            returned->store(true);
            return QVariant(1);
        }));
        reported.acquire();
        if (destroy)
            job.reset();
        else
            job->Cancel();
        EXPECT_TRUE(returned->load());
        QCoreApplication::processEvents();
        EXPECT_TRUE(progress.empty());
        EXPECT_TRUE(ends.empty());
        if (!destroy) {
            EXPECT_FALSE(job->Running());
        }
    }
}

// An end waited for is still in the event queue when the next run begins:
// it is not taken for the next run's.
TEST_F(BackgroundJobTest, AnEarlierRunsEndIsNotTakenForTheNextOnes)
{
    ASSERT_TRUE(job->Start([](TJobControl &control) {
        control.Progress(1, 1);
        return QVariant(1);
    }));
    job->Wait();
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_TRUE(job->Start([this](TJobControl &) {
        reported.release();
        proceed.acquire();
        return QVariant(2);
    }));
    reported.acquire();
    EXPECT_FALSE(job->Start([](TJobControl &) { return QVariant(3); }));
    deliver();
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_TRUE(job->Running());
    proceed.release();
    awaitEnd();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1].first, QVariant(2));
    EXPECT_EQ(progress, (std::vector<TPair>{{1, 1}}));
    EXPECT_TRUE(onOwnThread);
}

} // namespace
