#pragma once

#include <QListWidget>

// The runs of a session as the learning page lists them: each item a run's
// name and, on a line under it, the class's guess. No item is wider than
// the list: every line too long is elided at its end, where the item's
// tooltip gives it whole, so that nothing hides beyond a sideways scroll.
// The list is tall enough for a few runs with their guesses before it
// scrolls.
class TRunList : public QListWidget {
public:
    // Runs of two lines in sight at the list's least height.
    static constexpr int RunsInSight = 3;

    explicit TRunList(QWidget *parent = nullptr);
};
