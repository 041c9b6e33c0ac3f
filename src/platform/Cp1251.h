#pragma once

#include <QString>

// Letters of the network are single bytes in the Windows-1251 code page; the
// window works in Unicode. These convert at that boundary and fold case the
// way the code page does.

// The Unicode character of Windows-1251 byte b.
char32_t FromCp1251(unsigned char b);
// The Windows-1251 byte of code point c, or '?' when the code page lacks it.
unsigned char ToCp1251(char32_t c);
// The first character of text as a Windows-1251 byte ('?' when it has none
// there, or when text is empty).
unsigned char FirstCharToCp1251(const QString &text);
// A one-character string holding Windows-1251 byte b.
QString Cp1251ToString(unsigned char b);
// b upper-cased within Windows-1251 (а→А, ё→Ё, a→A); a byte without a capital
// in the code page stays as it is.
unsigned char UpperCp1251(unsigned char b);
// b lower-cased within Windows-1251 (А→а, Ё→ё, A→a).
unsigned char LowerCp1251(unsigned char b);
