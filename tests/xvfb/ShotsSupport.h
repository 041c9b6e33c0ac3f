#pragma once

#include "MainFormFixture.h"

#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QList>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QTranslator>

#include <cstdlib>

// An environment variable's value; empty when it is not set.
inline QString ShotsEnv(const char *name)
{
    return QString::fromLocal8Bit(std::getenv(name));
}

// The whole screen, once it has settled, saved as VELMIK_SHOTS/<name>.png;
// nothing is saved when VELMIK_SHOTS is not set.
inline void ShootScreen(const QString &name)
{
    QTest::qWait(400);
    const QString folder = ShotsEnv("VELMIK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + ".png");
}

// The main window for screenshots on a real X server, speaking English when
// VELMIK_TRANSLATIONS names the folder of the English catalogue.
class TranslatedShots : public MainFormTest {
protected:
    void SetUp() override
    {
        if (!ShotsEnv("VELMIK_TRANSLATIONS").isEmpty())
            english = InstallTranslations(QCoreApplication::instance(), QStringLiteral("en"),
                                          ShotsEnv("VELMIK_TRANSLATIONS"));
        MainFormTest::SetUp();
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        if (english.isEmpty())
            return;
        // The windows go before the catalogues they speak by, and the run
        // speaks Russian again, as every other test expects.
        form.reset();
        about.reset();
        qDeleteAll(english);
        english.clear();
        qDeleteAll(InstallTranslations(QCoreApplication::instance(), QStringLiteral("ru"), QString()));
    }
    // "en" or "ru", as the run speaks.
    QString Language() const { return english.isEmpty() ? QStringLiteral("ru") : QStringLiteral("en"); }

    QList<QTranslator *> english;
};
