#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>

// What is wrong with a picture that EInvalidGraphic refuses.
enum class TPictureFault {
    Bitmap,           // "Bitmap image is not valid"
    Jpeg,             // "JPEG image is not valid (<the decoder's words>)"
    Icon,             // "Icon image is not valid"
    Metafile,         // "Metafile is not valid"
    UnknownExtension, // "Unknown picture file extension (.<extension>)"
    FileTooLarge,     // "Picture file is too large (over 256 MB)"
    TooLarge,         // EPictureTooLarge: more pixels than the budget or the data allow
};

// A picture's content is not what its kind promises ("Bitmap image is not
// valid", an unknown extension, a broken JPEG, icon or metafile).
class EInvalidGraphic : public Exception {
public:
    // The classic message of fault; detail is the JPEG decoder's words for
    // Jpeg, the extension as the name gives it (no dot, maybe empty) for
    // UnknownExtension, and unused otherwise.
    explicit EInvalidGraphic(TPictureFault fault, std::string detail = {});
    TPictureFault Fault() const { return fault_; }
    const std::string &Detail() const { return detail_; }

protected:
    EInvalidGraphic(TPictureFault fault, std::string detail, std::string message);

private:
    TPictureFault fault_;
    std::string detail_;
};

// Drawing on, or reading the pixels of, a picture that is not a bitmap.
class EInvalidGraphicOperation : public Exception {
public:
    EInvalidGraphicOperation() : Exception("Can only modify an image if it contains a bitmap") {}
};

// The data ended before a structure that it announced.
class EReadError : public Exception {
public:
    EReadError() : Exception("Stream read error") {}
};

class EWriteError : public Exception {
public:
    EWriteError() : Exception("Stream write error") {}
};

// A file that cannot be opened; the reason is the system's own text.
class EFOpenError : public Exception {
public:
    EFOpenError(const std::string &fileName, const std::string &reason)
        : Exception("Cannot open file \"" + fileName + "\". " + reason), fileName_(fileName) {}
    // The same for a system call that set errno to systemError.
    EFOpenError(const std::string &fileName, int systemError);
    // The file's name as the caller gave it (its bytes).
    const std::string &FileName() const { return fileName_; }
    // The errno behind the failure; 0 when the file was refused for what it
    // is (not a regular file).
    int SystemError() const { return systemError_; }

private:
    std::string fileName_;
    int systemError_ = 0;
};

class EFCreateError : public Exception {
public:
    EFCreateError(const std::string &fileName, const std::string &reason)
        : Exception("Cannot create file \"" + fileName + "\". " + reason), fileName_(fileName) {}
    const std::string &FileName() const { return fileName_; }

private:
    std::string fileName_;
};

// A picture larger than the pixel budget (TPictureLimits) lets a decoder
// make; raised before anything of that size is allocated.
class EPictureTooLarge : public EInvalidGraphic {
public:
    // width by height pixels: more than the pixel budget holds, or, with
    // dataBytes, more than that much of the picture's data can describe.
    EPictureTooLarge(std::int64_t width, std::int64_t height, std::string message, std::uint64_t dataBytes = 0);
    std::int64_t Width() const { return width_; }
    std::int64_t Height() const { return height_; }
    // The bytes of data that cannot describe the picture; 0 when the
    // picture is over the budget itself.
    std::uint64_t DataBytes() const { return dataBytes_; }

private:
    std::int64_t width_;
    std::int64_t height_;
    std::uint64_t dataBytes_;
};

inline const char *const kBitmapNotValid = "Bitmap image is not valid";
