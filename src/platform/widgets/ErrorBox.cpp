/*
 * Runs event handlers so that their exceptions end in an error box, and puts off work until the
 * outermost handler has returned. Guard counts nesting in depth; WhenIdle queues functions while
 * that count is above zero, and Guard runs them when it drops back to zero.
 */
#include "platform/widgets/ErrorBox.h"

#include "platform/widgets/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <new>
#include <vector>

namespace {
ErrorBoxHook &hook()
{
    static ErrorBoxHook instance;
    return instance;
}
int depth = 0;
std::vector<std::function<void()>> &idleQueue()
{
    static std::vector<std::function<void()>> queue;
    return queue;
}
}

void ShowErrorBox(const QString &message)
{
    const QString text = ErrorBoxText(message);
    if (hook()) {
        hook()(AppTitle, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, AppTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void SetErrorBoxHook(ErrorBoxHook newHook)
{
    hook() = std::move(newHook);
}

void Guard(const std::function<void()> &handler)
{
    ++depth;
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorBox(ExceptionMessage(error));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
    --depth;
    if (depth == 0 && !idleQueue().empty()) {
        // The queue is emptied before anything runs, because a function may enter Guard again and
        // queue or run more, which would disturb a loop over the live vector.
        auto pending = std::move(idleQueue());
        idleQueue().clear();
        for (auto &fn : pending)
            fn();
    }
}

int GuardDepth()
{
    return depth;
}

void WhenIdle(std::function<void()> fn)
{
    if (depth == 0)
        fn();
    else
        idleQueue().push_back(std::move(fn));
}

bool CloseWaitsForHandlers(QWidget &window)
{
    // The close asked for while handlers ran, kept on the window itself.
    static const char *const Asked = "velmikCloseAsked";
    if (depth == 0) {
        // Clears the mark so that a later close during a handler is queued afresh.
        window.setProperty(Asked, false);
        return false;
    }
    if (!window.property(Asked).toBool()) {
        window.setProperty(Asked, true);
        // QPointer turns null if the window is destroyed before the queue runs.
        WhenIdle([target = QPointer<QWidget>(&window)] {
            if (target)
                target->close();
        });
    }
    return true;
}
