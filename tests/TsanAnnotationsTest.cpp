#include "platform/TsanAnnotations.h"

#include <QCoreApplication>
#include <QException>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Each helper does what the plain Qt call does. Under ThreadSanitizer
// (scripts/tsan.sh) each also hands over data written just before on one
// thread and read on another, the second round through the pool's threads
// already idle, which Qt's locks hand over unseen: a report fails the test.
namespace {

// An exception thrown on a pool's thread, as the caller receives it.
std::string messageOf(const QUnhandledException &failure)
{
    try {
        std::rethrow_exception(failure.exception());
    } catch (const std::exception &inner) {
        return inner.what();
    }
}

TEST(TsanAnnotationsTest, BlockingMapCallsTheFunctionOnceForEachItemAndReturnsAfterAll)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Written here, read by the calls; their writes read after.
        std::vector<int> input(1000);
        std::iota(input.begin(), input.end(), round);
        std::vector<int> items(input.size());
        std::iota(items.begin(), items.end(), 0);
        std::vector<int> output(input.size(), -1);
        tsan::BlockingMap(items, [&](int &item) {
            output[std::size_t(item)] = 2 * input[std::size_t(item)];
            item = -item;
        });
        for (std::size_t i = 0; i < input.size(); ++i) {
            ASSERT_EQ(output[i], 2 * (int(i) + round)) << i;
            ASSERT_EQ(items[i], -int(i)) << i;
        }
    }
    std::vector<int> none;
    tsan::BlockingMap(none, [](int &) { FAIL() << "called for no item"; });

    std::vector<int> items{1, 2, 3};
    try {
        tsan::BlockingMap(items, [](int item) {
            if (item == 2)
                throw std::runtime_error("item 2");
        });
        FAIL() << "nothing thrown";
    } catch (const QUnhandledException &failure) {
        EXPECT_EQ(messageOf(failure), "item 2");
    }
}

TEST(TsanAnnotationsTest, RunGivesTheFunctionsResultOrItsExceptionThroughTheFuture)
{
    // More jobs than threads, so that some go to a thread that has finished
    // one already; the caller writes each job's input just before it starts.
    const int jobs = 4 * std::max(1, QThread::idealThreadCount());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::vector<int>> inputs{std::size_t(jobs)};
        std::vector<QFuture<std::vector<int>>> futures;
        for (int job = 0; job < jobs; ++job) {
            std::vector<int> &input = inputs[std::size_t(job)];
            input.assign(std::size_t(100 + job), round);
            futures.push_back(tsan::Run([&input, job] {
                std::vector<int> result = input;
                result.push_back(job);
                return result;
            }));
        }
        for (int job = 0; job < jobs; ++job) {
            QFuture<std::vector<int>> &future = futures[std::size_t(job)];
            future.waitForFinished();
            const std::vector<int> result = future.takeResult();
            ASSERT_EQ(result.size(), std::size_t(101 + job)) << job;
            EXPECT_EQ(result.front(), round) << job;
            EXPECT_EQ(result.back(), job);
        }
    }

    QFuture<int> failed = tsan::Run([]() -> int { throw std::runtime_error("job failed"); });
    try {
        failed.result();
        FAIL() << "nothing thrown";
    } catch (const QUnhandledException &failure) {
        EXPECT_EQ(messageOf(failure), "job failed");
    }
}

TEST(TsanAnnotationsTest, APostedFunctionRunsOnceOnTheReceiversThreadOrIsDroppedUnrun)
{
    QObject receiver;
    std::vector<int> received;
    bool onReceiversThread = false;
    int runs = 0;
    QSemaphore posted;
    // Not joined before the post is delivered: nothing but the post
    // hands the worker's data to this thread.
    std::thread worker([&] {
        std::vector<int> found(100);
        std::iota(found.begin(), found.end(), 7);
        QMetaObject::invokeMethod(&receiver, tsan::Posted([&, found = std::move(found)] {
                                      received = found;
                                      onReceiversThread = QThread::currentThread() == receiver.thread();
                                      ++runs;
                                  }),
                                  Qt::QueuedConnection);
        posted.release();
    });
    posted.acquire();
    QCoreApplication::sendPostedEvents(&receiver);
    worker.join();
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onReceiversThread);
    ASSERT_EQ(received.size(), 100u);
    EXPECT_EQ(received.front(), 7);
    EXPECT_EQ(received.back(), 106);

    // A receiver gone before the post is delivered drops it unrun, here.
    auto gone = std::make_unique<QObject>();
    auto held = std::make_shared<std::vector<int>>(100, 1);
    const std::weak_ptr<std::vector<int>> watched = held;
    std::thread late([&, target = gone.get(), held = std::move(held)]() mutable {
        (*held)[0] = 2;
        QMetaObject::invokeMethod(target, tsan::Posted([&runs, held = std::move(held)] { runs += (*held)[0]; }),
                                  Qt::QueuedConnection);
        posted.release();
    });
    posted.acquire();
    gone.reset();
    EXPECT_TRUE(watched.expired());
    late.join();
    EXPECT_EQ(runs, 1);
}

} // namespace
