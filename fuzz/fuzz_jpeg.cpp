#include "FuzzLimits.h"

#include "platform/Exception.h"
#include "platform/JpegCodec.h"

#include <cstddef>
#include <cstdint>

// Any input must decode or raise one of our exceptions; anything else (a
// crash, a sanitizer report, std::bad_alloc, a process exit) is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const TJPEGImage image = DecodeJpeg({data, size}, fuzzLimits());
        volatile TColor sink = image.pixels.Pixel(image.pixels.Width() - 1, image.pixels.Height() - 1);
        (void)sink;
    } catch (const Exception &) {
    }
    return 0;
}
