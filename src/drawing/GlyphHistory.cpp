#include "GlyphHistory.h"

#include "platform/widgets/Image.h"

#include <QUndoCommand>

namespace {
// Only bitmaps are compared pixel by pixel; a picture of another kind was
// put there by a step on purpose, so it counts as a change.
bool SamePicture(const TPicture &a, const TPicture &b)
{
    if (a.Kind() != b.Kind())
        return false;
    if (a.IsBitmap())
        return a.Canvas() == b.Canvas();
    return a.Kind() == TPictureKind::None;
}
} // namespace

class TGlyphHistory::Step : public QUndoCommand {
public:
    Step(TGlyphHistory &history, TPicture before, TPicture after, const QString &name)
        : QUndoCommand(name), history_(history), before_(std::move(before)), after_(std::move(after))
    {
    }

    void undo() override { history_.Restore(before_); }
    // The first redo is the push: the step has already happened.
    void redo() override
    {
        if (done_)
            history_.Restore(after_);
        done_ = true;
    }

private:
    TGlyphHistory &history_;
    const TPicture before_;
    const TPicture after_;
    bool done_ = false;
};

TGlyphHistory::TGlyphHistory(TImage *glyph, QObject *parent)
    : QObject(parent), glyph_(glyph), last_(glyph->picture())
{
}

QAction *TGlyphHistory::CreateUndoAction(QObject *parent)
{
    return stack_.createUndoAction(parent, tr("Отменить"));
}

QAction *TGlyphHistory::CreateRedoAction(QObject *parent)
{
    return stack_.createRedoAction(parent, tr("Повторить"));
}

void TGlyphHistory::Record(const QString &name)
{
    TPicture now = glyph_->picture();
    if (SamePicture(now, last_))
        return;
    TPicture before = std::exchange(last_, now);
    stack_.push(new Step(*this, std::move(before), std::move(now), name));
}

void TGlyphHistory::Forget()
{
    stack_.clear();
    last_ = glyph_->picture();
}

void TGlyphHistory::Restore(const TPicture &picture)
{
    last_ = picture;
    glyph_->setPicture(picture);
    emit restored();
}
