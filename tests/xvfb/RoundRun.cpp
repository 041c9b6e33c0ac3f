#include "MainFormFixture.h"

#include "app/Locations.h"
#include "platform/Random.h"
#include "platform/widgets/ErrorBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <cstdlib>
#include <iostream>

// The window's default teaching run from a build folder, saved for the
// command line's networks to be compared with: VELMIK_NETS names the folder
// the two networks go to (window-pixel.net, window-whole.net), VELMIK_APP_DIR
// the build folder's app/ (beside this program's folder by default). Runs on
// any platform, offscreen included. The generator is seeded as the command
// line seeds it by default.

namespace {

QString env(const char *name)
{
    return QString::fromLocal8Bit(std::getenv(name));
}

} // namespace

TEST_F(MainFormTest, WindowRunFromABuildFolderTeachesTheShippedSamples)
{
    const QString nets = env("VELMIK_NETS");
    if (nets.isEmpty())
        GTEST_SKIP() << "VELMIK_NETS names no folder for the networks";
    QString app = env("VELMIK_APP_DIR");
    if (app.isEmpty())
        app = QCoreApplication::applicationDirPath() + QStringLiteral("/../app");
    form->Session().Locations = TLocations(app, nets + QStringLiteral("/data"));
    ASSERT_FALSE(form->Session().Locations.Installed());
    form->Session().SampleFolder = form->Session().Locations.OwnSampleFolder();
    std::cout << "taught folders: " << form->Session().TaughtFolders().join(", ").toStdString() << std::endl;

    for (const auto &[item, name] : {std::pair{form->PixelKindItem, "pixel"}, std::pair{form->WholeKindItem, "whole"}}) {
        item->trigger();
        // The command line's default seed, for the pixel network's first weights.
        RandSeed(1);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->ArrTeachEdit->setText(QStringLiteral("20"));
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
        std::cout << name << ": " << form->StatusText()->text().toStdString() << std::endl;
        const QString file = nets + QStringLiteral("/window-") + QString::fromLatin1(name) + QStringLiteral(".net");
        form->SaveDialog.setRunner([file](QFileDialog &dialog) {
            dialog.selectFile(file);
            return true;
        });
        QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
