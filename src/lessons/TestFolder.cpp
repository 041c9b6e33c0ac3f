/*
 * Picks the folder a test reads by default, judging folders by the names of their files without
 * opening them. Paths are joined as plain text, which is why the folders passed along end with a
 * slash.
 */
#include "lessons/TestFolder.h"

#include "letters/Alphabet.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Whether folder lists a sample that a test counts.
bool holdsSamples(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (IsSampleName(name) && ClassOfText(name) != 0)
            return true;
    return false;
}

} // namespace

QString FolderWithSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QString HeldOutFolder(const QString &shippedSamples)
{
    return shippedSamples + QStringLiteral("проверка/");
}

QString DefaultTestFolder(const QString &heldOut)
{
    const QString folder = FolderWithSlash(heldOut);
    if (!QFileInfo(folder).isDir())
        return QString();
    if (holdsSamples(folder))
        return folder;
    // Sorted by name, so the choice does not hang on the disk's listing order; only direct
    // subfolders are tried.
    for (const QString &sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (holdsSamples(folder + sub))
            return folder + sub + u'/';
    return QString();
}
