#pragma once

#include "network/LetterNetwork.h"

#include <QString>
#include <QStringList>

// Where the program finds its samples and keeps its networks.
//
// Run from a build folder (samples in Images/ beside the executable), every
// folder is beside the executable: the class's own samples in OwnImages/,
// made by the first sample saved, and the program creates no other.
// Installed (no Images/ beside the executable, the shipped samples in
// <prefix>/share/velmikocr/Images/), the shipped samples are only read, and
// what the user makes, networks and samples of their own, lives in the user's
// data folder, created when first written to. Either way the class's own
// samples never mix with the shipped ones.
class TLocations {
public:
    // The running program's locations: its executable's folder and the user's
    // data folder (~/.local/share/velmikocr, or under $XDG_DATA_HOME).
    static TLocations Current();

    // Locations for an executable in appDir with the user data folder
    // userDataDir; a trailing "/" on either is optional.
    TLocations(const QString &appDir, const QString &userDataDir);

    // True when the program runs installed rather than from a build folder.
    bool Installed() const { return installed_; }
    // The executable's folder, with a trailing "/".
    const QString &AppDir() const { return appDir_; }
    // The samples that come with the program: AppDir + "Images/", or, installed, share/velmikocr/Images/.
    QString ShippedSampleFolder() const;
    // Where the samples a class saves go: AppDir + "OwnImages/", or, installed, the user data folder + "Images/".
    QString OwnSampleFolder() const;
    // The folders a teaching run of kind teaches over, in order: the shipped
    // samples (for the whole-glyph network with their handwriting folder,
    // see KindSampleFolders), then ownFolder (the class's own), which is
    // left out when it is the shipped folder itself. With ownFolder empty or
    // missing a run teaches what it taught from the shipped samples alone,
    // in the same order.
    QStringList TaughtFolders(const QString &ownFolder, TNetKind kind = TNetKind::Pixel) const;
    // Whether TaughtFolders ends with ownFolder: it is not the shipped folder.
    bool OwnFolderTaught(const QString &ownFolder) const;
    // The interface's translations: AppDir + "translations/", or, installed, share/velmikocr/translations/.
    QString TranslationFolder() const;
    // Where the network file dialogs start: AppDir + "net/", or, installed, the user data folder + "net/".
    QString NetFolder() const;
    // Creates folder with its parents when the program runs installed and
    // folder, missing, lies in the user data folder; nothing else is ever
    // created. False when the folder is still missing afterwards.
    bool MakeUserFolder(const QString &folder) const;

private:
    QString appDir_;
    QString userDataDir_;
    QString shareDir_;
    bool installed_;
};
