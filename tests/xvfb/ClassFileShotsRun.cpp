#include "ClassFileCommands.h"
#include "ShotsSupport.h"

#include "app/QtTranslations.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

// A class file saved on one machine and added on another, as the teacher
// sees it: the "Файл" menu with its two items over the window whose status
// line tells what the merge did, grabbed from a real X server (xvfb-run with
// QT_QPA_PLATFORM=xcb) into VELMIK_SHOTS as class-file-merged-<lang>.png.
// VELMIK_TRANSLATIONS, when set, is the folder of the English catalogue, and
// the run speaks English. Not a test of its own: it checks only that the
// commands run without an error.

namespace {

using ClassFileShots = TranslatedShots;

void choose(TFileDialog &dialog, const QString &path)
{
    dialog.setRunner([path](QFileDialog &shown) {
        shown.selectFile(path);
        return true;
    });
}

} // namespace

TEST_F(ClassFileShots, MergedClassFile)
{
    QTemporaryDir root;
    const QString own = root.filePath("own"), other = root.filePath("other");
    QDir().mkpath(own);
    QDir().mkpath(other);
    const QString fonts = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
    const std::pair<const char *, const char *> samples[] = {
        {"Ж_dejavu_sans.bmp", "Ж_Маша_1.bmp"}, {"Ш_dejavu_sans.bmp", "Ш_Маша_1.bmp"},
        {"Щ_dejavu_sans.bmp", "Щ_Петя_1.bmp"}, {"Я_dejavu_sans.bmp", "Я_Петя_1.bmp"}};
    for (const auto &[font, name] : samples)
        ASSERT_TRUE(QFile::copy(fonts + QString::fromUtf8(font), own + u'/' + QString::fromUtf8(name))) << font;
    // The other machine already has a sample of its own under one of the names.
    ASSERT_TRUE(QFile::copy(fonts + QStringLiteral("Ж_carlito.bmp"), other + QStringLiteral("/Ж_Маша_1.bmp")));

    form->Session().Locations = TLocations(root.filePath("app"), root.filePath("data"));
    form->Session().SampleFolder = own;
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    auto *commands = form->findChild<TClassFileCommands *>(QStringLiteral("ClassFileCommands"));
    ASSERT_NE(commands, nullptr);
    commands->AskIncludeNetwork = [] { return std::optional<bool>(true); };
    choose(commands->SaveDialog, root.filePath("5А.vclass"));
    commands->SaveItem->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    std::cout << form->StatusText()->text().toStdString() << std::endl;

    form->Session().SampleFolder = other;
    choose(commands->OpenDialog, root.filePath("5А.vclass"));
    commands->AddItem->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    std::cout << form->StatusText()->text().toStdString() << std::endl;
    EXPECT_EQ(QDir(other).entryList(QDir::Files).size(), 5);

    const QRect screen = form->screen()->availableGeometry();
    form->move(screen.center().x() - form->width() / 2, 40);
    form->show();
    form->PracticePage->setCurrentWidget(form->RecognitionPage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QMenu *file = form->A1;
    file->popup(form->mapToGlobal(QPoint(4, form->MainMenu1->height())));
    file->setActiveAction(commands->AddItem);
    QTest::qWait(500);
    const QString folder = ShotsEnv("VELMIK_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString lang = Language();
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/class-file-merged-") + lang
                                                             + QStringLiteral(".png"));
    }
    file->close();
}
