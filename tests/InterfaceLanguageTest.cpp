#include "LanguageSupport.h"
#include "MainFormFixture.h"

#include "SampleLetterDialog.h"
#include "SaveNetworkQuestion.h"
#include "app/QtTranslations.h"
#include "platform/NumberText.h"
#include "teaching/TeachingStatus.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {
bool hasCyrillic(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4ff; });
}

// Every text a user reads on window's controls: menus and their items,
// buttons, labels, frames' titles, tabs and the window's title. The answer
// fields hold a letter of the alphabet taught, which is Russian whatever the
// interface's language.
QStringList shownTexts(QWidget &window)
{
    QStringList texts{window.windowTitle()};
    for (QAction *action : window.findChildren<QAction *>())
        texts << action->text();
    for (QMenu *menu : window.findChildren<QMenu *>())
        texts << menu->title();
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        texts << button->text();
    for (QLabel *label : window.findChildren<QLabel *>())
        texts << label->text();
    for (QGroupBox *box : window.findChildren<QGroupBox *>())
        texts << box->title();
    for (QTabWidget *tabs : window.findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    return texts;
}

QStringList russianOf(const QStringList &texts)
{
    QStringList russian;
    for (const QString &text : texts)
        if (hasCyrillic(text))
            russian << text;
    return russian;
}
} // namespace

// The interface in English, as an English locale starts it; Russian again,
// and every catalogue removed, when the test ends.
class EnglishInterfaceTest : public MainFormTest {
protected:
    void SetUp() override
    {
        english = InstallTranslations(QCoreApplication::instance(), QStringLiteral("en"),
                                      QStringLiteral(VELMIK_TRANSLATIONS_DIR));
        MainFormTest::SetUp();
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        qDeleteAll(english);
        qDeleteAll(InstallTranslations(QCoreApplication::instance(), QStringLiteral("ru"), QString()));
    }
    QList<QTranslator *> english;
};

TEST(InterfaceLanguage, EnglishForAnEnglishLocaleRussianForAnyOther)
{
    EXPECT_EQ(LanguageOfLocale(QLocale(QLocale::English, QLocale::UnitedStates)), "en");
    EXPECT_EQ(LanguageOfLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)), "en");
    EXPECT_EQ(LanguageOfLocale(QLocale(QLocale::Russian, QLocale::Russia)), "ru");
    EXPECT_EQ(LanguageOfLocale(QLocale(QLocale::German, QLocale::Germany)), "ru");
    EXPECT_EQ(LanguageOfLocale(QLocale::c()), "ru");
}

// Without the program's English catalogue nothing is half translated: the
// interface, numbers included, stays Russian.
TEST(InterfaceLanguage, AMissingCatalogueLeavesTheInterfaceRussian)
{
    const QList<QTranslator *> installed =
        InstallTranslations(QCoreApplication::instance(), QStringLiteral("en"), QStringLiteral("/nonexistent"));
    EXPECT_EQ(InterfaceLanguage(), "ru");
    EXPECT_EQ(DecimalText(98.25, 1), "98,3");
    EXPECT_EQ(QCoreApplication::translate("TMainForm", "Файл"), "Файл");
    qDeleteAll(installed);
}

TEST_F(EnglishInterfaceTest, TheWindowsShowNoRussianText)
{
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(InterfaceLanguage(), "en");
    EXPECT_EQ(russianOf(shownTexts(*form)), QStringList());
    EXPECT_EQ(russianOf(shownTexts(*about)), QStringList());
    EXPECT_EQ(form->MainMenu1->actions().first()->text(), "File");
    EXPECT_EQ(form->UndoItem->text(), "Undo");

    TBitmap glyph(32, 32);
    TSampleLetterDialog letter(glyph, QStringLiteral("Ж"));
    EXPECT_EQ(russianOf(shownTexts(letter)), QStringList());

    QStringList question;
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            question = shownTexts(*box) << box->text();
            box->reject();
        }
    });
    EXPECT_EQ(AskSaveNetworkQuestion(form.get()), TSaveAnswer::Cancel);
    ASSERT_FALSE(question.isEmpty());
    EXPECT_EQ(russianOf(question), QStringList());
    EXPECT_TRUE(question.contains("The network has been taught and not saved. Save it?"));
}

// The English texts fit the places the layouts give the Russian ones, give
// or take a pixel or two of the replacement font.
TEST_F(EnglishInterfaceTest, EveryLabelsTextFitsItsPlace)
{
    for (QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(about.get())})
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
                continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() + 2)
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
}

// The About window's sentences read as blocks: the lines of each start at
// one edge.
TEST_F(EnglishInterfaceTest, AboutLinesStartAtOneEdge)
{
    EXPECT_EQ(about->Label9->x(), about->Label10->x());
    EXPECT_EQ(about->Label10->x(), about->Label11->x());
    EXPECT_EQ(about->Label1->x(), about->Label2->x());
    EXPECT_EQ(about->Label2->x(), about->Label3->x());
}

// The charts and the colour bars write numbers as the interface does.
TEST_F(EnglishInterfaceTest, ChartsWriteADecimalPoint)
{
    EXPECT_EQ(NumberLocale().decimalPoint(), ".");
    form->NetworkViewItem->trigger();
    const QList<QChartView *> charts = form->Views().NetworkView()->findChildren<QChartView *>();
    ASSERT_FALSE(charts.isEmpty());
    for (QChartView *chart : charts)
        EXPECT_EQ(chart->chart()->locale().decimalPoint(), ".");
}

// What the program writes as it runs, numbers included.
TEST_F(EnglishInterfaceTest, StatusTextsAndNumbersAreEnglish)
{
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_EQ(form->CreateNetLabel->text(), "Network size = 16785408 bytes.");
    EXPECT_EQ(form->NetworkText()->text(), "A neuron per pixel · not saved · passes: 0");
    EXPECT_EQ(RunEndText(TRunEnd::Completed, 20, 1551, 2.5, TPassRight{0.986, 1551}),
              "Teaching finished · 1551 samples in all in 2.5 s · right in the last pass 98.6% of 1551");
    EXPECT_EQ(CountText(1, "file", "files", "files"), "1 file");
    EXPECT_EQ(CountText(2, "file", "files", "files"), "2 files");
}

namespace {

// The English catalogue removed while the main window and its side windows
// are open, as a run that speaks English ends: each window takes the change
// of language it is sent and goes afterwards; the interface, numbers
// included, speaks Russian again.
TEST_F(MainFormTest, WindowsOpenWhenTheEnglishCatalogueGoesSurviveIt)
{
    {
        const TSpokenLanguage english(QStringLiteral("en"));
        ASSERT_EQ(InterfaceLanguage(), "en");
        form->show();
        form->NetworkViewItem->trigger();
        form->GuideItem->trigger();
        ASSERT_TRUE(form->Views().NetworkView());
        ASSERT_TRUE(form->HelpWindow());
        QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(InterfaceLanguage(), "ru");
    EXPECT_EQ(DecimalText(0.5, 1), "0,5");
    form.reset();
    about.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
