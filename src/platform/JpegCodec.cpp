#include "platform/JpegCodec.h"

#include "platform/PictureErrors.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>

namespace {

// libjpeg reports errors by calling error_exit, which must not return; we
// jump back to the setjmp in runDecoder, past libjpeg's C frames only.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct ProgressMonitor {
    jpeg_progress_mgr base;
    int maxScans;
};

[[noreturn]] void failWith(j_common_ptr cinfo, const char *text)
{
    auto *errors = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", text);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    failWith(cinfo, text);
}

// A warning means damaged or missing data (a truncated file gets a fake end
// of image and grey rows); we refuse such a picture rather than show it.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        onError(cinfo);
}

// Each progressive scan costs a pass over the whole picture: a file of many
// tiny scans would take minutes, so their number is bounded.
void onProgress(j_common_ptr cinfo)
{
    const auto *monitor = reinterpret_cast<ProgressMonitor *>(cinfo->progress);
    const auto *dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > monitor->maxScans)
        failWith(cinfo, "Too many scans");
}

// Owns the decompressor, whatever way the decoding ends.
struct Session {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    ProgressMonitor progress{};
    bool created = false;
    ~Session()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

TColor cmykToColor(const JSAMPLE *p, bool inverted)
{
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted)
        c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    // Adobe's inverted CMYK: each value is already 255 - ink.
    return TColor(c * k / 255) | TColor(m * k / 255) << 8 | TColor(y * k / 255) << 16;
}

// The first scan that holds a component, sequential or the DC scan of a
// progressive file, codes every 8×8 block of it with at least one Huffman
// bit; the component sampled least has the fewest blocks. Arithmetic coding
// can pack a flat picture tighter, but is held to the same bound.
std::uint64_t describablePixels(const jpeg_decompress_struct &cinfo, std::uint64_t bytes)
{
    std::uint64_t least = std::uint64_t(cinfo.max_h_samp_factor) * cinfo.max_v_samp_factor;
    for (int i = 0; i < cinfo.num_components; ++i)
        least = std::min<std::uint64_t>(least, std::uint64_t(cinfo.comp_info[i].h_samp_factor) *
                                                   cinfo.comp_info[i].v_samp_factor);
    const std::uint64_t pixelsPerBlock =
        64 * std::uint64_t(cinfo.max_h_samp_factor) * cinfo.max_v_samp_factor / std::max<std::uint64_t>(least, 1);
    return bytes * 8 * pixelsPerBlock;
}

// No object with a destructor lives in this frame, so the longjmp that
// error_exit makes into it skips no destructor. Returns false on an error.
bool runDecoder(Session &s, std::span<const std::uint8_t> data, const TPictureLimits &limits,
                TJPEGImage &out, std::vector<JSAMPLE> &row)
{
    jpeg_decompress_struct &cinfo = s.cinfo;
    cinfo.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = onError;
    s.errors.base.emit_message = onMessage;
    if (setjmp(s.errors.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    s.created = true;
    s.progress.base.progress_monitor = onProgress;
    s.progress.maxScans = limits.maxJpegScans;
    cinfo.progress = &s.progress.base;
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    CheckPictureClaim(cinfo.image_width, cinfo.image_height, data.size(), describablePixels(cinfo, data.size()),
                      limits);

    out.progressive = jpeg_has_multiple_scans(&cinfo);
    out.grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = out.grayscale ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);

    out.pixels.SetSize(int(cinfo.output_width), int(cinfo.output_height));
    row.resize(std::size_t(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            failWith(reinterpret_cast<j_common_ptr>(&cinfo), "No more data");
        TColor *to = out.pixels.ScanLine(y);
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            const JSAMPLE *p = row.data() + std::size_t(x) * cinfo.output_components;
            if (out.grayscale)
                to[x] = TColor(p[0]) * 0x010101;
            else if (cmyk)
                to[x] = cmykToColor(p, cinfo.saw_Adobe_marker);
            else
                to[x] = TColor(p[0]) | TColor(p[1]) << 8 | TColor(p[2]) << 16;
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

TJPEGImage DecodeJpeg(std::span<const std::uint8_t> data, const TPictureLimits &limits)
{
    Session session;
    TJPEGImage out;
    std::vector<JSAMPLE> row;
    if (!runDecoder(session, data, limits, out, row))
        throw EInvalidGraphic(TPictureFault::Jpeg, session.errors.message);
    return out;
}
