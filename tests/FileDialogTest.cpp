/*
 * Runs TFileDialog without a user. A runner set on the dialog receives the QFileDialog that
 * Execute prepared, and its return value stands for the user's confirming or cancelling. What the
 * runner saw goes into a list kept by the fixture, which the tests read after Execute to check
 * filter, folder and mode. The last test shows the widget for real and measures whether its
 * columns, places and labels have the width they need.
 */
#include "platform/widgets/FileDialog.h"

#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Labels and patterns alternate, separated by '|'. The dialog shows the labels alone, so these six
// parts give three entries.
const QString OpenFilter = "Точечные рисунки (*.bmp)|*.bmp|Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*";

// What the runner saw of the dialog when it was shown.
struct Seen {
    QString filter;
    QString directory;
    QFileDialog::AcceptMode mode;
};
}

class FileDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(images.isValid());
        ASSERT_TRUE(nets.isValid());
    }
    // Plays one use: records what the dialog showed, then picks filter and
    // file and confirms, or cancels when file is empty.
    void play(TFileDialog &dialog, const QString &filter, const QString &file)
    {
        // The runner is called later, inside Execute, when the arguments of play may be gone, so
        // filter and file are captured by copy. The list is reached through this, so the fixture
        // must outlive every Execute.
        dialog.setRunner([=, this](QFileDialog &shown) {
            // Recorded before anything is selected, so the entry holds what the dialog offered and
            // not what the runner chose.
            seen.push_back({shown.selectedNameFilter(), shown.directory().absolutePath(), shown.acceptMode()});
            if (file.isEmpty())
                return false;
            shown.selectNameFilter(filter);
            shown.selectFile(file);
            return true;
        });
    }

    // Two separate folders, so that a change of InitialDir between two uses can be seen.
    QTemporaryDir images, nets;
    std::vector<Seen> seen;
};

TEST_F(FileDialogTest, ListsTheFilterEntriesAndStartsWithTheFirst)
{
    TFileDialog dialog(TFileDialog::Open, OpenFilter, nullptr);
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{"Точечные рисунки (*.bmp)", "Нейронные сети (*.net)", "Все файлы (*.*)"}));
    dialog.InitialDir = images.path();
    play(dialog, {}, {});
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].filter, "Точечные рисунки (*.bmp)");
    EXPECT_EQ(seen[0].directory, images.path());
    EXPECT_EQ(seen[0].mode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(dialog.FileName.isEmpty());
}

TEST_F(FileDialogTest, RemembersTheConfirmedFileAndFilterButNotACancelledChoice)
{
    TFileDialog dialog(TFileDialog::Open, OpenFilter, nullptr);
    dialog.InitialDir = nets.path();
    // No such file is created: the runner's true takes the place of the dialog's own acceptance,
    // so the name alone is enough.
    const QString net = nets.filePath("first.net");
    play(dialog, "Нейронные сети (*.net)", net);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, net);
    // The index counts from 1: the network entry is the second label, hence 2.
    EXPECT_EQ(dialog.FilterIndex, 2);

    // The glyph command sets only its folder: the filter chosen for the
    // network is the one selected now.
    dialog.InitialDir = images.path();
    play(dialog, "Все файлы (*.*)", {});
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].filter, "Нейронные сети (*.net)");
    EXPECT_EQ(seen[1].directory, images.path());
    EXPECT_EQ(dialog.FileName, net);
    EXPECT_EQ(dialog.FilterIndex, 2);
}

TEST_F(FileDialogTest, SaveDialogHasItsTwoEntriesAndAsksNothingBeforeReplacing)
{
    TFileDialog dialog(TFileDialog::Save, "Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*", nullptr);
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"Нейронные сети (*.net)", "Все файлы (*.*)"}));
    dialog.InitialDir = nets.path();
    // Starts as true so that the check below fails if the runner never ran.
    bool confirmOverwrite = true;
    dialog.setRunner([&](QFileDialog &shown) {
        confirmOverwrite = !shown.testOption(QFileDialog::DontConfirmOverwrite);
        seen.push_back({shown.selectedNameFilter(), shown.directory().absolutePath(), shown.acceptMode()});
        // The name has no extension, and FileName is expected to come back without one added.
        shown.selectFile(nets.filePath("net"));
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_FALSE(confirmOverwrite);
    EXPECT_EQ(seen[0].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.FileName, nets.filePath("net"));
}

// Tried as a new user would, in Russian: Qt's own dialog cut the type and date
// columns and the names of the places beside them.
TEST_F(FileDialogTest, ShowsEveryColumnAndPlaceUncut)
{
    // Held for the length of the test: destroying a QTranslator also removes it from the
    // application, so later tests run without it.
    const std::unique_ptr<QTranslator> russian(InstallQtTranslations(QCoreApplication::instance()));
    QFile sample(images.filePath("Ж_dejavu_sans_bold_condensed.bmp"));
    ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
    sample.write(QByteArray(3126, 'x'));
    sample.close();

    TFileDialog dialog(TFileDialog::Open, OpenFilter, nullptr);
    dialog.InitialDir = images.path();
    bool looked = false;
    dialog.setRunner([&](QFileDialog &shown) {
        // Widths are laid out only once the widget is shown, so measuring earlier would say
        // nothing.
        shown.show();
        // sizeHintForColumn is public on the base class only.
        const QAbstractItemView *view = shown.findChild<QTreeView *>();
        const QAbstractItemView *places = shown.findChild<QListView *>("sidebar");
        if (!view || !places) {
            ADD_FAILURE() << "Qt's own dialog has no detail view or places";
            return false;
        }
        // The folder is listed by a thread of its own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }));
        // Lets events still queued after the rows arrived take effect before the widths are read.
        QCoreApplication::processEvents();
        const QHeaderView *header = static_cast<const QTreeView *>(view)->header();
        for (int column = 0; column < header->count(); ++column) {
            EXPECT_GE(header->sectionSize(column), view->sizeHintForColumn(column))
                << "column " << column << " (" << view->model()->headerData(column, Qt::Horizontal).toString().toStdString()
                << ") is cut";
        }
        EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0)) << "the places are cut";
        for (const QLabel *label : shown.findChildren<QLabel *>()) {
            if (label->isVisible()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        // Set only at the end, so leaving the runner early fails the test too.
        looked = true;
        return false;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(looked);
}
