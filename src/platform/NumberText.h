#pragma once

#include <QString>

#include <QLocale>

// Numbers and counts as the interface writes them: in Russian, the program's
// own language, a decimal comma and the noun's form that goes with the
// count; in English a decimal point, and one form for 1 and another for the
// rest. The one place that knows these rules.

// The language numbers and counts are written in from now on; Russian until
// this is called.
void SetNumberLanguage(QLocale::Language language);

// The locale numbers are written in, for what formats them itself (a chart's axes).
QLocale NumberLocale();

// value with decimals digits after the decimal comma: "98,6", "-0,25".
QString DecimalText(double value, int decimals);

// A share (0 to 1) as a percentage with decimals digits: "98,6%".
QString PercentText(double share, int decimals = 1);

// Which Russian form goes with count: 0 the form of 1 ("файл"), 1 that of
// 2 to 4 ("файла"), 2 that of 5 to 20 and 0 ("файлов").
int RussianPluralForm(long long count);

// count and the noun in its form: CountText(2, "файл", "файла", "файлов") is
// "2 файла". In English, one goes with 1 and many with any other count.
QString CountText(long long count, const QString &one, const QString &few, const QString &many);
