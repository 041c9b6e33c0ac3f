#pragma once

// What Qt's threads guarantee, told to ThreadSanitizer. Qt's libraries are not
// built with it, and their locks are futexes it cannot see: that a pool's
// worker runs a task after it was handed over, or that QThread::wait returns
// after the thread's work, would be unknown to it, and what one thread wrote
// and another read after would be reported as a race. Built without
// ThreadSanitizer, each of these is the plain Qt call or nothing.

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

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

// QtConcurrent::blockingMap(sequence, function): what the caller did before
// happens before each call of function, and each call before the return.
template <typename Sequence, typename Function>
void BlockingMap(Sequence &sequence, Function function)
{
    Released(&sequence);
    QtConcurrent::blockingMap(sequence, [&sequence, &function](auto &item) {
        Acquired(&sequence);
        function(item);
        Released(&sequence);
    });
    Acquired(&sequence);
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
