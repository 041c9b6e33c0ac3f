#pragma once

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
// weights and the undo.
class TPaintController : public QObject {
public:
    // openView shows the views window, making it when first asked; testFolder
    // gives the folder "Проверить" reads; tested is told after a test has
    // given the network other glyphs.
    TPaintController(TViewsHost &host, std::function<TNetworkView &()> openView, std::function<QString()> testFolder,
                     std::function<void()> tested);
    ~TPaintController() override;

    // Adds "Рисовать нейрон" and "Шаблон или разность?" to viewMenu before
    // the item before (at the end for null).
    void InstallItems(QMenu &viewMenu, QAction *before);
    // Adds the buttons and panels to the page "Веса" of view, once made.
    void Attach(TNetworkView &view);

    // Handlers of the items and buttons.
    void ShowPainting(bool on);
    void ShowTemplates(bool on);
    void Check();
    void ClearLetter();
    void StartFromAverage();
    void Undo();
    void Restore();

    TNeuronPaintView *PaintView() const { return paint_; }
    TTemplateSheet *Sheet() const { return sheet_; }
    QToolButton *PaintButton() const { return paintButton_; }
    QToolButton *SheetButton() const { return sheetButton_; }
    QAction *PaintItem() const { return paintItem_; }
    QAction *SheetItem() const { return sheetItem_; }

protected:
    // Keeps the maps hidden while the sheet stands in for them, however the
    // views window shows them again for another kind of network.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The panels follow the network held.
    void follow();
    void showPaint();
    void showSheet();
    // The averages of the glyphs the whole-glyph network is taught, read
    // when first needed and again when the taught folders change.
    const TGlyphAverages &averages();

    TViewsHost &host_;
    std::function<TNetworkView &()> openView_;
    std::function<QString()> testFolder_;
    std::function<void()> tested_;
    TNetworkView *view_ = nullptr;
    TNeuronPaintView *paint_ = nullptr;
    TTemplateSheet *sheet_ = nullptr;
    QToolButton *paintButton_ = nullptr;
    QToolButton *sheetButton_ = nullptr;
    QAction *paintItem_ = nullptr;
    QAction *sheetItem_ = nullptr;
    std::optional<TGlyphAverages> averages_;
    QStringList averagedFolders_;
};
