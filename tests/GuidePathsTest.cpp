#include "MainFormFixture.h"

#include "app/QtTranslations.h"
#include "drawing/GlyphHistory.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTranslator>

namespace {

// The guide's text in language, as the help window shows it.
QString guide(const QString &language)
{
    QFile file(QStringLiteral(":/help/%1/guide.html").arg(language));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << language.toStdString();
    return QString::fromUtf8(file.readAll()).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// The menu paths a guide names: «Файл» → «Новый рисунок», "File" → "New
// drawing", a path of two or three steps.
QList<QStringList> menuPaths(const QString &text)
{
    const QString open = QStringLiteral("[«\"]"), close = QStringLiteral("[»\"]");
    const QString step = open + QStringLiteral("([^«»\"]+)") + close;
    const QRegularExpression path(step + QStringLiteral(" → ") + step + QStringLiteral("(?: → ") + step + QStringLiteral(")?"));
    QList<QStringList> paths;
    for (auto match = path.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        QStringList steps{found.captured(1), found.captured(2)};
        if (!found.captured(3).isEmpty())
            steps << found.captured(3);
        paths << steps;
    }
    return paths;
}

// The item at the end of steps in window's menu bar, or null.
QAction *itemAt(const QMenuBar &bar, const QStringList &steps)
{
    QList<QAction *> items = bar.actions();
    QAction *found = nullptr;
    for (const QString &step : steps) {
        found = nullptr;
        for (QAction *item : items) {
            QString text = item->text();
            text.remove(u'&');
            if (!item->isVisible() || item->isSeparator())
                continue;
            if (text == step) {
                found = item;
                break;
            }
        }
        if (!found)
            return nullptr;
        items = found->menu() ? found->menu()->actions() : QList<QAction *>();
    }
    return found;
}

// Every menu path either guide names is a path of the window's menus in
// the guide's language, with the undo of a stroke as its menu names it.
class GuidePathsTest : public MainFormTest, public testing::WithParamInterface<const char *> {};

TEST_P(GuidePathsTest, EveryMenuPathTheGuideNamesExists)
{
    const QString language = QString::fromLatin1(GetParam());
    QList<QTranslator *> translators =
        InstallTranslations(QCoreApplication::instance(), language, QStringLiteral(VELMIK_TRANSLATIONS_DIR));
    TMainForm window;
    answerQuestions(window);
    // The undo and redo items are named after the steps they take: two
    // strokes, one undone.
    for (const int x : {3, 4}) {
        window.Image->picture().Canvas().SetPixel(x, 3, clBlack);
        window.Image->changed();
        window.GlyphHistory().Record(QCoreApplication::translate("TMainForm", "штрих"));
    }
    window.GlyphHistory().Undo();
    const QList<QStringList> paths = menuPaths(guide(language));
    EXPECT_GE(paths.size(), 10);
    for (const QStringList &path : paths)
        EXPECT_NE(itemAt(*window.MainMenu1, path), nullptr) << path.join(QStringLiteral(" → ")).toStdString();
    qDeleteAll(translators);
    qDeleteAll(InstallTranslations(QCoreApplication::instance(), QStringLiteral("ru"), QString()));
}

INSTANTIATE_TEST_SUITE_P(Languages, GuidePathsTest, testing::Values("ru", "en"));

} // namespace
