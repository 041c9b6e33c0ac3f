/*
 * Holds a picture as one row-by-row array of colours and converts it to and from QImage, with
 * limits a picture's size can be checked against. Nothing here calls those checks, so a caller
 * runs them before it allocates. Single-pixel access and fills clip to the picture, while the
 * conversions go through whole scan lines and swap the order of red and blue.
 */
#include "platform/Bitmap.h"

#include "platform/PictureErrors.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// "64 million" for a count of whole millions, else the count.
std::string pixelCountText(std::int64_t pixels)
{
    if (pixels >= 1'000'000 && pixels % 1'000'000 == 0)
        return std::to_string(pixels / 1'000'000) + " million";
    return std::to_string(pixels);
}

} // namespace

void CheckPictureSize(std::int64_t width, std::int64_t height, const TPictureLimits &limits)
{
    // The sides are tested first, so the product is formed only when neither exceeds maxSide.
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
        throw EPictureTooLarge(width, height,
                               "Picture is too large (" + std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels; at most " + std::to_string(limits.maxSide) + " on a side and " +
                                   pixelCountText(limits.maxPixels) + " in all)");
}

void CheckPictureClaim(std::int64_t width, std::int64_t height, std::uint64_t bytes, std::uint64_t describable,
                       const TPictureLimits &limits)
{
    CheckPictureSize(width, height, limits);
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // Up to freePixels a picture passes whatever its data; above that, describable must cover
    // every pixel. The byte count only goes into the error.
    if (pixels > std::uint64_t(limits.freePixels) && pixels > describable)
        throw EPictureTooLarge(width, height,
                               "Picture is larger than its data can describe (" + std::to_string(width) + " x " +
                                   std::to_string(height) + " pixels from " + std::to_string(bytes) +
                                   (bytes == 1 ? " byte)" : " bytes)"),
                               bytes);
}

TBitmap::TBitmap(int width, int height)
{
    SetSize(width, height);
}

void TBitmap::SetSize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One empty side empties both: 5 by 0 becomes 0 by 0.
    if (width_ == 0 || height_ == 0)
        width_ = height_ = 0;
    // Every pixel turns white, even when the size stays the same.
    pixels_.assign(std::size_t(width_) * std::size_t(height_), clWhite);
}

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clWhite;
    return pixels_[std::size_t(y) * width_ + x];
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // The index is widened before multiplying, so it can't overflow int; the mask keeps the top
    // byte 0.
    pixels_[std::size_t(y) * width_ + x] = color & 0xFFFFFF;
}

void TBitmap::FillRect(int left, int top, int right, int bottom, TColor color)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    // Right and bottom are exclusive. Without this return, a rectangle wholly outside would hand
    // std::fill a reversed range.
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y)
        std::fill(ScanLine(y) + left, ScanLine(y) + right, color & 0xFFFFFF);
}

namespace {

QRgb toQRgb(TColor color)
{
    // Red is the lowest byte of TColor but the third of QRgb: 0x332211 becomes 0xFF112233.
    return 0xFF000000u | (color & 0x00FF00u) | (color >> 16 & 0xFFu) | (color & 0xFFu) << 16;
}

// Eight pixels at a time, so that the compiler turns the loop into vector code
// at the build's own optimisation level.
void rowToQRgb(const TColor *__restrict from, QRgb *__restrict to, int width)
{
    int x = 0;
    for (; x + 8 <= width; x += 8)
        for (int k = 0; k < 8; ++k)
            to[x + k] = toQRgb(from[x + k]);
    // Takes the remainder: for width 19, pixels 16 to 18.
    for (; x < width; ++x)
        to[x] = toQRgb(from[x]);
}

} // namespace

QImage BitmapToQImage(const TBitmap &bitmap)
{
    return BitmapToQImage(bitmap, QImage());
}

QImage BitmapToQImage(const TBitmap &bitmap, QImage reuse)
{
    // A caller must move its image in: a copy still held elsewhere is not detached, so a new image
    // is made.
    const bool fits = reuse.isDetached() && reuse.format() == QImage::Format_RGB32 &&
                      reuse.width() == bitmap.Width() && reuse.height() == bitmap.Height();
    QImage image = fits ? std::move(reuse) : QImage(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y)
        rowToQRgb(bitmap.ScanLine(y), reinterpret_cast<QRgb *>(image.scanLine(y)), bitmap.Width());
    return image;
}

TBitmap BitmapFromQImage(const QImage &image)
{
    // RGB32 lets each line be read as QRgb, whatever the source format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TBitmap bitmap(rgb.width(), rgb.height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        TColor *to = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            to[x] = TColor(qRed(from[x])) | TColor(qGreen(from[x])) << 8 | TColor(qBlue(from[x])) << 16;
    }
    return bitmap;
}
