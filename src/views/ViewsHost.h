#pragma once

#include "network/LetterNetwork.h"
#include "platform/Bitmap.h"

#include <QString>
#include <QStringList>

class QWidget;

// What the views need of the window that holds them, and nothing more.
class TViewsHost {
public:
    virtual ~TViewsHost() = default;
    // The window that the views are placed beside and belong to.
    virtual QWidget &Window() = 0;
    // The network of the chosen kind.
    virtual TLetterNetwork &Network() = 0;
    // The window's glyph, or null while it holds a picture that is no bitmap.
    virtual const TBitmap *Glyph() const = 0;
    // Opens the sample at path into the glyph as "Открыть" does, and shows
    // the page that recognises it.
    virtual void OpenSample(const QString &path) = 0;
    // The folders a teaching run teaches, each ending with "/".
    virtual QStringList TaughtFolders() const = 0;
    // Where the samples that come with the program lie.
    virtual QString ShippedSampleFolder() const = 0;
    // What the run under way is called beside its curve, by its settings and
    // its samples (each counted once); empty when the host does not say.
    virtual QString RunName(int /*samples*/) const { return {}; }
    // What the field "Правильный ответ" holds.
    virtual QString AnswerText() const = 0;
    // A teaching step changed the network's weights (undone false), or its
    // undo put them back bit for bit (undone true): the record of the network
    // and the status bar say so.
    virtual void NetworkStepped(bool undone) = 0;
};
