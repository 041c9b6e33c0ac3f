/*
 * Turns messages, exceptions and errno values into QString text for the user.
 */
#include "platform/ErrorText.h"

#include <cstring>
#include <locale.h>
#include <new>

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString ExceptionMessage(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("Out of memory");
    return QString::fromUtf8(error.what());
}

QString SystemErrorText(int err)
{
    // Created once and kept for the life of the process; if newlocale fails, strerror words the
    // text instead.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return QString::fromLocal8Bit(c ? ::strerror_l(err, c) : std::strerror(err));
}
