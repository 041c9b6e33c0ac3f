/*
 * Builds the exceptions thrown for unusable pictures and unopenable files. The public
 * EInvalidGraphic constructor words its message from the fault and delegates to the protected one,
 * which EPictureTooLarge calls directly with its own text.
 */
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
    // Shares the return after the switch, which also covers a value outside the enumeration.
    case TPictureFault::TooLarge: break;
    }
    return "Picture is too large";
}

} // namespace

// detail is copied, not moved: classicMessage reads it in the same argument list, whose evaluation
// order is unspecified.
EInvalidGraphic::EInvalidGraphic(TPictureFault fault, std::string detail)
    : EInvalidGraphic(fault, detail, classicMessage(fault, detail))
{
}

EInvalidGraphic::EInvalidGraphic(TPictureFault fault, std::string detail, std::string message)
    : Exception(std::move(message)), fault_(fault), detail_(std::move(detail))
{
}

EPictureTooLarge::EPictureTooLarge(std::int64_t width, std::int64_t height, std::string message, std::uint64_t dataBytes)
    : EInvalidGraphic(TPictureFault::TooLarge, {}, std::move(message)), width_(width), height_(height), dataBytes_(dataBytes)
{
}

EFOpenError::EFOpenError(const std::string &fileName, int systemError)
    : EFOpenError(fileName, std::strerror(systemError))
{
    // A delegating constructor cannot also initialise members, so the errno replaces the default 0
    // here.
    systemError_ = systemError;
}
