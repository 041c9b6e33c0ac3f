#include "AboutForm.h"
#include "MainForm.h"
#include "app/Locations.h"
#include "app/QtTranslations.h"
#include "app/Scale.h"
#include "app/Settings.h"
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStyle>

namespace {

// The free area of the primary screen in its own pixels, asked of a
// short-lived application at 100 %: Qt takes the scale only as an
// application starts.
QSize FreeScreenPixels(int &argc, char **argv)
{
    QGuiApplication probe(argc, argv);
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() * screen->devicePixelRatio() : QSize();
}

} // namespace

int main(int argc, char **argv)
{
    // The scale chosen under "Вид" → "Масштаб": Qt reads it once, before
    // the application exists. One given by the user's environment wins. A
    // scale chosen on a larger screen whose window would not fit this one
    // is not applied: the largest that fits is, and the status bar says so.
    int saved = 100, started = 100;
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        saved = started = TSettings().Scale();
        if (saved != 100) {
            const QSize screen = FreeScreenPixels(argc, argv);
            if (screen.isValid())
                started = StartScale(saved, MainWindowAt100, screen);
            if (started != 100)
                qputenv("QT_SCALE_FACTOR", FactorOfScale(started));
        }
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
    if (started != saved)
        mainForm.StatusText()->setText(
            QCoreApplication::translate("TMainForm", "Масштаб %1 % не помещается на этом экране: окно показано в масштабе %2 %.")
                .arg(saved)
                .arg(started));
    mainForm.show();
    return app.exec();
}
