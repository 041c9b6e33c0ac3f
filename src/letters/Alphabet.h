#pragma once

#include <QString>

// The 33 capital letters of the Russian alphabet and their classes: class k
// (1..33) is the k-th letter in alphabetical order with Ё seventh, between Е
// and Ж, and letter neuron k of either network stands for it. Letters are
// Unicode characters.

inline constexpr int LetterCount = 33;

// The class (1..33) of a capital letter; 0 for any other character, small
// letters included.
int LetterToClass(char32_t letter);
// The capital of class index (1..33); '?' for any other index.
char32_t ClassToLetter(int index);
// letter made capital when it is a small Russian or Latin letter (ё → Ё);
// any other character as it is.
char32_t UpperLetter(char32_t letter);
// The first character of text, '?' when text is empty; a character outside
// the basic plane is no letter and comes out as '?' too.
char32_t FirstLetter(const QString &text);
// The class of the letter text begins with, either case; 0 when it begins
// with none of the 33.
int ClassOfText(const QString &text);
// ClassToLetter(index) as a one-character string.
QString LetterText(int index);
