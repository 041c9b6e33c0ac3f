/*
 * Loads the translation catalogues and records which language the interface ended up in.
 * InstallTranslations settles that language first, then picks Qt's catalogue, the number format
 * and the recorded name from it, so all of them agree.
 */
#include "app/QtTranslations.h"

#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
const QString Russian = QStringLiteral("ru");
const QString English = QStringLiteral("en");
QString installedLanguage = Russian;

// The translator belongs to app once it is installed; on failure it is deleted at once and nullptr
// returned.
QTranslator *install(QCoreApplication *app, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(app);
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
} // namespace

QString LanguageOfLocale(const QLocale &locale)
{
    return locale.language() == QLocale::English ? English : Russian;
}

QList<QTranslator *> InstallTranslations(QCoreApplication *app, const QString &language, const QString &folder)
{
    QList<QTranslator *> installed;
    QString spoken = Russian;
    if (language != Russian) {
        if (QTranslator *own = install(app, QStringLiteral("velmikocr_") + language, folder)) {
            installed << own;
            // Changes only on success: for "de" without a catalogue spoken stays "ru", and
            // qtbase_ru is loaded below.
            spoken = language;
        }
    }
    // Qt's own source texts are English, so English needs no catalogue from it.
    if (spoken != English) {
        if (QTranslator *qt = InstallQtTranslations(app, spoken))
            installed << qt;
    }
    installedLanguage = spoken;
    SetNumberLanguage(spoken == English ? QLocale::English : QLocale::Russian);
    return installed;
}

QTranslator *InstallQtTranslations(QCoreApplication *app, const QString &language)
{
    // qtbase holds every text of the modules we use (core, gui, widgets);
    // the umbrella "qt_<language>" would also pull in catalogues of modules
    // we lack.
    return install(app, QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString InterfaceLanguage()
{
    return installedLanguage;
}
