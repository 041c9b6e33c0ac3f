/*
 * Throws one exception per row of a table and compares the English reason PlainReason gives for it
 * with the text the row expects. The rows cover errors told by errno, errors told by a numeric
 * code, and the program's own picture and network failures. The Russian text some exceptions carry
 * does not appear in the expected reason, which is worded from the kind of fault and its numbers.
 * No file is opened and no network is taught, as the exceptions are made on the spot.
 */
#include "cli/CliMessages.h"
#include "network/NetFileError.h"
#include "platform/FileIO.h"
#include "platform/PictureErrors.h"
#include "platform/Refusals.h"
#include "teaching/SampleTeaching.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// The command line words each failure in plain English: the system's text
// for file errors, one English text for each of the core's messages, which
// the window shows as they are.
TEST(CliMessagesTest, EachFailureHasItsPlainEnglishReason)
{
    const struct {
        const char *name;
        // A row holds a function that throws, not a ready exception, so that the exception keeps
        // its own type. Stored by value as std::exception it would lose the fields the reason is
        // made from.
        std::function<void()> raise;
        const char *reason;
    } rows[] = {
        {"disk full, by errno", [] { throw EInOutError::FromSystem(ENOSPC, "/tmp/x"); }, "No space left on device"},
        {"disk full, by code", [] { throw EInOutError(112); }, "No space left on device"},
        {"short write", [] { throw EInOutError(101); }, "No space left on device"},
        {"device", [] { throw EInOutError(55); }, "No such device or address"},
        {"folder by errno", [] { throw EInOutError::FromSystem(EISDIR, "/tmp"); }, "Is a directory"},
        {"read past the end", [] { throw EInOutError(100); }, "the file is cut short"},
        {"cut BMP", [] { throw EReadError(); }, "the picture is cut short"},
        {"open failed", [] { throw EFOpenError("x.bmp", ENOENT); }, "No such file or directory"},
        {"not a regular file", [] { throw EFOpenError("x.bmp", "Not a regular file"); }, "not a regular file"},
        {"folder not listed", [] { throw EFolderNotListed("s/", EACCES); }, "Permission denied"},
        {"bad BMP", [] { throw EInvalidGraphic(TPictureFault::Bitmap); }, "not a valid BMP picture"},
        {"bad JPEG", [] { throw EInvalidGraphic(TPictureFault::Jpeg, "Premature end"); },
         "not a valid JPEG picture (Premature end)"},
        {"extension", [] { throw EInvalidGraphic(TPictureFault::UnknownExtension, "txt"); },
         "not a picture file (unknown extension .txt)"},
        {"no bitmap", [] { throw EInvalidGraphicOperation(); }, "the picture is not a bitmap"},
        {"arithmetic", [] { throw EInvalidOp(); }, "the network's arithmetic failed (invalid floating point operation)"},
        {"blank glyph", [] { throw EBlankPicture("Рисунок пуст: нарисуйте букву."); }, "the picture is blank"},
        {"too large for pixels", [] { throw EPictureLargerThanNet(40, 32, 1024, "Рисунок 40×32 точек больше сети из 1024 нейронов."); },
         "the picture of 40×32 pixels is larger than the network of 1024 neurons"},
        {"damaged magic", [] { throw ENetFileError(TNetFileFault::DamagedStart, "Файл сети повреждён: его первые байты искажены."); },
         "damaged network file: its first bytes are altered"},
        {"version", [] { throw ENetFileError(TNetFileFault::Version, "Версия файла сети 7 не поддерживается.", 7u); },
         "network file version 7 is not supported"},
        {"checksum", [] { throw ENetFileError(TNetFileFault::Checksum, "Файл сети повреждён: контрольная сумма не сходится."); },
         "damaged network file: its checksum does not match"},
        {"weight", [] {
             // The neuron comes first in the arguments and last in the sentence: 3 and 12 give
             // "weight 12 of neuron 3". The two numbers differ so that a swap shows.
             throw ENetFileError(TNetFileFault::WeightInFile, "В файле сети вес 12 нейрона 3 не является конечным числом.", 3, 12);
         },
         "weight 12 of neuron 3 in the network file is not a finite number"},
    };
    // A row that throws nothing is reported by its name and the loop goes on, so one run shows all
    // the rows that fail.
    for (const auto &row : rows) {
        try {
            row.raise();
            ADD_FAILURE() << row.name;
        } catch (const std::exception &e) {
            EXPECT_EQ(PlainReason(e).toStdString(), row.reason) << row.name;
        }
    }
}

} // namespace
