#include "lessons/Guess.h"

QString GuessText(const QString &typed)
{
    QString text = typed;
    for (QChar &c : text)
        // Line and paragraph separators, and the controls that would move
        // the cursor or end a line in a spreadsheet.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            c = u' ';
    return text.simplified();
}
