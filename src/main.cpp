#include "AboutForm.h"
#include "MainForm.h"
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("velmikocr"));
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
