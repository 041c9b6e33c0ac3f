#pragma once

#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QTranslator>

// The interface speaks language ("ru" or "en", from the built catalogues)
// while this lives; Russian again, and every catalogue removed, after it.
class TSpokenLanguage {
public:
    explicit TSpokenLanguage(const QString &language)
        : installed_(InstallTranslations(QCoreApplication::instance(), language, QStringLiteral(VELMIK_TRANSLATIONS_DIR)))
    {
    }
    ~TSpokenLanguage()
    {
        qDeleteAll(installed_);
        qDeleteAll(InstallTranslations(QCoreApplication::instance(), QStringLiteral("ru"), QString()));
    }
    TSpokenLanguage(const TSpokenLanguage &) = delete;
    TSpokenLanguage &operator=(const TSpokenLanguage &) = delete;

private:
    QList<QTranslator *> installed_;
};
