/*
 * Checks that the guide window shows a whole guide in each of its two languages and that the main
 * form opens just one such window. The parameterized test reads the guide's HTML straight from the
 * program's resources and holds the pictures and inner links found there against what the browser
 * can load and which ids the page has. The other tests fix which guide a language code gives and
 * drive the form's menu item twice.
 */
#include "HelpWindow.h"

#include "MainFormFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

struct GuideCase {
    const char *language;
    const char *title;
};

class HelpWindowTest : public testing::TestWithParam<GuideCase> {};

// The guide opens in its language, every picture it shows is found among
// the program's resources, and every link inside it leads to a section.
TEST_P(HelpWindowTest, GuideOpensWhole)
{
    THelpWindow window;
    window.ShowGuide(QString::fromLatin1(GetParam().language));
    QTextBrowser *browser = window.Browser();
    EXPECT_EQ(browser->documentTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(window.windowTitle(), browser->documentTitle());

    // The page's own text is searched, not the browser's document, because QTextDocument rewrites
    // the HTML it is given.
    const QString source = [&] {
        // The address begins with "qrc:" while QFile wants a resource path beginning with ":", so
        // mid(3) drops three letters and keeps the colon.
        QFile file(THelpWindow::GuideUrl(QString::fromLatin1(GetParam().language)).toString().mid(3));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return QString::fromUtf8(file.readAll());
    }();
    int pictures = 0;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(source)) {
        // A picture's address is relative to the page, so it is resolved against the page's
        // address first.
        const QUrl url = browser->source().resolved(QUrl(m.captured(1)));
        EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, url).isNull()) << url.toString().toStdString();
        // The English guide shows the English window.
        if (QByteArray(GetParam().language) == "en")
            EXPECT_TRUE(url.path().startsWith("/help/en/")) << url.toString().toStdString();
        ++pictures;
    }
    // Without a lower bound, a pattern that matched nothing would let the loop above pass
    // unnoticed.
    EXPECT_GE(pictures, 2);
    int links = 0;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(source)) {
        EXPECT_TRUE(source.contains(QStringLiteral("id=\"%1\"").arg(m.captured(1)))) << m.captured(1).toStdString();
        ++links;
    }
    EXPECT_GE(links, 8);
}

INSTANTIATE_TEST_SUITE_P(Guide, HelpWindowTest,
                         testing::Values(GuideCase{"ru", "Руководство учителя — Velmik OCR"},
                                         GuideCase{"en", "Teacher's guide — Velmik OCR"}),
                         [](const testing::TestParamInfo<GuideCase> &info) { return std::string(info.param.language); });

TEST(HelpWindow, AnyOtherLanguageGetsTheRussianGuide)
{
    EXPECT_EQ(THelpWindow::GuideUrl(QStringLiteral("de")), THelpWindow::GuideUrl(QStringLiteral("ru")));
    EXPECT_NE(THelpWindow::GuideUrl(QStringLiteral("en")), THelpWindow::GuideUrl(QStringLiteral("ru")));
}

TEST_F(MainFormTest, GuideItemOpensTheGuideBesideTheWindowOnce)
{
    EXPECT_EQ(form->HelpWindow(), nullptr);
    form->GuideItem->trigger();
    THelpWindow *help = form->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser()->source(), THelpWindow::GuideUrl(QStringLiteral("ru")));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Руководство учителя — Velmik OCR"));
    // Hiding leaves the window object alive, so the second trigger has to show that same pointer
    // again and not build another window.
    help->hide();
    form->GuideItem->trigger();
    EXPECT_EQ(form->HelpWindow(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
