#pragma once

#include <cstdint>
#include <vector>

class QImage;

// A colour as the classic program writes it: 0x00BBGGRR (blue in the high
// byte).
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// The pixel budget of every decoder (bitmaps of every form, JPEG, icon,
// metafile), checked before anything of a picture's size is allocated. No
// picture has more than maxSide pixels on a side or maxPixels in all. A
// picture of up to freePixels may claim them whatever its data holds (a
// compressed bitmap may leave every pixel to its background); a larger one
// may claim no more pixels than its data can describe at its format's
// densest, so that a small file never costs much memory.
struct TPictureLimits {
    int maxSide = 16384;
    std::int64_t maxPixels = 64'000'000;
    std::int64_t freePixels = std::int64_t(1) << 20;
    int maxJpegScans = 500;
};

// Throws EPictureTooLarge unless width by height fits the limits' sides and
// pixels.
void CheckPictureSize(std::int64_t width, std::int64_t height, const TPictureLimits &limits);

// CheckPictureSize, and also throws EPictureTooLarge when width by height is
// over freePixels and over describable, the most pixels that bytes of the
// picture's data can describe.
void CheckPictureClaim(std::int64_t width, std::int64_t height, std::uint64_t bytes, std::uint64_t describable,
                       const TPictureLimits &limits);

// A 24-bit picture held by value. A new bitmap, or the pixels a resize adds,
// are white; an empty bitmap is 0 by 0.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Makes the bitmap width by height, all white.
    void SetSize(int width, int height);

    // The colour of pixel (x, y); white outside the picture.
    TColor Pixel(int x, int y) const;
    // Sets pixel (x, y); a position outside the picture changes nothing.
    void SetPixel(int x, int y, TColor color);
    // Fills left..right-1 by top..bottom-1, clipped to the picture.
    void FillRect(int left, int top, int right, int bottom, TColor color);

    // Row y as width 0x00BBGGRR values.
    const TColor *ScanLine(int y) const { return pixels_.data() + std::size_t(y) * width_; }
    TColor *ScanLine(int y) { return pixels_.data() + std::size_t(y) * width_; }

    bool operator==(const TBitmap &other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor> pixels_;
};

// The bitmap as an opaque QImage (Format_RGB32), for drawing with Qt.
QImage BitmapToQImage(const TBitmap &bitmap);
// The same, written over the pixels of reuse when it is an unshared RGB32
// image of the same size, so that showing a changed picture allocates nothing.
QImage BitmapToQImage(const TBitmap &bitmap, QImage reuse);
// A QImage's colours as a bitmap; alpha is dropped, not blended.
TBitmap BitmapFromQImage(const QImage &image);
