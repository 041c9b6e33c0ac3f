#include "platform/PictureErrors.h"

#include <cstdio>
#include <cstring>

namespace {

std::string classicMessage(TPictureFault fault, const std::string &detail)
{
    switch (fault) {
    case TPictureFault::Bitmap: return kBitmapNotValid;
    case TPictureFault::Jpeg: return "JPEG image is not valid (" + detail + ")";
    case TPictureFault::Icon: return "Icon image is not valid";
    case TPictureFault::Metafile: return "Metafile is not valid";
    case TPictureFault::UnknownExtension: return "Unknown picture file extension (." + detail + ")";
    case TPictureFault::FileTooLarge: return "Picture file is too large (over 256 MB)";
    case TPictureFault::TooLarge: break;
    }
    return "Picture is too large";
}

std::string tooLargeMessage(std::int64_t width, std::int64_t height)
{
    char text[160];
    std::snprintf(text, sizeof text,
                  "Picture is too large (%lld x %lld pixels; at most 16384 on a side and "
                  "64 million in all)",
                  static_cast<long long>(width), static_cast<long long>(height));
    return text;
}

} // namespace

EInvalidGraphic::EInvalidGraphic(TPictureFault fault, std::string detail)
    : EInvalidGraphic(fault, detail, classicMessage(fault, detail))
{
}

EInvalidGraphic::EInvalidGraphic(TPictureFault fault, std::string detail, std::string message)
    : Exception(std::move(message)), fault_(fault), detail_(std::move(detail))
{
}

EPictureTooLarge::EPictureTooLarge(std::int64_t width, std::int64_t height)
    : EInvalidGraphic(TPictureFault::TooLarge, {}, tooLargeMessage(width, height)), width_(width), height_(height)
{
}

EFOpenError::EFOpenError(const std::string &fileName, int systemError)
    : EFOpenError(fileName, std::strerror(systemError))
{
    systemError_ = systemError;
}
