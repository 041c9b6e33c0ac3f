/*
 * Takes a folder of pictures through the import dialog, from the sheet and the list of refusals to
 * the files written on saving. The pictures are chosen so that a letter comes once from a folder's
 * name and once from a file's name, while one has no letter and one is no picture.
 */
#include "ImportDialog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

void savePicture(const QString &path, QColor paper, QColor ink)
{
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(paper);
    // The painter is a temporary, so it is finished by the end of this statement and the image can
    // be saved.
    QPainter(&image).fillRect(20, 10, 15, 40, ink);
    ASSERT_TRUE(image.save(path));
}

// The sheet shows what will be saved, a box cleared leaves a picture out,
// and the pictures that cannot be taken are listed, not saved.
TEST(ImportDialogTest, SavesTheTickedPicturesOfTheSheet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("лист/Ж")));
    savePicture(dir.filePath("лист/Ж/1.png"), Qt::white, Qt::black);
    savePicture(dir.filePath("лист/Ж/2.png"), Qt::black, Qt::white);
    savePicture(dir.filePath("лист/ш.png"), Qt::white, Qt::blue);
    savePicture(dir.filePath("лист/photo.png"), Qt::white, Qt::black);
    // Opening for writing creates an empty file: its name gives a letter, but there is no picture
    // to read.
    QFile(dir.filePath("лист/Я.png")).open(QIODevice::WriteOnly);

    TImportDialog dialog(dir.filePath("own"));
    QPushButton *save = dialog.Buttons()->button(QDialogButtonBox::Save);
    EXPECT_FALSE(save->isEnabled());
    dialog.AddPaths({dir.filePath("лист")});
    ASSERT_EQ(dialog.Sheet()->count(), 3);
    EXPECT_EQ(dialog.Sheet()->item(0)->text(), "Ж 1.png");
    EXPECT_EQ(dialog.Sheet()->item(2)->text(), "Ш ш.png");
    EXPECT_TRUE(dialog.Refused()->toPlainText().contains("photo.png — Не видно, какая это буква"));
    EXPECT_TRUE(dialog.Refused()->toPlainText().contains("Я.png — Это не картинка."));
    EXPECT_EQ(dialog.Summary()->text(), "Будет сохранено: 3 образца в " + dir.filePath("own"));

    // Item 1 is the second Ж picture, so a single Ж is left and gets number 1.
    dialog.Sheet()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialog.Summary()->text(), "Будет сохранено: 2 образца в " + dir.filePath("own"));
    // The target folder must not appear before the user saves.
    EXPECT_FALSE(QDir(dir.filePath("own")).exists());
    dialog.AuthorEdit()->setText("Маша К.");
    ASSERT_TRUE(save->isEnabled());
    save->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The space in the author's name becomes a hyphen and the final dot is dropped, while the
    // lower case ш is saved as a capital.
    EXPECT_EQ(QDir(dir.filePath("own")).entryList(QDir::Files, QDir::Name),
              QStringList({"Ж_Маша-К_1.bmp", "Ш_Маша-К_1.bmp"}));
    EXPECT_EQ(dialog.Saved().size(), 2);
}

} // namespace
