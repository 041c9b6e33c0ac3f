/*
 * Turns a caught exception into a short English reason that can follow a name and a colon.
 * PlainReason finds the exception's kind by dynamic_cast and hands the kinds with several causes
 * to a helper, which picks the words from the fault, error number or figures the exception
 * carries. What no test recognises is told in the exception's own what(). File names put into
 * these texts pass through ShownPath, which writes control characters and kept raw bytes as \xNN.
 */
#include "cli/CliMessages.h"

#include "lessons/PupilCheck.h"
#include "network/NetFileError.h"
#include "platform/ErrorText.h"
#include "platform/FileIO.h"
#include "platform/PathText.h"
#include "platform/PictureErrors.h"
#include "platform/Refusals.h"
#include "teaching/SampleTeaching.h"

#include <cerrno>
#include <new>

namespace {

// The errno that stands for a classic error code when no system call told
// one (the code is all the failure kept).
int systemErrorOf(int code)
{
    // Codes may share an errno: 101 and 112 both give ENOSPC. The default makes a code not listed
    // read as a general input/output error instead of no error.
    switch (code) {
    case 2:
    case 3: return ENOENT;
    case 4: return EMFILE;
    case 5: return EACCES;
    case 8: return ENOMEM;
    case 21: return EAGAIN;
    case 32: return EBUSY;
    case 55: return ENXIO;
    case 80: return EEXIST;
    case 101:
    case 112: return ENOSPC;
    case 123: return EINVAL;
    case 223: return EFBIG;
    default: return EIO;
    }
}

QString inOutReason(const EInOutError &error)
{
    // Tested first, since the object is an EInOutError too and would otherwise get only a general
    // text. Both paths go into one arg() call, which fills %1 and %2 in a single pass; with
    // chained calls a target named "a%2" would have the folder put into its name.
    if (const auto *unsafe = dynamic_cast<const EUnsafeReplace *>(&error))
        return QStringLiteral("Cannot replace \"%1\" safely: the folder \"%2\" does not allow new files. "
                              "The file is unchanged")
            .arg(ShownPath(PathText(unsafe->Target())), ShownPath(PathText(unsafe->Folder())));
    // The system's own error number is preferred; the classic code counts only when that number is
    // 0.
    if (error.SystemError() != 0)
        return SystemErrorText(error.SystemError());
    // Must come before systemErrorOf, which has no case for 100 and would give EIO's text.
    if (error.ErrorCode() == 100)
        return QStringLiteral("the file is cut short");
    return SystemErrorText(systemErrorOf(error.ErrorCode()));
}

QString pictureReason(const EInvalidGraphic &error)
{
    const QString detail = QString::fromUtf8(error.Detail());
    switch (error.Fault()) {
    case TPictureFault::Bitmap: return QStringLiteral("not a valid BMP picture");
    case TPictureFault::Jpeg: return QStringLiteral("not a valid JPEG picture (%1)").arg(detail);
    case TPictureFault::Icon: return QStringLiteral("not a valid icon");
    case TPictureFault::Metafile: return QStringLiteral("not a valid metafile");
    case TPictureFault::UnknownExtension:
        if (detail.isEmpty())
            return QStringLiteral("not a picture file (its name has no extension)");
        return QStringLiteral("not a picture file (unknown extension .%1)").arg(ShownPath(detail));
    case TPictureFault::FileTooLarge: return QStringLiteral("the picture file is too large (over 256 MB)");
    case TPictureFault::TooLarge: break;
    }
    // The budget's own words are English already: "Picture is too large
    // (...)", "Picture is larger than its data can describe (...)".
    QString words = QString::fromUtf8(error.what());
    // The words follow a colon in the message, so "Picture is too large" becomes "picture is too
    // large". An empty text has no words[0] to change, hence the check.
    if (!words.isEmpty())
        words[0] = words[0].toLower();
    return words;
}

QString netFileReason(const ENetFileError &error)
{
    // Value() is read by fault: as the version, the kind, or the number of a weight in the deep
    // network. There is no default, so a fault outside the cases falls to what() after the switch.
    switch (error.Fault()) {
    case TNetFileFault::DamagedStart: return QStringLiteral("damaged network file: its first bytes are altered");
    case TNetFileFault::NotWholeGlyph: return QStringLiteral("not a whole-glyph network file");
    case TNetFileFault::CutShort: return QStringLiteral("damaged network file: it is cut short");
    case TNetFileFault::Version:
        return QStringLiteral("network file version %1 is not supported").arg(error.Value());
    case TNetFileFault::Kind:
        return QStringLiteral("network kind %1 in the network file is not supported").arg(error.Value());
    case TNetFileFault::Shape: return QStringLiteral("the network file does not describe 33 neurons of 1024 inputs");
    case TNetFileFault::TrailingBytes: return QStringLiteral("damaged network file: bytes follow its checksum");
    case TNetFileFault::Checksum: return QStringLiteral("damaged network file: its checksum does not match");
    case TNetFileFault::WeightInFile:
        return QStringLiteral("weight %1 of neuron %2 in the network file is not a finite number")
            .arg(error.Weight())
            .arg(error.Neuron());
    case TNetFileFault::WeightToSave:
        return QStringLiteral("weight %1 of neuron %2 is not a finite number: such a network cannot be saved")
            .arg(error.Weight())
            .arg(error.Neuron());
    case TNetFileFault::NotDeep: return QStringLiteral("not a deep network file");
    case TNetFileFault::LayersShape:
        return QStringLiteral("the network file does not describe the layers of this program's deep network");
    case TNetFileFault::ParameterInFile:
        return QStringLiteral("weight %1 of the deep network in the network file is not a finite number")
            .arg(error.Value());
    case TNetFileFault::ParameterToSave:
        return QStringLiteral("weight %1 of the deep network is not a finite number: such a network cannot be saved")
            .arg(error.Value());
    }
    return QString::fromUtf8(error.what());
}

// The reason of the failures the core raises by kind; empty for any other.
QString refusalReason(const std::exception &error)
{
    // The first match decides, so a class derived from another one tested here must stand before
    // it. Each text must be non-empty, because PlainReason takes an empty result to mean that this
    // helper does not know the kind.
    if (dynamic_cast<const ENoNetwork *>(&error))
        return QStringLiteral("the network is not created");
    if (dynamic_cast<const ENoRightAnswer *>(&error))
        return QStringLiteral("no right answer is given");
    if (dynamic_cast<const EBlankPicture *>(&error))
        return QStringLiteral("the picture is blank");
    if (const auto *large = dynamic_cast<const EPictureLargerThanInputs *>(&error))
        return QStringLiteral("the picture of %1×%2 pixels is larger than the network of %3 inputs")
            .arg(large->Width())
            .arg(large->Height())
            .arg(large->Neurons());
    if (const auto *large = dynamic_cast<const EPictureLargerThanNet *>(&error))
        return QStringLiteral("the picture of %1×%2 pixels is larger than the network of %3 neurons")
            .arg(large->Width())
            .arg(large->Height())
            .arg(large->Neurons());
    if (dynamic_cast<const ENoPupilSamples *>(&error))
        return QStringLiteral("no samples of pupils (files whose names begin with one of the 33 letters and contain "
                              "\"bmp\", named LETTER_AUTHOR_N.bmp)");
    // An empty author would leave bare brackets in the message, so it is told in words.
    if (const auto *one = dynamic_cast<const EOnePupilOnly *>(&error))
        return QStringLiteral("all its samples are one pupil's (%1): leaving one pupil out needs two at least")
            .arg(one->Author().isEmpty() ? QStringLiteral("no author") : ShownPath(one->Author()));
    if (dynamic_cast<const ETeachingFault *>(&error))
        return QStringLiteral("the network's arithmetic failed while it was taught");
    if (dynamic_cast<const EInvalidOp *>(&error))
        return QStringLiteral("the network's arithmetic failed (invalid floating point operation)");
    if (dynamic_cast<const EOverflow *>(&error))
        return QStringLiteral("the network's arithmetic failed (floating point overflow)");
    if (dynamic_cast<const EOutOfMemory *>(&error) || dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("out of memory");
    return {};
}

} // namespace

QString PlainReason(const std::exception &error)
{
    if (const auto *inOut = dynamic_cast<const EInOutError *>(&error))
        return inOutReason(*inOut);
    // With a SystemError() of 0 there is no system text to show, so the reason is given in fixed
    // words.
    if (const auto *open = dynamic_cast<const EFOpenError *>(&error))
        return open->SystemError() != 0 ? SystemErrorText(open->SystemError()) : QStringLiteral("not a regular file");
    if (const auto *listing = dynamic_cast<const EFolderNotListed *>(&error))
        return SystemErrorText(listing->SystemError());
    if (dynamic_cast<const EReadError *>(&error))
        return QStringLiteral("the picture is cut short");
    if (dynamic_cast<const EWriteError *>(&error))
        return SystemErrorText(EIO);
    if (dynamic_cast<const EInvalidGraphicOperation *>(&error))
        return QStringLiteral("the picture is not a bitmap");
    if (const auto *picture = dynamic_cast<const EInvalidGraphic *>(&error))
        return pictureReason(*picture);
    if (const auto *netFile = dynamic_cast<const ENetFileError *>(&error))
        return netFileReason(*netFile);
    if (QString reason = refusalReason(error); !reason.isEmpty())
        return reason;
    return QString::fromUtf8(error.what());
}

QString ShownPath(const QString &path)
{
    QString shown;
    shown.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        // The previous unit is passed because a low surrogate after a high one is half of an
        // ordinary character, while one standing alone can carry a raw byte. The first unit has
        // none before it and gets a null QChar.
        const bool kept = IsKeptByte(c, i > 0 ? path[i - 1] : QChar());
        if (!kept && c.unicode() >= 0x20 && c.unicode() != 0x7F) {
            shown += c;
            continue;
        }
        // A kept byte is stored 0xDC00 above its value, so 0xDCE9 is shown as \xE9. A control
        // character is its own value: a tab is 9, padded to two digits as \x09. toUpper() applies
        // to the digits alone, so the x stays small. A backslash already in the path is not
        // escaped, so the result is for reading and cannot be turned back into a path with
        // certainty.
        const int byte = kept ? c.unicode() - 0xDC00 : c.unicode();
        shown += QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, u'0').toUpper();
    }
    return shown;
}
