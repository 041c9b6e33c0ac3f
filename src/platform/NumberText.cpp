/*
 * Formats numbers, percentages and counted nouns in one language, held in a variable that the
 * whole file shares. SetNumberLanguage changes it for later calls only: a locale NumberLocale has
 * already returned keeps its language.
 */
#include "platform/NumberText.h"

#include <QLocale>

#include <cmath>

namespace {
QLocale::Language numberLanguage = QLocale::Russian;
} // namespace

void SetNumberLanguage(QLocale::Language language)
{
    numberLanguage = language;
}

QLocale NumberLocale()
{
    QLocale locale(numberLanguage);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString DecimalText(double value, int decimals)
{
    // A value that rounds to zero is written without a sign.
    const double scale = std::pow(10.0, decimals);
    // With one decimal, -0.04 scales to 0.4 and rounds to 0, so it is written as zero and not as
    // "-0,0".
    if (std::round(std::abs(value) * scale) == 0.0)
        value = 0.0;
    // Without a group separator, as counts beside these figures are written.
    QLocale locale(numberLanguage);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString PercentText(double share, int decimals)
{
    return DecimalText(100.0 * share, decimals) + u'%';
}

int RussianPluralForm(long long count)
{
    const long long n = count < 0 ? -count : count;
    // The last digit decides, except in the teens: 21 takes form 0, but 11 falls through to form
    // 2.
    if (n % 10 == 1 && n % 100 != 11)
        return 0;
    // 22 to 24 take form 1, while 12 to 14 take form 2.
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        return 1;
    return 2;
}

QString CountText(long long count, const QString &one, const QString &few, const QString &many)
{
    // The few form is not used here, and -1 counts as singular.
    if (numberLanguage != QLocale::Russian)
        return QStringLiteral("%1 %2").arg(count).arg(count == 1 || count == -1 ? one : many);
    const int form = RussianPluralForm(count);
    return QStringLiteral("%1 %2").arg(count).arg(form == 0 ? one : form == 1 ? few : many);
}
