#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

// A common open or save dialog kept for the life of its window. Each
// confirmed use leaves the chosen file name and filter entry behind, and the
// next use starts from them; a command sets only InitialDir before Execute.
class TFileDialog {
public:
    enum Kind { Open, Save };

    // filter: entries "description|pattern|description|pattern...".
    TFileDialog(Kind kind, const QString &filter, QWidget *parent);

    Kind kind() const { return kind_; }
    // The name filters as the dialog lists them, one per entry.
    const QStringList &nameFilters() const { return nameFilters_; }

    QString InitialDir;
    // The last confirmed full path; empty until a use is confirmed.
    QString FileName;
    // The selected filter entry, 1 for the first.
    int FilterIndex = 1;

    // Shows the dialog; true when the user confirmed a file name.
    bool Execute();

    // Shows a configured dialog and answers whether it was accepted. Tests
    // replace it to play the user's part without a modal loop.
    using Runner = std::function<bool(QFileDialog &)>;
    void setRunner(Runner runner) { runner_ = std::move(runner); }

private:
    Kind kind_;
    QStringList nameFilters_;
    QWidget *parent_;
    Runner runner_;
};
