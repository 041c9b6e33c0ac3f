#pragma once

#include "teaching/PictureImport.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;

// "Взять образцы из картинок": pictures of any size, or folders of them, as
// samples of the class's own. The sheet shows each glyph as it will be saved
// with its letter, each to be left out by its box; the pictures that cannot
// be taken are listed with the reason. Nothing is written until "Сохранить".
class TImportDialog : public QDialog {
    Q_OBJECT

public:
    // folder: where the samples go.
    explicit TImportDialog(const QString &folder, QWidget *parent = nullptr);

    // Adds the pictures of paths (files or folders) to the sheet.
    void AddPaths(const QStringList &paths);
    // Saves the pictures whose boxes are ticked; gives the paths written.
    QStringList Save();
    // The paths the last Save wrote.
    const QStringList &Saved() const { return saved_; }

    QListWidget *Sheet() const { return sheet_; }
    QPlainTextEdit *Refused() const { return refused_; }
    QLineEdit *AuthorEdit() const { return author_; }
    QDialogButtonBox *Buttons() const { return buttons_; }
    QLabel *Summary() const { return summary_; }

private:
    void pickFiles();
    void pickFolder();
    void showCount();

    QString folder_;
    std::vector<TImportItem> items_;
    // The item of each row of the sheet.
    std::vector<std::size_t> rows_;
    QStringList saved_;
    QListWidget *sheet_;
    QPlainTextEdit *refused_;
    QLineEdit *author_;
    QLabel *summary_;
    QDialogButtonBox *buttons_;
};

// Puts "Взять образцы из картинок…" into menu before the item before: it
// opens the dialog for the folder folder() names, and status is told what
// was saved.
QAction *InstallImportItem(QMenu &menu, QAction *before, QWidget &window, std::function<QString()> folder,
                           std::function<void(const QString &)> status);
