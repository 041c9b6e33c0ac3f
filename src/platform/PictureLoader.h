#pragma once

#include "platform/Picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QByteArray;

// The kind of picture a file name's extension names (the text after the
// last dot of the name, any case): bmp, jpg/jpeg, ico, emf/wmf. Throws
// EInvalidGraphic "Unknown picture file extension (.%s)" otherwise.
TPictureKind PictureKindOfFileName(const std::string &fileName);

// Decodes bytes as a picture of the given kind (not None).
TPicture LoadPictureFromBytes(std::span<const std::uint8_t> bytes, TPictureKind kind,
                              const TPictureLimits &limits = {});
TPicture LoadPictureFromBytes(const QByteArray &bytes, TPictureKind kind);

// The whole file; throws EFOpenError ("Cannot open file "%s". %s") when it
// cannot be opened or is not a regular file, EReadError when reading fails.
std::vector<std::uint8_t> ReadWholeFile(const std::string &fileName);

// The picture loader: kind by extension, then the whole file decoded.
TPicture LoadPictureFromFile(const std::string &fileName);
