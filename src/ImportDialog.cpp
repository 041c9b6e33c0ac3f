/*
 * Turns chosen pictures into a sheet of ticked glyphs and writes those still ticked to the folder
 * given at construction. Both pickers hand their paths to AddPaths, which puts importable items on
 * the sheet and lists the rest with their reasons; Save then reads the ticks back into a choice
 * over all items. AddPaths only appends, to items_, rows_ and the sheet alike, and that keeps a
 * sheet row leading to its item. InstallImportItem hangs the dialog on a menu and reports the
 * count once it is accepted.
 */
#include "ImportDialog.h"

#include "letters/Alphabet.h"
#include "platform/NumberText.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/OwnSamples.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int Zoom = 2;

QIcon glyphIcon(const TBitmap &glyph)
{
    // Without a transformation mode, scaled() repeats the nearest pixels, so the enlarged glyph
    // stays sharp.
    QImage image = BitmapToQImage(glyph).scaled(glyph.Width() * Zoom, glyph.Height() * Zoom);
    // drawRect with a one-pixel pen covers one pixel more than the width it is given, hence the
    // minus one: a glyph 32 wide becomes 64, and the frame's right edge falls on column 63, the
    // last. The temporary painter ends with this statement, before the image is converted.
    QPainter(&image).drawRect(0, 0, image.width() - 1, image.height() - 1);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

TImportDialog::TImportDialog(const QString &folder, QWidget *parent)
    : QDialog(parent), folder_(folder), sheet_(new QListWidget(this)), refused_(new QPlainTextEdit(this)),
      author_(new QLineEdit(this)), summary_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(tr("Взять образцы из картинок"));
    auto *files = new QPushButton(tr("Картинки…"), this);
    auto *folders = new QPushButton(tr("Папка…"), this);
    files->setObjectName(QStringLiteral("ImportFilesButton"));
    folders->setObjectName(QStringLiteral("ImportFolderButton"));
    author_->setPlaceholderText(tr("по имени папки"));
    auto *top = new QHBoxLayout;
    top->addWidget(files);
    top->addWidget(folders);
    top->addWidget(new QLabel(tr("Автор:"), this));
    top->addWidget(author_, 1);

    sheet_->setViewMode(QListView::IconMode);
    sheet_->setIconSize(QSize(32 * Zoom, 32 * Zoom));
    sheet_->setGridSize(QSize(32 * Zoom + 24, 32 * Zoom + 28));
    sheet_->setResizeMode(QListView::Adjust);
    sheet_->setMovement(QListView::Static);
    sheet_->setMinimumSize(640, 360);
    refused_->setReadOnly(true);
    refused_->setMaximumHeight(90);
    refused_->setPlaceholderText(tr("Картинки, которые нельзя взять, будут перечислены здесь."));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(tr("Снимите отметку с картинки, которую не нужно брать:"), this));
    layout->addWidget(sheet_, 1);
    layout->addWidget(refused_);
    layout->addWidget(summary_);
    layout->addWidget(buttons_);

    connect(files, &QPushButton::clicked, this, [this] { Guard([this] { pickFiles(); }); });
    connect(folders, &QPushButton::clicked, this, [this] { Guard([this] { pickFolder(); }); });
    connect(sheet_, &QListWidget::itemChanged, this, [this] { showCount(); });
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        // accept() is reached only when Save() returns, so an exception while saving leaves the
        // dialog open with its ticks.
        Guard([this] {
            Save();
            accept();
        });
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showCount();
}

void TImportDialog::AddPaths(const QStringList &paths)
{
    const std::vector<TImportItem> added = PlanImport(paths);
    QStringList refused;
    // Filling a row and ticking it would emit itemChanged and recount the whole sheet each time;
    // the count is brought up to date once, at the end.
    const QSignalBlocker quiet(sheet_);
    for (const TImportItem &item : added) {
        items_.push_back(item);
        const QString name = QFileInfo(item.source).fileName();
        if (!item.Importable()) {
            refused << tr("%1 — %2").arg(name, item.reason);
            continue;
        }
        auto *row = new QListWidgetItem(glyphIcon(item.glyph), LetterText(item.letter) + u' ' + name, sheet_);
        row->setToolTip(item.source);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
        // Refused items take a place in items_ but no row. With items 0 and 2 importable and 1
        // refused, rows_ is {0, 2}, so row 1 of the sheet means item 2.
        rows_.push_back(items_.size() - 1);
    }
    if (!refused.isEmpty())
        refused_->appendPlainText(refused.join(u'\n'));
    showCount();
}

QStringList TImportDialog::Save()
{
    // Starts all false, so refused items, which no row reaches, are never kept.
    std::vector<bool> keep(items_.size(), false);
    for (int row = 0; row < sheet_->count(); ++row)
        keep[rows_[std::size_t(row)]] = sheet_->item(row)->checkState() == Qt::Checked;
    // A typed author replaces that of every item, but in a copy: if the field is emptied and Save
    // runs again, the items' own authors are back.
    std::vector<TImportItem> items = items_;
    const QString author = CleanSampleAuthor(author_->text());
    if (!author.isEmpty())
        for (TImportItem &item : items)
            item.author = author;
    saved_ = SaveImport(items, folder_, keep);
    // Empty entries go, so the size of the list is the number of paths the menu item reports.
    saved_.removeAll(QString());
    return saved_;
}

void TImportDialog::pickFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Картинки с буквами"), QString(),
        tr("Картинки (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff);;Все файлы (*)"));
    if (!files.isEmpty())
        AddPaths(files);
}

void TImportDialog::pickFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Папка с картинками букв"));
    if (!folder.isEmpty())
        AddPaths({folder});
}

void TImportDialog::showCount()
{
    int kept = 0;
    for (int row = 0; row < sheet_->count(); ++row)
        kept += sheet_->item(row)->checkState() == Qt::Checked;
    summary_->setText(tr("Будет сохранено: %1 в %2")
                          .arg(CountText(kept, tr("образец"), tr("образца"), tr("образцов")), folder_));
    // Also off for a new dialog, whose sheet has no rows yet.
    buttons_->button(QDialogButtonBox::Save)->setEnabled(kept > 0);
}

QAction *InstallImportItem(QMenu &menu, QAction *before, QWidget &window, std::function<QString()> folder,
                           std::function<void(const QString &)> status)
{
    auto *item = new QAction(TImportDialog::tr("Взять образцы из картинок…"), &window);
    item->setObjectName(QStringLiteral("ImportSamplesItem"));
    menu.insertAction(before, item);
    // folder is called at each trigger, not at installation, so a folder changed in between is the
    // one used. With window as the context object, the connection ends when window is destroyed,
    // and the captured reference is not used after that.
    QObject::connect(item, &QAction::triggered, &window, [&window, folder, status] {
        Guard([&] {
            TImportDialog dialog(folder(), &window);
            if (dialog.exec() == QDialog::Accepted)
                status(TImportDialog::tr("Взяты из картинок: %1 в %2")
                           .arg(CountText(dialog.Saved().size(), TImportDialog::tr("образец"), TImportDialog::tr("образца"),
                                          TImportDialog::tr("образцов")),
                                folder()));
        });
    });
    return item;
}
