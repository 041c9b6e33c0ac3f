/*
 * Answers size, drawing and display requests by asking which alternative the picture's variant
 * holds. Bitmap() swaps any other content for an empty bitmap, while Canvas() leaves the content
 * alone and throws.
 */
#include "platform/Picture.h"

#include "platform/PictureErrors.h"

int TPicture::Width() const
{
    // Kind() is the variant's index cast to the enum, so TPictureKind and the variant's types must
    // keep the same order; otherwise Jpeg(), Icon() or Metafile() could return null here and be
    // dereferenced.
    switch (Kind()) {
    case TPictureKind::Bitmap: return std::get<TBitmap>(graphic_).Width();
    case TPictureKind::Jpeg: return Jpeg()->pixels.Width();
    case TPictureKind::Icon: return Icon()->image.width();
    case TPictureKind::Metafile: return Metafile()->width;
    case TPictureKind::None: break;
    }
    return 0;
}

int TPicture::Height() const
{
    switch (Kind()) {
    case TPictureKind::Bitmap: return std::get<TBitmap>(graphic_).Height();
    case TPictureKind::Jpeg: return Jpeg()->pixels.Height();
    case TPictureKind::Icon: return Icon()->image.height();
    case TPictureKind::Metafile: return Metafile()->height;
    case TPictureKind::None: break;
    }
    return 0;
}

TBitmap &TPicture::Bitmap()
{
    if (!IsBitmap())
        graphic_ = TBitmap();
    return std::get<TBitmap>(graphic_);
}

TBitmap &TPicture::Canvas()
{
    if (auto *bitmap = std::get_if<TBitmap>(&graphic_))
        return *bitmap;
    throw EInvalidGraphicOperation();
}

const TBitmap &TPicture::Canvas() const
{
    if (auto *bitmap = std::get_if<TBitmap>(&graphic_))
        return *bitmap;
    throw EInvalidGraphicOperation();
}

QImage TPicture::toQImage(QImage reuse) const
{
    switch (Kind()) {
    case TPictureKind::Bitmap: return BitmapToQImage(std::get<TBitmap>(graphic_), std::move(reuse));
    case TPictureKind::Jpeg: return BitmapToQImage(Jpeg()->pixels, std::move(reuse));
    // The icon already holds a QImage, so reuse is left unused.
    case TPictureKind::Icon: return Icon()->image;
    case TPictureKind::Metafile:
    case TPictureKind::None: break;
    }
    return {};
}
