#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator *InstallQtTranslations(QCoreApplication *app)
{
    // qtbase holds every text of the modules we use (core, gui, widgets);
    // the umbrella "qt_ru" would also pull in catalogues of modules we lack.
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

QString InterfaceLanguage()
{
    return QStringLiteral("ru");
}
