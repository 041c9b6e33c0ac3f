/*
 * Turns one folder of samples into the list of folders a run of the given kind reads, asking the
 * disk afresh at every call.
 */
#include "network/SampleFolders.h"

#include <QFileInfo>

QString HandwritingFolderName()
{
    return QStringLiteral("рукопись");
}

QStringList KindSampleFolders(TNetKind kind, const QString &folder)
{
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString handwriting = base + HandwritingFolderName() + u'/';
    // The pixel network's classic run lists its folder alone.
    if (kind != TNetKind::Pixel && QFileInfo(handwriting).isDir())
        return {base, handwriting};
    return {base};
}
