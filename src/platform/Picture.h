#pragma once

#include "platform/Bitmap.h"

#include <QImage>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

class QByteArray;

// A decoded JPEG picture. It shows, but cannot be drawn on.
struct TJPEGImage {
    TBitmap pixels;
    bool grayscale = false;
    bool progressive = false;
};

// An icon: the largest image of the file, with its transparency.
struct TIcon {
    QImage image;
};

// A Windows or enhanced metafile, kept as its bytes; it is not rendered.
struct TMetafile {
    std::vector<std::uint8_t> data;
    bool enhanced = false;
    int width = 0;   // in screen pixels at 96 dpi, when the file says
    int height = 0;
};

enum class TPictureKind { None, Bitmap, Jpeg, Icon, Metafile };

// What an image control holds: nothing, a bitmap, a JPEG picture, an icon or
// a metafile, by value. Only a bitmap can be drawn on or read pixel by pixel.
class TPicture {
public:
    TPicture() = default;
    TPicture(TBitmap bitmap) : graphic_(std::move(bitmap)) {}
    TPicture(TJPEGImage jpeg) : graphic_(std::move(jpeg)) {}
    TPicture(TIcon icon) : graphic_(std::move(icon)) {}
    TPicture(TMetafile metafile) : graphic_(std::move(metafile)) {}

    TPictureKind Kind() const { return TPictureKind(graphic_.index()); }
    bool IsBitmap() const { return Kind() == TPictureKind::Bitmap; }
    int Width() const;
    int Height() const;

    // The glyph's bitmap: a picture of any other kind, or none, is first
    // replaced by an empty (0 by 0) bitmap, which this picture then holds.
    TBitmap &Bitmap();

    // The bitmap to draw on; throws EInvalidGraphicOperation ("Can only
    // modify an image if it contains a bitmap") for any other kind.
    TBitmap &Canvas();
    const TBitmap &Canvas() const;
    // Canvas() pixel reads and writes: they throw as Canvas() does.
    TColor Pixel(int x, int y) const { return Canvas().Pixel(x, y); }
    void SetPixel(int x, int y, TColor color) { Canvas().SetPixel(x, y, color); }

    const TJPEGImage *Jpeg() const { return std::get_if<TJPEGImage>(&graphic_); }
    const TIcon *Icon() const { return std::get_if<TIcon>(&graphic_); }
    const TMetafile *Metafile() const { return std::get_if<TMetafile>(&graphic_); }

    // The picture for display with Qt: a null image for none or a metafile.
    // A bitmap is converted into the pixels of reuse where BitmapToQImage can.
    QImage toQImage(QImage reuse = {}) const;

private:
    std::variant<std::monostate, TBitmap, TJPEGImage, TIcon, TMetafile> graphic_;
};
