/*
 * Keeps what is known of the network held, namely its file, its passes and whether it has unsaved
 * changes, and words it for the user. Creating, loading and saving each reset a different part of
 * that state, which Summary then reads.
 */
#include "NetworkRecord.h"

#include <QFileInfo>

void TNetworkRecord::Created()
{
    *this = TNetworkRecord();
}

void TNetworkRecord::Loaded(const QString &path)
{
    file_ = path;
    passes_ = 0;
    loaded_ = true;
    unsaved_ = false;
}

// The pass count and loaded_ stay as they are, so counting goes on across a save.
void TNetworkRecord::Saved(const QString &path)
{
    file_ = path;
    unsaved_ = false;
}

QString TNetworkRecord::Summary(TNetKind kind, bool exists) const
{
    if (!exists)
        return QStringLiteral("Сети нет");
    QString title = NetKindTitle(kind);
    title[0] = title[0].toUpper();
    QString file = file_.isEmpty() ? QStringLiteral("не сохранена") : QFileInfo(file_).fileName();
    if (!file_.isEmpty() && unsaved_)
        file += QStringLiteral(", изменена");
    // Passes taught before a load are not in the file: those after it are counted.
    const QString passes = loaded_ ? QStringLiteral("проходов после загрузки: %1") : QStringLiteral("проходов: %1");
    // The three parts go in at once, so a percent sign in a file name is not taken for a
    // placeholder. With a loaded a.net, unsaved changes and 5 passes, the text ends in "a.net,
    // изменена · проходов после загрузки: 5".
    return QStringLiteral("%1 · %2 · %3").arg(title, file, passes.arg(passes_));
}

QString NetKindTitle(TNetKind kind)
{
    return kind == TNetKind::Whole ? QStringLiteral("нейроны букв") : QStringLiteral("нейрон на точку");
}

QString NetSavedText(TNetKind kind, const QString &path)
{
    return QStringLiteral("Сеть сохранена: %1 (%2).").arg(QFileInfo(path).fileName(), NetKindTitle(kind));
}

QString NetLoadedText(TNetKind kind, const QString &path)
{
    return QStringLiteral("Сеть загружена: %1 (%2).").arg(QFileInfo(path).fileName(), NetKindTitle(kind));
}
