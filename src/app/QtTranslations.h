#pragma once

#include <QList>
#include <QString>

class QCoreApplication;
class QLocale;
class QTranslator;

// The interface's language for a user's locale, as a two-letter code: "en"
// for an English locale, "ru" (the program's own language) for any other.
QString LanguageOfLocale(const QLocale &locale);

// Installs the catalogues of language into app: the program's own from
// folder/velmikocr_<language>.qm (Russian needs none) and Qt's own (file
// dialogs, standard buttons, context menus) from qtbase_<language> (English
// needs none). Without the program's catalogue for language the interface
// stays Russian, Qt's strings too, rather than speak two languages at once.
// Returns the translators installed, children of app; the language they
// speak is then InterfaceLanguage().
QList<QTranslator *> InstallTranslations(QCoreApplication *app, const QString &language, const QString &folder);

// Installs Qt's own strings in language into app. Returns the translator, a
// child of app, or nullptr when the system has no such catalogue for Qt.
QTranslator *InstallQtTranslations(QCoreApplication *app, const QString &language = QStringLiteral("ru"));

// The language the program's strings are shown in: what InstallTranslations
// last installed, "ru" before.
QString InterfaceLanguage();
