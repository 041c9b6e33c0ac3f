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
    if (kind == TNetKind::Whole && QFileInfo(handwriting).isDir())
        return {base, handwriting};
    return {base};
}
