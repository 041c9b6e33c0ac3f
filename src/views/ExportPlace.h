#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

// Where the views' exports go and what they are called. The first export of
// a run of the program opens in the user's documents folder (the home folder
// when there is none), later ones in the folder the last one wrote to.
QString ExportFolder();
// Keeps the folder that file (a path) lies in for the next export.
void KeepExportFolder(const QString &file);
// A file name that says what it holds: what, then the date, then suffix;
// "карта-Щ-2027-01-05.png". Characters a file name cannot hold become "-".
QString ExportName(const QString &what, const QString &suffix, const QDate &date = QDate::currentDate());
// The path an export's dialog proposes: ExportName in ExportFolder.
QString ProposedExport(const QString &what, const QString &suffix);
// Says where files were written, on the status bar of the main window that
// widget belongs to (when it has one); gives the words.
QString TellWritten(QWidget *widget, const QStringList &files);
