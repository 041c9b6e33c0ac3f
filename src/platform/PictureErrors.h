#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>

// A picture's content is not what its kind promises ("Bitmap image is not
// valid", an unknown extension, a broken JPEG, icon or metafile).
class EInvalidGraphic : public Exception {
    using Exception::Exception;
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
        : Exception("Cannot open file \"" + fileName + "\". " + reason) {}
    // The same for a system call that set errno to systemError.
    EFOpenError(const std::string &fileName, int systemError);
    // The errno behind the failure; 0 when the file was refused for what it
    // is (not a regular file).
    int SystemError() const { return systemError_; }

private:
    int systemError_ = 0;
};

class EFCreateError : public Exception {
public:
    EFCreateError(const std::string &fileName, const std::string &reason)
        : Exception("Cannot create file \"" + fileName + "\". " + reason) {}
};

// A picture larger than the pixel budget (TPictureLimits) lets a decoder
// make; raised before anything of that size is allocated.
class EPictureTooLarge : public EInvalidGraphic {
    using EInvalidGraphic::EInvalidGraphic;
};

inline const char *const kBitmapNotValid = "Bitmap image is not valid";
