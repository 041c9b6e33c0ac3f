#include "session/NetworkRecord.h"

#include <QCoreApplication>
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
    savedSinceStep_ = true;
}

void TNetworkRecord::Saved(const QString &path)
{
    file_ = path;
    unsaved_ = false;
    savedSinceStep_ = true;
}

void TNetworkRecord::StepTaken()
{
    unsavedBeforeStep_ = unsaved_;
    savedSinceStep_ = false;
    unsaved_ = true;
}

void TNetworkRecord::StepUndone()
{
    unsaved_ = savedSinceStep_ || unsavedBeforeStep_;
}

QString TNetworkRecord::Summary(TNetKind kind, bool exists) const
{
    if (!exists)
        return QCoreApplication::translate("NetworkRecord", "Сети нет");
    QString title = NetKindTitle(kind);
    title[0] = title[0].toUpper();
    QString file = file_.isEmpty() ? QCoreApplication::translate("NetworkRecord", "не сохранена") : QFileInfo(file_).fileName();
    if (!file_.isEmpty() && unsaved_)
        file += QCoreApplication::translate("NetworkRecord", ", изменена");
    // Passes taught before a load are not in the file: those after it are counted.
    const QString passes = loaded_ ? QCoreApplication::translate("NetworkRecord", "проходов после загрузки: %1") : QCoreApplication::translate("NetworkRecord", "проходов: %1");
    return QStringLiteral("%1 · %2 · %3").arg(title, file, passes.arg(passes_));
}

QString NetKindTitle(TNetKind kind)
{
    switch (kind) {
    case TNetKind::Whole: return QCoreApplication::translate("NetworkRecord", "нейроны букв");
    case TNetKind::Deep: return QCoreApplication::translate("NetworkRecord", "глубокая сеть");
    case TNetKind::Pixel: break;
    }
    return QCoreApplication::translate("NetworkRecord", "нейрон на точку");
}

QString NetSavedText(TNetKind kind, const QString &path)
{
    return QCoreApplication::translate("NetworkRecord", "Сеть сохранена: %1 (%2).").arg(QFileInfo(path).fileName(), NetKindTitle(kind));
}

QString NetLoadedText(TNetKind kind, const QString &path)
{
    return QCoreApplication::translate("NetworkRecord", "Сеть загружена: %1 (%2).").arg(QFileInfo(path).fileName(), NetKindTitle(kind));
}
