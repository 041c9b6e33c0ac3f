#include "cli/CliMessages.h"

#include "platform/ErrorText.h"
#include "platform/FileIO.h"
#include "platform/PictureErrors.h"
#include "teaching/SampleTeaching.h"

#include <QRegularExpression>

#include <cerrno>
#include <new>

namespace {

// The errno that stands for a classic error code when no system call told
// one (the code is all the failure kept).
int systemErrorOf(int code)
{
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
    if (error.message() != EInOutError::TextFor(error.ErrorCode()))
        return QString::fromUtf8(error.what());
    if (error.SystemError() != 0)
        return SystemErrorText(error.SystemError());
    if (error.ErrorCode() == 100)
        return QStringLiteral("the file is cut short");
    return SystemErrorText(systemErrorOf(error.ErrorCode()));
}

// The core's messages as the window shows them, each with its English
// wording; \1 and on stand for the numbers and names they quote.
struct Wording {
    const char *pattern;
    const char *english;
};
const Wording Wordings[] = {
    {"Сеть не создана\\.", "the network is not created"},
    {"Не задан правильный ответ\\.", "no right answer is given"},
    {"Рисунок пуст: нарисуйте букву\\.", "the picture is blank"},
    {"Ошибка при наказании сети\\.", "the network's arithmetic failed while it was taught"},
    {"Рисунок (\\d+)×(\\d+) точек больше сети из (\\d+) нейронов\\.",
     "the picture of \\1×\\2 pixels is larger than the network of \\3 neurons"},
    {"Рисунок (\\d+)×(\\d+) точек больше сети из (\\d+) входов\\.",
     "the picture of \\1×\\2 pixels is larger than the network of \\3 inputs"},
    {"Файл сети повреждён: его первые байты искажены\\.", "damaged network file: its first bytes are altered"},
    {"Файл не является файлом сети нейронов букв\\.", "not a whole-glyph network file"},
    {"Файл сети повреждён: он обрывается раньше конца\\.", "damaged network file: it is cut short"},
    {"Версия файла сети (\\S+) не поддерживается\\.", "network file version \\1 is not supported"},
    {"Вид сети (\\S+) в файле сети не поддерживается\\.", "network kind \\1 in the network file is not supported"},
    {"Файл сети описывает не 33 нейрона по 1024 входа\\.",
     "the network file does not describe 33 neurons of 1024 inputs"},
    {"Файл сети повреждён: после контрольной суммы есть лишние байты\\.",
     "damaged network file: bytes follow its checksum"},
    {"Файл сети повреждён: контрольная сумма не сходится\\.", "damaged network file: its checksum does not match"},
    {"Вес (\\d+) нейрона (\\d+) не является конечным числом: такую сеть нельзя сохранить\\.",
     "weight \\1 of neuron \\2 is not a finite number: such a network cannot be saved"},
    {"В файле сети вес (\\d+) нейрона (\\d+) не является конечным числом\\.",
     "weight \\1 of neuron \\2 in the network file is not a finite number"},
    {"Bitmap image is not valid", "not a valid BMP picture"},
    {"JPEG image is not valid \\((.*)\\)", "not a valid JPEG picture (\\1)"},
    {"Icon image is not valid", "not a valid icon"},
    {"Metafile is not valid", "not a valid metafile"},
    {"Unknown picture file extension \\(\\.\\)", "not a picture file (its name has no extension)"},
    {"Unknown picture file extension \\((.*)\\)", "not a picture file (unknown extension \\1)"},
    {"Picture file is too large \\(over 256 MB\\)", "the picture file is too large (over 256 MB)"},
    {"Picture is too large \\((.*)\\)", "the picture is too large (\\1)"},
    {"Picture is larger than its data can describe \\((.*)\\)",
     "the picture is larger than its data can describe (\\1)"},
    {"Can only modify an image if it contains a bitmap", "the picture is not a bitmap"},
    {"Invalid floating point operation", "the network's arithmetic failed (invalid floating point operation)"},
    {"Floating point overflow", "the network's arithmetic failed (floating point overflow)"},
    {"Out of memory", "out of memory"},
};

QString worded(const QString &message)
{
    for (const Wording &wording : Wordings) {
        const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QString::fromUtf8(wording.pattern)));
        if (pattern.match(message).hasMatch())
            return QString(message).replace(pattern, QString::fromUtf8(wording.english));
    }
    return message;
}

} // namespace

QString PlainReason(const std::exception &error)
{
    if (const auto *inOut = dynamic_cast<const EInOutError *>(&error))
        return inOutReason(*inOut);
    if (const auto *open = dynamic_cast<const EFOpenError *>(&error))
        return open->SystemError() != 0 ? SystemErrorText(open->SystemError()) : QStringLiteral("not a regular file");
    if (const auto *listing = dynamic_cast<const EFolderNotListed *>(&error))
        return SystemErrorText(listing->SystemError());
    if (dynamic_cast<const EReadError *>(&error))
        return QStringLiteral("the picture is cut short");
    if (dynamic_cast<const EWriteError *>(&error))
        return SystemErrorText(EIO);
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("out of memory");
    return worded(QString::fromUtf8(error.what()));
}
