/*
 * Converts between letters and class numbers by arithmetic on code points. Unicode keeps А to Я in
 * one run of 32 without Ё, so Ё is treated apart and the letters after Е shift by one. Text is
 * reduced to its first character and made capital before it is given a class.
 */
#include "letters/Alphabet.h"

namespace {

constexpr char32_t CapitalA = U'А';
constexpr char32_t CapitalYe = U'Е';
constexpr char32_t CapitalYo = U'Ё';
constexpr char32_t CapitalYa = U'Я';
constexpr int YoClass = 7;

} // namespace

int LetterToClass(char32_t letter)
{
    if (letter == CapitalYo)
        return YoClass;
    if (letter >= CapitalA && letter <= CapitalYe)
        return int(letter - CapitalA) + 1;
    // Ж is 6 places after А, giving 6 + 2 = 8; Я is 31 places after, giving 33.
    if (letter > CapitalYe && letter <= CapitalYa)
        return int(letter - CapitalA) + 2;
    return 0;
}

char32_t ClassToLetter(int index)
{
    if (index >= 1 && index < YoClass)
        return CapitalA + char32_t(index - 1);
    if (index == YoClass)
        return CapitalYo;
    if (index > YoClass && index <= LetterCount)
        return CapitalA + char32_t(index - 2);
    return U'?';
}

char32_t UpperLetter(char32_t letter)
{
    // Only these: Unicode also folds some old Cyrillic letters onto modern
    // capitals (U+1C80 onto В), which must not take a class.
    if ((letter >= U'а' && letter <= U'я') || (letter >= U'a' && letter <= U'z'))
        return letter - 0x20;
    // ё lies outside the run а to я, and its distance from Ё is 0x50, not 0x20.
    if (letter == U'ё')
        return CapitalYo;
    return letter;
}

char32_t FirstLetter(const QString &text)
{
    if (text.isEmpty() || text.at(0).isSurrogate())
        return U'?';
    return text.at(0).unicode();
}

int ClassOfText(const QString &text)
{
    return LetterToClass(UpperLetter(FirstLetter(text)));
}

QString LetterText(int index)
{
    return QString(QChar(char16_t(ClassToLetter(index))));
}
