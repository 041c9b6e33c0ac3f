#pragma once

#include "network/LetterNetwork.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <optional>

// The user's settings, kept between runs of the program: every key it
// stores, each with its type and the value it has before it is first set.
// Every read and write goes to the system's store, so two instances see each
// other's changes.
class TSettings {
public:
    // The kind of network chosen last; Pixel until one is.
    TNetKind NetworkKind() const;
    void SetNetworkKind(TNetKind kind);

    // The variations a whole-glyph network teaches beside each sample, as
    // stored (the window bounds it); TWholeNetwork::DefaultVariations until set.
    int Variations() const;
    void SetVariations(int count);

    // The width of the magnified view's pen, as stored; 1 until set.
    int PenWidth() const;
    void SetPenWidth(int width);

    // Whether a stroke on the magnified view ends in a recognition; off until set.
    bool RecognizeWhileDrawing() const;
    void SetRecognizeWhileDrawing(bool on);

    // Whether each letter map of the whole-glyph kind has its own scale
    // rather than one shared by all; off until set.
    bool LetterScales() const;
    void SetLetterScales(bool on);

    // The folder tested after each pass, empty for none; nothing until one
    // was ever chosen.
    std::optional<QString> TestFolder() const;
    void SetTestFolder(const QString &folder);

    // A view window's saved geometry by its name ("networkView",
    // "confusionView"); empty until it was first placed.
    QByteArray ViewGeometry(const QString &view) const;
    void SetViewGeometry(const QString &view, const QByteArray &geometry);

    // The scale the program starts at, in percent: one of Scales; 100 until
    // set or when the stored one is none of them.
    int Scale() const;
    void SetScale(int percent);

    // Forgets every setting: the next run starts as the first did.
    void Clear();

private:
    static QSettings store();
};
