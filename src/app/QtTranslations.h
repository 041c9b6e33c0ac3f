#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// Installs Qt's own Russian texts (file dialogs, standard buttons, context
// menus) into app whatever the system's locale, since every text of the
// program is Russian. Returns the translator, a child of app, or nullptr when
// the system has no Russian catalogue for Qt (the dialogs then stay English).
QTranslator *InstallQtTranslations(QCoreApplication *app);

// The language the program's own texts are shown in, as a two-letter code:
// "ru", as every text of the program is Russian.
QString InterfaceLanguage();
