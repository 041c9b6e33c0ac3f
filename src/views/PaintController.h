#pragma once

#include "jobs/BackgroundJob.h"
#include "lessons/LetterTemplates.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolButton;
class TNetworkView;
class TNeuronPaintView;
class TTemplateSheet;
class TViewsHost;

// Painting a letter neuron and the sheet "Шаблон или разность?", both on the
// page "Веса" of the views window: two buttons there (and two items of
// "Вид") show them, the sheet in place of the maps. What is painted goes
// into the lesson's network through its session, which keeps the taught
// weights and the undo. The averages of the taught glyphs and "Проверить"
// read their folders on a job of their own, one at a time, so that the
// views answer while they read.
class TPaintController : public QObject {
public:
    // openView shows the views window, making it when first asked; testFolder
    // gives the folder "Проверить" reads.
    TPaintController(TViewsHost &host, std::function<TNetworkView &()> openView, std::function<QString()> testFolder);
    ~TPaintController() override;

    // Adds "Рисовать нейрон" and "Шаблон или разность?" to viewMenu before
    // the item before (at the end for null).
    void InstallItems(QMenu &viewMenu, QAction *before);
    // Adds the buttons and panels to the page "Веса" of view, once made.
    void Attach(TNetworkView &view);

    // Handlers of the items and buttons. Check, and StartFromAverage or
    // showing the sheet before the averages are read, start the job and
    // return; while it works, Check and StartFromAverage do nothing.
    void ShowPainting(bool on);
    void ShowTemplates(bool on);
    void Check();
    void ClearLetter();
    void StartFromAverage();
    void Undo();
    void Restore();

    // The undo of a stroke when the paint tools are in sight in window, the
    // views window; null elsewhere.
    QAction *PageUndo(const QWidget *window) const;
    // Whether the averages or a check are being read.
    bool Working() const { return job_.Running(); }
    // Blocks until the reading ends, then delivers its end.
    void WaitForWork() { job_.Wait(); }

    TNeuronPaintView *PaintView() const { return paint_; }
    TTemplateSheet *Sheet() const { return sheet_; }
    QToolButton *PaintButton() const { return paintButton_; }
    QToolButton *SheetButton() const { return sheetButton_; }
    QAction *PaintItem() const { return paintItem_; }
    QAction *SheetItem() const { return sheetItem_; }
    QAction *UndoItem() const { return undoItem_; }

protected:
    // Keeps the maps hidden while the sheet stands in for them, however the
    // views window shows them again for another kind of network.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The panels follow the network held.
    void follow();
    void showPaint();
    void showSheet();
    // The averages of the glyphs the whole-glyph network is taught, once read
    // for the folders taught now; null before.
    const TGlyphAverages *averages() const;
    // Starts reading the averages unless the job works; a failure for the
    // same folders is read again only when asked.
    void readAverages(bool again);
    void startFrom(int letter, double strength, const TGlyphAverages &glyphs);
    void ended(const QVariant &result, const QString &error);
    void averagesEnded(const QVariant &result, const QString &error);
    void checkEnded(const QVariant &result, const QString &error);
    void setWorking(bool working);

    TViewsHost &host_;
    std::function<TNetworkView &()> openView_;
    std::function<QString()> testFolder_;
    TNetworkView *view_ = nullptr;
    TNeuronPaintView *paint_ = nullptr;
    TTemplateSheet *sheet_ = nullptr;
    QToolButton *paintButton_ = nullptr;
    QToolButton *sheetButton_ = nullptr;
    QAction *paintItem_ = nullptr;
    QAction *sheetItem_ = nullptr;
    QAction *undoItem_ = nullptr;
    std::optional<TGlyphAverages> averages_;
    QStringList averagedFolders_;
    // The folders being read, or whose reading failed with failure_.
    QStringList readingFolders_;
    QString failure_;
    // What the job reads; a letter and strength to start from the average
    // once it is read.
    enum class TWork { None, Averages, Check };
    TWork working_ = TWork::None;
    std::optional<std::pair<int, double>> startPending_;
    // Counts the networks held: a check of one replaced since is dropped.
    int network_ = 0;
    int checked_ = 0;
    // Last: its end is never delivered to members already gone.
    TBackgroundJob job_;
};
