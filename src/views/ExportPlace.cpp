/*
 * Chooses the folder and file name that an export proposes and reports written files on the status
 * bar. ExportFolder reads a path that KeepExportFolder stores for as long as the program runs, so
 * KeepExportFolder has to be called with the written file before the next proposal can follow it.
 */
#include "views/ExportPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStandardPaths>
#include <QStatusBar>
#include <QWidget>

namespace {

// The folder last written to in this run; empty before the first export.
QString &lastFolder()
{
    // Returned by reference, so KeepExportFolder assigns to the same string that ExportFolder
    // reads.
    static QString folder;
    return folder;
}

} // namespace

QString ExportFolder()
{
    // The kept folder is checked on each call, since it may have been deleted or unplugged after
    // the last export.
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void KeepExportFolder(const QString &file)
{
    lastFolder() = QFileInfo(file).absolutePath();
}

QString ExportName(const QString &what, const QString &suffix, const QDate &date)
{
    // "a/b c" on 5 January 2027 becomes "a-b-c-2027-01-05"; the suffix joins after the loop and
    // stays as given.
    QString name = what + u'-' + date.toString(Qt::ISODate);
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.isSpace())
            c = u'-';
    return name + u'.' + suffix;
}

QString ProposedExport(const QString &what, const QString &suffix)
{
    return QDir(ExportFolder()).filePath(ExportName(what, suffix));
}

QString TellWritten(QWidget *widget, const QStringList &files)
{
    QStringList names;
    for (const QString &file : files)
        names << QDir::toNativeSeparators(file);
    const QString text = files.size() == 1
                             ? QCoreApplication::translate("Lessons", "Записан файл %1").arg(names.constFirst())
                             : QCoreApplication::translate("Lessons", "Записаны файлы: %1").arg(names.join(QStringLiteral(", ")));
    // parentWidget also leads from a dialog to the window that owns it. With no main window above,
    // only the returned text tells the result.
    for (QWidget *up = widget; up; up = up->parentWidget())
        if (auto *main = qobject_cast<QMainWindow *>(up)) {
            // The main window's own message field when it has one, so that
            // the words stay until its next message.
            if (auto *field = main->statusBar()->findChild<QLabel *>(QStringLiteral("StatusText")))
                field->setText(text);
            else
                main->statusBar()->showMessage(text);
            break;
        }
    return text;
}
