#pragma once

#include "platform/Bitmap.h"
#include "platform/Picture.h"

#include <QObject>
#include <QString>

#include <QList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenuBar;
class TGlyphHistory;
class TImage;
class TMagnifiedDrawing;

// The glyph editor: the 32×32 glyph (the picture of its Image control), the
// magnified view that follows it (BigImage), drawing with the mouse on
// either, and the history of the user's changes. The window only wires it.
class TGlyphEditor : public QObject {
    Q_OBJECT

public:
    TGlyphEditor(TImage *glyph, TImage *magnified, QObject *parent = nullptr);

    TImage *Glyph() const { return glyph_; }
    TImage *Magnified() const { return magnified_; }
    TGlyphHistory &History() { return *history_; }
    // The menu "Правка" with the glyph's undo and redo (Ctrl+Z,
    // Ctrl+Shift+Z), put into bar before before; gives the two items.
    std::pair<QAction *, QAction *> AddEditMenu(QMenuBar &bar, QAction *before, QObject *owner);
    // The pen items, one for each width from 1: checked one at a time, the
    // one of width checked now; each sets the pen and tells chosen its width.
    void InstallPenItems(const QList<QAction *> &items, int width, std::function<void(int)> chosen);
    TMagnifiedDrawing &Drawing() { return *drawing_; }
    // The glyph as a bitmap, or null while it holds a picture of another kind.
    const TBitmap *Bitmap() const;

    // Repaints the magnified view in target from the picture of source: one
    // 9 by 9 cell per pixel, over the source control's bounds. The cells are
    // drawn when the view is next painted or read.
    void ShowBigImage(TImage *source, TImage *target);
    // A press on the small glyph: the left button sets the pixel at (x, y)
    // black, the right one white, both at once leave it; the step is kept.
    void Press(Qt::MouseButtons buttons, int x, int y);
    // Flips the glyph's pixels (n at (n % width, n / width); ink becomes
    // white, white black) as one step of the history named name, which one
    // undo takes back whole. Pixels outside the glyph are left.
    void FlipPixels(const std::vector<int> &pixels, const QString &name);
    // A blank glyph of the control's size.
    void NewPicture();
    // Loads the picture at path into the glyph.
    void Open(const QString &path);
    // Puts picture into the glyph, as a teaching run shows its samples.
    void Show(const TPicture &picture);
    // Opens the picture at path from anywhere: a 32×32 picture of a kind the
    // classic loader knows opens as Open does; another size, or a kind only
    // Qt's readers know (PNG, GIF, TIFF), is fitted to the glyph or taken as
    // it is, as askFit(width, height) answers (true to fit). False when
    // askFit cancels.
    bool OpenAnyPicture(const QString &path, const std::function<std::optional<bool>(int, int)> &askFit);

signals:
    // The glyph changed, however: drawn on, opened, cleared, undone.
    void changed();
    // A stroke on the magnified view ended.
    void strokeEnded();
    // Undo or redo put another picture into the glyph.
    void restored();

private:
    void glyphChanged();

    TImage *glyph_;
    TImage *magnified_;
    TMagnifiedDrawing *drawing_;
    TGlyphHistory *history_;
    // The glyph as ShowBigImage last took it, for the magnified view's draw.
    TBitmap bigGlyph_;
};
