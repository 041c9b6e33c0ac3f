#pragma once

// What Qt's threads guarantee, told to ThreadSanitizer. Qt's libraries are not
// built with it, and their locks are futexes it cannot see: that a pool's
// worker runs a task after it was handed over, that a function posted to an
// event queue runs after it was posted, or that QThread::wait returns after
// the thread's work, would be unknown to it, and what one thread wrote
// and another read after would be reported as a race. Built without
// ThreadSanitizer, each of these is the plain Qt call or nothing.

#include <QFuture>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define VELMIK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMIK_TSAN 1
#endif
#endif

#ifdef VELMIK_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace tsan {

// What this thread did so far happens before whatever a thread does after
// Acquired(token).
inline void Released([[maybe_unused]] const void *token)
{
#ifdef VELMIK_TSAN
    __tsan_release(const_cast<void *>(token));
#endif
}

inline void Acquired([[maybe_unused]] const void *token)
{
#ifdef VELMIK_TSAN
    __tsan_acquire(const_cast<void *>(token));
#endif
}

#ifdef VELMIK_TSAN
// QtConcurrent's map kernel, telling each hand-over of itself: the caller's
// thread hands it to the pool, and each worker its part of the work to the
// others and to the one that finishes it. The pool's threads enter the
// kernel only through these virtual functions, so each acquires before Qt's
// template code or the map's function reads what another thread wrote.
template <typename Iterator, typename Function>
class SeenMapKernel final : public QtConcurrent::MapKernel<Iterator, Function> {
    using Base = QtConcurrent::MapKernel<Iterator, Function>;

public:
    // caller: released when the last worker finished, for the caller's
    // thread to acquire once the kernel's future has finished.
    SeenMapKernel(const void *caller, Iterator begin, Iterator end, Function function)
        : Base(QThreadPool::globalInstance(), begin, end, std::move(function)), caller_(caller)
    {
    }

protected:
    // Run on the caller's thread last before the pool takes the kernel.
    void start() override
    {
        Base::start();
        Released(this);
    }
    bool shouldStartThread() override
    {
        Acquired(this);
        return Base::shouldStartThread();
    }
    bool shouldThrottleThread() override
    {
        Acquired(this);
        return Base::shouldThrottleThread();
    }
    QtConcurrent::ThreadFunctionResult threadFunction() override
    {
        Acquired(this);
        const QtConcurrent::ThreadFunctionResult result = Base::threadFunction();
        Released(this);
        return result;
    }

private:
    // Run by the last worker to leave; it deletes the kernel.
    void asynchronousFinish() override
    {
        Acquired(this);
        Released(caller_);
        Base::asynchronousFinish();
    }

    const void *caller_;
};

// QtConcurrent::run's task, acquiring what the caller's thread released
// before the pool ran it: the pool's thread reads the task first in run().
template <typename Function>
class SeenCall final : public QtConcurrent::StoredFunctionCall<Function> {
    using Base = QtConcurrent::StoredFunctionCall<Function>;

public:
    explicit SeenCall(Function function) : Base(std::make_tuple(std::move(function))) {}
    // The last of the task and its futures to go clears the result store;
    // which is last is told by a count in Qt's library. The caller's thread
    // takes the result under the store's lock, so taking that lock here
    // tells that whatever the caller did to the store came before.
    ~SeenCall() override { QMutexLocker lock(&this->promise.mutex()); }
    void run() override
    {
        Acquired(this);
        Base::run();
    }
};

// A function posted to another thread's event queue. Each move releases
// what the posting thread did at the function's new place, and the last is
// into the queued call; there the receiving thread acquires it before the
// function runs or is dropped unrun.
template <typename Function>
class PostedFunction {
public:
    explicit PostedFunction(Function function) : function_(std::move(function)) { Released(this); }
    PostedFunction(PostedFunction &&other) : function_(std::move(other.function_)) { Released(this); }
    PostedFunction(const PostedFunction &) = delete;
    PostedFunction &operator=(const PostedFunction &) = delete;
    PostedFunction &operator=(PostedFunction &&) = delete;
    ~PostedFunction() { Acquired(this); }
    decltype(auto) operator()()
    {
        Acquired(this);
        return function_();
    }

private:
    Function function_;
};
#endif

// QtConcurrent::blockingMap(sequence, function): what the caller did before
// happens before each call of function, and each call before the return.
template <typename Sequence, typename Function>
void BlockingMap(Sequence &sequence, Function function)
{
#ifdef VELMIK_TSAN
    // As blockingMap does, with its kernel telling each hand-over.
    using Kernel = SeenMapKernel<decltype(sequence.begin()), Function>;
    QFuture<void> future = (new Kernel(&sequence, sequence.begin(), sequence.end(), std::move(function)))
                               ->startAsynchronously();
    future.waitForFinished();
    Acquired(&sequence);
#else
    QtConcurrent::blockingMap(sequence, std::move(function));
#endif
}

// QtConcurrent::run(function) on the global pool: what the caller did before
// happens before function runs. What a function with a result did comes
// with it: the future's result store is locked by code in Qt's headers,
// which ThreadSanitizer sees.
template <typename Function>
auto Run(Function function)
{
#ifdef VELMIK_TSAN
    auto *call = new SeenCall<Function>(std::move(function));
    Released(call);
    return call->start();
#else
    return QtConcurrent::run(std::move(function));
#endif
}

// function, to be posted by QMetaObject::invokeMethod(receiver,
// Posted(function), Qt::QueuedConnection): what the posting thread did
// before happens before function runs on the receiver's thread.
template <typename Function>
auto Posted(Function function)
{
#ifdef VELMIK_TSAN
    return PostedFunction<Function>(std::move(function));
#else
    return function;
#endif
}

// To be called on a thread before it starts: everything it does happens
// before Wait(thread) returns true.
inline void Watch([[maybe_unused]] QThread &thread)
{
#ifdef VELMIK_TSAN
    // QThread::finished is emitted on the thread itself, after its work.
    QObject::connect(&thread, &QThread::finished, &thread, [&thread] { Released(&thread); }, Qt::DirectConnection);
#endif
}

// thread.wait(); when it ended, what it did is seen (see Watch).
inline bool Wait(QThread &thread)
{
    const bool ended = thread.wait();
    if (ended)
        Acquired(&thread);
    return ended;
}

} // namespace tsan
