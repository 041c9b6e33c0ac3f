#pragma once

#include "platform/Bitmap.h"
#include "session/LessonSession.h"

#include <QString>

#include <vector>

class QWidget;

// What the views need of the window that holds them, and nothing more: the
// lesson itself they read and change through its session.
class TViewsHost {
public:
    virtual ~TViewsHost() = default;
    // The window that the views are placed beside and belong to.
    virtual QWidget &Window() = 0;
    // The lesson behind the window.
    virtual TLessonSession &Session() = 0;
    // The window's glyph, or null while it holds a picture that is no bitmap.
    virtual const TBitmap *Glyph() const = 0;
    // Opens the sample at path into the glyph as "Открыть" does, and shows
    // the page that recognises it.
    virtual void OpenSample(const QString &path) = 0;
    // Flips the glyph's pixels (n at (n % width, n / width)) as one step of
    // the glyph's history named step, which one undo takes back whole.
    virtual void FlipGlyphPixels(const std::vector<int> &pixels, const QString &step) = 0;
};
