#include "FuzzLimits.h"

#include "platform/BmpCodec.h"
#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>

// Any input must decode or raise one of our exceptions; anything else (a
// crash, a sanitizer report, std::bad_alloc) is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const TBitmap bitmap = DecodeBmp({data, size}, fuzzLimits());
        // Re-encoding reads every pixel of what was decoded.
        if (DecodeBmp(EncodeBmp24(bitmap)) != bitmap)
            __builtin_trap();
    } catch (const Exception &) {
    }
    return 0;
}
