#include "AboutForm.h"
#include "MainForm.h"
#include "app/Locations.h"
#include "app/QtTranslations.h"
#include "app/Scale.h"
#include "app/Settings.h"
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QStyle>

int main(int argc, char **argv)
{
    // The scale chosen under "Вид" → "Масштаб": Qt reads it once, before
    // the application exists. One given by the user's environment wins.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        const int scale = TSettings().Scale();
        if (scale != 100)
            qputenv("QT_SCALE_FACTOR", FactorOfScale(scale));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    // The desktop entry's id, so that a desktop ties the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmikocr.VelmikOCR"));
    InstallTranslations(&app, LanguageOfLocale(QLocale::system()), TLocations::Current().TranslationFolder());
    QApplication::setStyle(QStringLiteral("Fusion"));
    InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmikocr.png")));

    TMainForm mainForm;
    TAboutForm aboutForm;
    mainForm.SetAboutForm(&aboutForm);

    // Centred, its menu bar always on the screen.
    const QRect screen = mainForm.screen()->availableGeometry();
    const QPoint centred = screen.center() - mainForm.rect().center();
    mainForm.move(std::max(centred.x(), screen.left()), std::max(centred.y(), screen.top()));
    mainForm.show();
    return app.exec();
}
