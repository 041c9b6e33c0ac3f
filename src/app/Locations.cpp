#include "app/Locations.h"

#include "network/SampleFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

bool isDir(const QString &path)
{
    return QFileInfo(path).isDir();
}
} // namespace

TLocations TLocations::Current()
{
    // One folder for the window and the command line alike, whatever
    // application name each of them gives itself.
    return TLocations(QCoreApplication::applicationDirPath(),
                      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QStringLiteral("/velmikocr"));
}

TLocations::TLocations(const QString &appDir, const QString &userDataDir)
    : appDir_(withSlash(QDir::cleanPath(appDir))),
      userDataDir_(withSlash(QDir::cleanPath(userDataDir))),
      // Relative to the executable, so an installed tree can be moved whole
      // (a scratch DESTDIR, /usr/local, /opt).
      shareDir_(withSlash(QDir::cleanPath(appDir_ + QStringLiteral(VELMIK_SHARE_FROM_BIN)))),
      // Samples beside the executable win: a build folder stays one even
      // with an installed tree next to it.
      installed_(!isDir(appDir_ + QStringLiteral("Images")) && isDir(shareDir_ + QStringLiteral("Images")))
{
}

QString TLocations::ShippedSampleFolder() const
{
    return (installed_ ? shareDir_ : appDir_) + QStringLiteral("Images/");
}

QString TLocations::OwnSampleFolder() const
{
    return installed_ ? userDataDir_ + QStringLiteral("Images/") : appDir_ + QStringLiteral("OwnImages/");
}

QStringList TLocations::TaughtFolders(const QString &ownFolder, TNetKind kind) const
{
    QStringList folders = KindSampleFolders(kind, ShippedSampleFolder());
    if (OwnFolderTaught(ownFolder))
        folders << ownFolder;
    return folders;
}

bool TLocations::OwnFolderTaught(const QString &ownFolder) const
{
    return withSlash(QDir::cleanPath(ownFolder)) != ShippedSampleFolder();
}

QString TLocations::TranslationFolder() const
{
    return (installed_ ? shareDir_ : appDir_) + QStringLiteral("translations/");
}

QString TLocations::NetFolder() const
{
    return (installed_ ? userDataDir_ : appDir_) + QStringLiteral("net/");
}

bool TLocations::MakeUserFolder(const QString &folder) const
{
    const QString path = withSlash(QDir::cleanPath(folder));
    if (installed_ && path.startsWith(userDataDir_) && !isDir(path))
        QDir().mkpath(path);
    return isDir(path);
}
