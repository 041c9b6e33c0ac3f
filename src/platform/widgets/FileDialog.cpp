#include "platform/widgets/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

TFileDialog::TFileDialog(Kind kind, const QString &filter, QWidget *parent) : kind_(kind), parent_(parent)
{
    // Every description already carries its pattern in brackets, which is
    // how a name filter names its pattern.
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        nameFilters_ << parts[i];
}

bool TFileDialog::Execute()
{
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(kind_ == Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Neither dialog insists on an existing file nor asks before a file is
    // replaced: the commands themselves decide what a name means.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(nameFilters_);
    if (FilterIndex >= 1 && FilterIndex <= nameFilters_.size())
        dialog.selectNameFilter(nameFilters_[FilterIndex - 1]);
    dialog.setDirectory(InitialDir);
    if (!FileName.isEmpty())
        dialog.selectFile(QFileInfo(FileName).fileName());

    const bool accepted = runner_ ? runner_(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    const int index = nameFilters_.indexOf(dialog.selectedNameFilter());
    if (index >= 0)
        FilterIndex = index + 1;
    return true;
}
