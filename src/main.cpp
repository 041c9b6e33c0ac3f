#include "AboutForm.h"
#include "MainForm.h"
#include "app/QtTranslations.h"
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    // The desktop entry's id, so that a desktop ties the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmikocr.VelmikOCR"));
    InstallQtTranslations(&app);
    QApplication::setStyle(QStringLiteral("Fusion"));
    InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmikocr.png")));

    TMainForm mainForm;
    TAboutForm aboutForm;
    mainForm.SetAboutForm(&aboutForm);

    mainForm.move(mainForm.screen()->availableGeometry().center() - mainForm.rect().center());
    mainForm.show();
    return app.exec();
}
