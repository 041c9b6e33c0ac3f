#include "drawing/GlyphEditor.h"

#include "drawing/GlyphHistory.h"
#include "drawing/MagnifiedDrawing.h"
#include "glyph/Glyph.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Image.h"
#include "teaching/PictureImport.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QImage>
#include <QStringList>

#include <algorithm>

TGlyphEditor::TGlyphEditor(TImage *glyph, TImage *magnified, QObject *parent)
    : QObject(parent), glyph_(glyph), magnified_(magnified),
      drawing_(new TMagnifiedDrawing(magnified, [glyph]() -> TBitmap & { return glyph->picture().Canvas(); }, this)),
      history_(new TGlyphHistory(glyph, this))
{
    // Without its built-in picture the glyph starts blank, still drawable.
    if (!glyph_->picture().IsBitmap())
        NewPicture();
    connect(glyph_, &TImage::pictureChanged, this, &TGlyphEditor::glyphChanged);
    connect(drawing_, &TMagnifiedDrawing::glyphChanged, this, [this] { Guard([this] { glyph_->changed(); }); });
    connect(drawing_, &TMagnifiedDrawing::strokeEnded, this, &TGlyphEditor::strokeEnded);
    connect(history_, &TGlyphHistory::restored, this, &TGlyphEditor::restored);
}

const TBitmap *TGlyphEditor::Bitmap() const
{
    const TPicture &picture = glyph_->picture();
    return picture.IsBitmap() ? &picture.Canvas() : nullptr;
}

void TGlyphEditor::ShowBigImage(TImage *source, TImage *target)
{
    // A glyph that is no bitmap leaves the view white, and Canvas() raises.
    if (!source->picture().IsBitmap()) {
        target->picture().Bitmap().SetSize(target->width(), target->height());
        target->changed();
    }
    // A teaching run shows samples faster than any screen: the glyph is
    // taken now, and its 288 by 288 cells drawn once a frame, over the same
    // pixels every time.
    bigGlyph_ = source->picture().Canvas();
    target->changeLater([this, width = source->width(), height = source->height(), viewWidth = target->width(),
                         viewHeight = target->height()](TPicture &view) {
        DrawMagnifiedGlyph(bigGlyph_, width, height, viewWidth, viewHeight, view.Bitmap());
    });
}

void TGlyphEditor::Press(Qt::MouseButtons buttons, int x, int y)
{
    TBitmap &glyph = glyph_->picture().Canvas();
    PressGlyphPixel(glyph, buttons.testFlag(Qt::LeftButton), buttons.testFlag(Qt::RightButton), x, y);
    glyph_->changed();
    history_->Record(tr("точку"));
}

void TGlyphEditor::FlipPixels(const std::vector<int> &pixels, const QString &name)
{
    TBitmap &glyph = glyph_->picture().Canvas();
    for (int pixel : pixels) {
        const int x = pixel % std::max(1, glyph.Width()), y = pixel / std::max(1, glyph.Width());
        if (pixel >= 0 && y < glyph.Height())
            glyph.SetPixel(x, y, glyph.Pixel(x, y) == clWhite ? clBlack : clWhite);
    }
    glyph_->changed();
    history_->Record(name);
}

void TGlyphEditor::NewPicture()
{
    glyph_->setPicture(TBitmap(glyph_->width(), glyph_->height()));
}

void TGlyphEditor::Open(const QString &path)
{
    glyph_->LoadFromFile(path);
}

void TGlyphEditor::Show(const TPicture &picture)
{
    glyph_->setPicture(picture);
}

std::pair<QAction *, QAction *> TGlyphEditor::AddEditMenu(QMenuBar &bar, QAction *before, QObject *owner)
{
    auto *menu = new QMenu(tr("Правка"), &bar);
    menu->setObjectName(QStringLiteral("EditMenu"));
    QAction *undo = history_->CreateUndoAction(owner);
    undo->setObjectName(QStringLiteral("UndoItem"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = history_->CreateRedoAction(owner);
    redo->setObjectName(QStringLiteral("RedoItem"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    menu->addAction(undo);
    menu->addAction(redo);
    bar.insertMenu(before, menu);
    return {undo, redo};
}

void TGlyphEditor::InstallPenItems(const QList<QAction *> &items, int width, std::function<void(int)> chosen)
{
    auto *pens = new QActionGroup(this);
    for (int n = 1; n <= int(items.size()); ++n) {
        pens->addAction(items[n - 1]);
        connect(items[n - 1], &QAction::triggered, this, [this, n, chosen] {
            drawing_->SetPenWidth(n);
            chosen(n);
        });
    }
    drawing_->SetPenWidth(width);
    items[width - 1]->setChecked(true);
}

bool TGlyphEditor::OpenAnyPicture(const QString &path, const std::function<std::optional<bool>(int, int)> &askFit)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool classic = QStringList{"bmp", "jpg", "jpeg", "ico", "wmf", "emf"}.contains(suffix);
    QImage picture;
    try {
        picture = ReadImportPicture(path);
    } catch (const Exception &) {
        // The classic loader then says what is wrong, in its own words.
        if (!classic)
            throw;
    }
    if (!picture.isNull() && (!classic || picture.size() != QSize(32, 32))) {
        const std::optional<bool> fit = askFit(picture.width(), picture.height());
        if (!fit)
            return false;
        if (*fit || !classic) {
            Show(*fit ? GlyphFromPicture(picture) : BitmapFromQImage(picture));
            return true;
        }
    }
    Open(path);
    return true;
}

void TGlyphEditor::glyphChanged()
{
    // Whatever changed the glyph, the view shows it as it is now. A glyph
    // that is no bitmap shows as a white view here without a word: the
    // commands that repaint the view on purpose (a click, "Открыть") say why.
    if (glyph_->picture().IsBitmap())
        ShowBigImage(glyph_, magnified_);
    else {
        magnified_->picture().Bitmap().SetSize(magnified_->width(), magnified_->height());
        magnified_->changed();
    }
    emit changed();
}
