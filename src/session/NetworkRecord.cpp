/*
 * Tracks whether discarding the held network would lose taught weights, and words its state for
 * the status bar. Each step pushes the current changed flag and its undo pops it, while a whole
 * painting keeps one such flag. Saving turns the remembered flags to true, because weights from
 * before the save no longer match the file.
 */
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
    // Undone, a step leaves weights other than the file's.
    beforeSteps_.assign(beforeSteps_.size(), true);
    painted_ = false;
}

void TNetworkRecord::Saved(const QString &path)
{
    file_ = path;
    unsaved_ = false;
    // Undone, a step leaves weights other than the file's; so do the
    // taught weights brought back after painting.
    beforeSteps_.assign(beforeSteps_.size(), true);
    beforePaint_ = true;
}

void TNetworkRecord::StepTaken()
{
    // From a saved network this pushes false, and the undo gives false back; after a save in
    // between, the entry reads true.
    beforeSteps_.push_back(unsaved_);
    unsaved_ = true;
    painted_ = false;
}

void TNetworkRecord::StepUndone()
{
    painted_ = false;
    // With no remembered flag nothing shows that the weights match the file, so the network counts
    // as changed.
    if (beforeSteps_.empty()) {
        unsaved_ = true;
        return;
    }
    unsaved_ = beforeSteps_.back();
    beforeSteps_.pop_back();
}

void TNetworkRecord::Painted()
{
    // The first stroke alone records the flag; a second would record the true set below.
    if (!painted_) {
        painted_ = true;
        beforePaint_ = unsaved_;
    }
    unsaved_ = true;
    beforeSteps_.clear();
}

void TNetworkRecord::PaintTakenBack()
{
    // Once a step or a load has ended the painting, beforePaint_ is out of date, hence true.
    unsaved_ = painted_ ? beforePaint_ : true;
    painted_ = false;
}

QString TNetworkRecord::Summary(TNetKind kind, bool exists) const
{
    if (!exists)
        return QCoreApplication::translate("NetworkRecord", "Сети нет");
    QString title = NetKindShortName(kind);
    title[0] = title[0].toUpper();
    QString file = file_.isEmpty() ? QCoreApplication::translate("NetworkRecord", "не сохранена") : QFileInfo(file_).fileName();
    if (!file_.isEmpty() && unsaved_)
        file += QCoreApplication::translate("NetworkRecord", ", изменена");
    // Passes taught before a load are not in the file: those after it are counted.
    const QString passes = loaded_ ? QCoreApplication::translate("NetworkRecord", "проходов после загрузки: %1") : QCoreApplication::translate("NetworkRecord", "проходов: %1");
    // The three-string arg fills all places in one pass, so a "%1" inside a file name stays as it
    // is.
    return QStringLiteral("%1 · %2 · %3").arg(title, file, passes.arg(passes_));
}

QString NetSavedText(TNetKind kind, const QString &path)
{
    return QCoreApplication::translate("NetworkRecord", "Сеть сохранена: %1 (%2).").arg(QFileInfo(path).fileName(), NetKindShortName(kind));
}

QString NetLoadedText(TNetKind kind, const QString &path)
{
    return QCoreApplication::translate("NetworkRecord", "Сеть загружена: %1 (%2).").arg(QFileInfo(path).fileName(), NetKindShortName(kind));
}
