#include "platform/widgets/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QSplitter>
#include <QTreeView>

namespace {
// Room for the Russian texts and the detail view's four columns side by side.
constexpr QSize RoomySize(860, 520);

// Qt's own dialog opens too small for Russian texts: it cuts the type and date
// columns and the places beside them. A dialog of the desktop's own has none
// of these children, and this changes nothing there.
void fitToTexts(QFileDialog &dialog)
{
    dialog.resize(dialog.sizeHint().expandedTo(RoomySize));
    if (auto *view = dialog.findChild<QTreeView *>()) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int placesWidth = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 8;
        splitter->setSizes({placesWidth, dialog.width() - placesWidth});
    }
}
} // namespace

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
    fitToTexts(dialog);

    const bool accepted = runner_ ? runner_(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    const int index = nameFilters_.indexOf(dialog.selectedNameFilter());
    if (index >= 0)
        FilterIndex = index + 1;
    return true;
}
