/*
 * Drives the robustness and samples windows as a user would, opening them from the main window's
 * menu, pressing their buttons and reading their tables, plots and messages. The fixture points
 * the session at a temporary sample folder and keeps a second one for test glyphs. Most expected
 * figures follow from a network whose letter outputs are all 0.5, sometimes with one letter's
 * weights pushed down. Trying and reading go on after the call that starts them, so a test waits
 * for their end before it looks at results. Messages to the user gather in errors, which is
 * checked before the figures.
 */
#include "FileTestSupport.h"
#include "MainFormFixture.h"

#include "GlyphSupport.h"
#include "cli/Cli.h"
#include "letters/Alphabet.h"
#include "platform/BmpCodec.h"
#include "views/RobustnessWindow.h"
#include "views/SamplesWindow.h"
#include "views/ViewsController.h"

#include <QAbstractAxis>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

namespace {

TBitmap white(int width = 32, int height = 32)
{
    TBitmap bitmap(width, height);
    bitmap.FillRect(0, 0, width, height, clWhite);
    return bitmap;
}

// Equal values of left give equal pixels and different ones differ, which is how the tests make
// duplicates or avoid them. The bar is three wide, so left + 3 must stay within 32.
TBitmap bar(int left)
{
    TBitmap bitmap = white();
    bitmap.FillRect(left, 2, left + 3, 30, clBlack);
    return bitmap;
}

// The main window with the lesson windows open from its "Сеть" menu.
class LessonWindowsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        // The base class makes the form, so it has to run before the session is touched.
        MainFormTest::SetUp();
        form->Session().SampleFolder = samples.path() + "/";
    }
    // Looks the action up by object name, not by its shown text. An unknown name records a failure
    // and gives null, while the callers use the result at once, so the names must match the
    // menu's.
    QAction *item(const char *name) const
    {
        for (QAction *action : form->NetMenu->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // The menu item is triggered first because the window is then taken from the controller by
    // pointer.
    TRobustnessWindow &robustness()
    {
        item("RobustnessItem")->trigger();
        return *form->Views().RobustnessWindow();
    }
    TSamplesWindow &samplesWindow()
    {
        item("SamplesItem")->trigger();
        return *form->Views().SamplesWindow();
    }
    // A whole-glyph network whose letter outputs are all 0.5: it reads "А"
    // in every glyph with ink.
    void zeroWholeNetwork()
    {
        form->SelectKind(TNetKind::Whole);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        // A failed ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(form->Session().Network().Exists());
    }
    // Two glyphs of "А" and one of "Б" in the test folder.
    void tinyTestFolder()
    {
        // The letter comes from the file's name, not from its picture: a drawn "Т" counts as "А"
        // here. A network that answers "А" to each glyph is thus right on two of the three.
        writeBmp(tests.filePath("А_1.bmp"), DrawnTe());
        writeBmp(tests.filePath("А_2.bmp"), bar(4));
        writeBmp(tests.filePath("Б_1.bmp"), bar(20));
        form->Views().SetTestFolder(tests.path());
    }

    QTemporaryDir samples, tests;
};

TEST_F(LessonWindowsTest, RobustnessOfANetworkWithAKnownAnswer)
{
    ASSERT_NO_FATAL_FAILURE(zeroWholeNetwork());
    tinyTestFolder();
    TRobustnessWindow &window = robustness();
    ASSERT_TRUE(window.isVisible());
    // Both the comma and the spaces separate strengths, so this makes three.
    window.StrengthsEdit()->setText("0, 10 30");
    QTest::mouseClick(window.StartButton(), Qt::LeftButton);
    window.WaitForTry();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(window.Tries().size(), 1u);
    const TRobustness &tried = window.Tries()[0];
    ASSERT_EQ(tried.points.size(), 3u);
    // Distortion does not change this network's answer, so each strength scores the same 2 of 3.
    for (const TRobustnessPoint &point : tried.points) {
        SCOPED_TRACE(point.strength);
        EXPECT_EQ(point.right, 2);
        EXPECT_EQ(point.total, 3);
    }
    // The table: every strength, all glyphs first, then letter by letter.
    const QTableWidget *table = window.Table();
    // Columns are strengths. Row 0 is for all glyphs together and row k for letter k.
    ASSERT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "30");
    EXPECT_EQ(table->verticalHeaderItem(1)->text(), "А");
    // 2 of 3 is 66.7 percent, shown rounded to a whole number; the exact counts go to the tooltip.
    EXPECT_EQ(table->item(0, 1)->text(), "67");
    EXPECT_EQ(table->item(0, 1)->toolTip(), "2 из 3");
    EXPECT_EQ(table->item(1, 2)->text(), "100");
    EXPECT_EQ(table->item(2, 0)->text(), "0");
    // "В" has no test glyph, which shows as a dash and not as 0, the figure of "Б", whose one
    // glyph was misread.
    EXPECT_EQ(table->item(3, 0)->text(), "—");
    // Progress counts glyph readings: 3 strengths × 3 glyphs.
    EXPECT_EQ(window.Progress()->value(), 9);
    EXPECT_TRUE(window.StartButton()->isEnabled());
    // The network of the window was read by a copy: it still exists and
    // shows the window's glyph.
    EXPECT_TRUE(form->Session().Network().Exists());
}

struct CliKindCase {
    TNetKind kind;
    // The name as the command line takes it; it also ends the test's name.
    const char *distortion;
};

// The fixture is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class RobustnessAsTheCommandLineTest : public LessonWindowsTest, public testing::WithParamInterface<CliKindCase> {};

// For the same network file, folder and seed, the window's figures are those
// `velmikocr-cli robustness` prints, and the lines of both kinds stay named.
TEST_P(RobustnessAsTheCommandLineTest, FiguresAreTheCommandLines)
{
    const CliKindCase kase = GetParam();
    for (const QChar letter : QStringLiteral("АБВГ")) {
        // Sorting by name makes the choice of samples the same on each run. Files 0 and 1 go to
        // teaching, 2 and 3 to testing, so the two sets do not overlap.
        const QStringList found = QDir(QStringLiteral(VELMIK_SOURCE_DIR "/Images")).entryList({QString(letter) + "*.bmp"}, QDir::Files, QDir::Name);
        ASSERT_GE(found.size(), 4);
        // Two samples of each letter to teach, two others to try.
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELMIK_SOURCE_DIR "/Images/") + found[n], samples.filePath(found[n])));
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELMIK_SOURCE_DIR "/Images/") + found[n + 2], tests.filePath(found[n + 2])));
        }
    }
    const QString net = samples.filePath(QStringLiteral("x.net"));
    const QString kind = NetKindName(kase.kind);
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // The command runs inside the test process, its output caught in strings, and 0 is success.
    ASSERT_EQ(RunCli({"velmikocr-cli", "teach", "--kind", kind, "--passes", "2", "--samples", samples.path(), "--out", net},
                     outStream, errStream, false),
              0)
        << err.toStdString();
    // The kind is selected before loading, because the file is loaded straight into the network
    // the session then holds.
    form->SelectKind(kase.kind);
    ASSERT_TRUE(form->Session().Network().Load(net));
    form->Views().SetTestFolder(tests.path());

    TRobustnessWindow &window = robustness();
    TDistortion distortion;
    ASSERT_TRUE(DistortionOfName(QString::fromLatin1(kase.distortion), distortion));
    // The entry is found by the value it carries, so the order of the list does not matter. The
    // strengths field is left alone, and the try uses the default strengths.
    window.DistortionBox()->setCurrentIndex(window.DistortionBox()->findData(int(distortion)));
    window.SeedBox()->setValue(7);
    window.Start();
    window.WaitForTry();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(window.Tries().size(), 1u);

    // Drops what the teach command printed, so the figures parsed below belong to the robustness
    // command.
    out.clear();
    ASSERT_EQ(RunCli({"velmikocr-cli", "robustness", "--net", net, "--distortion", kase.distortion, "--seed", "7",
                      tests.path()},
                     outStream, errStream, false),
              0)
        << err.toStdString();
    outStream.flush();
    QStringList figures;
    // Matches an indented line such as "  10: 66.7% (2/3)" and captures 10, 2 and 3, which become
    // "10:2/3". Lines of another shape are passed over.
    static const QRegularExpression line(QStringLiteral("^ +(-?\\d+): [\\d.]+% \\((\\d+)/(\\d+)\\)$"));
    for (const QString &text : out.split(u'\n'))
        if (const auto match = line.match(text); match.hasMatch())
            figures << match.captured(1) + ":" + match.captured(2) + "/" + match.captured(3);
    QStringList shown;
    for (const TRobustnessPoint &point : window.Tries()[0].points)
        shown << QStringLiteral("%1:%2/%3").arg(point.strength).arg(point.right).arg(point.total);
    EXPECT_EQ(shown, figures) << out.toStdString();
    // Without this, two empty lists would compare equal and the test would prove nothing.
    EXPECT_EQ(figures.size(), int(DefaultStrengths(window.Tries()[0].kind).size()));
    EXPECT_TRUE(window.TryNames()[0].contains(QStringLiteral("зерно 7"))) << window.TryNames()[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, RobustnessAsTheCommandLineTest,
                         testing::Values(CliKindCase{TNetKind::Pixel, "noise"}, CliKindCase{TNetKind::Whole, "noise"},
                                         CliKindCase{TNetKind::Whole, "rotation"}, CliKindCase{TNetKind::Deep, "shift"}),
                         [](const testing::TestParamInfo<CliKindCase> &info) {
                             // The whole-glyph kind appears twice, so the distortion is needed to
                             // keep the test names distinct.
                             return NetKindName(info.param.kind).toStdString() + "_" + info.param.distortion;
                         });

// A stop, or closing the window, ends the try after the strength it reads;
// the strengths read stay plotted, and the window can try again. Pressed at
// once, it lets the first strength be read and no more, however fast the
// machine: a thousand strengths take far longer than a press.
TEST_F(LessonWindowsTest, AStopOrClosingEndsTheTry)
{
    ASSERT_NO_FATAL_FAILURE(zeroWholeNetwork());
    tinyTestFolder();
    TRobustnessWindow &window = robustness();
    QStringList many;
    // The strengths run from 0 to 29 over and over, which keeps them small while their number
    // makes the try long.
    for (int n = 0; n < 1000; ++n)
        many << QString::number(n % 30);
    window.StrengthsEdit()->setText(many.join(u' '));
    // Both rounds use the same window, so the second also shows that a stopped try does not block
    // the next. Earlier tries stay in the list, hence back() below.
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "stop");
        window.show();
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        // The click returns while the try is still going, which gives the stop something to end.
        ASSERT_TRUE(window.Running());
        EXPECT_FALSE(window.StartButton()->isEnabled());
        if (closing)
            window.close();
        else
            QTest::mouseClick(window.StopButton(), Qt::LeftButton);
        // The macro keeps handling events while it waits, so the window can learn that its try has
        // ended.
        QTRY_VERIFY_WITH_TIMEOUT(!window.Running(), 60000);
        ASSERT_FALSE(window.Tries().empty());
        const TRobustness &tried = window.Tries().back();
        EXPECT_TRUE(tried.stopped);
        // At least one strength was read and fewer than the thousand asked for, so the try was cut
        // short without losing its result.
        ASSERT_GE(tried.points.size(), 1u);
        EXPECT_LT(tried.points.size(), 1000u);
        // The bar follows the glyphs read: three to a strength.
        EXPECT_EQ(window.Progress()->value(), int(3 * tried.points.size()));
        EXPECT_TRUE(window.TryNames().back().endsWith(QStringLiteral("(остановлено)")));
        EXPECT_TRUE(window.StartButton()->isEnabled());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // The window goes with its main window while a try runs.
    window.show();
    window.Start();
    ASSERT_TRUE(window.Running());
    // Destroys the main window in the middle of a try. The check is that this returns without a
    // crash or a hang.
    form.reset();
}

// Each refusal says what is missing, and no try begins.
TEST_F(LessonWindowsTest, RobustnessRefusals)
{
    struct Case {
        const char *name;
        // Runs with a fresh form and the robustness window already open.
        std::function<void()> set;
        QString message;
    };
    // The order matters: the test folder is shared by the cases, and the last one writes glyphs
    // into it, so the case of an empty folder has to come earlier.
    const Case cases[] = {
        {"no network", [] {}, "Сеть не создана: создайте или загрузите её, затем испытайте."},
        {"no test folder",
         [this] {
             // The network is created so that the refusal is about the folder and not about the
             // missing network; each later case likewise supplies what the earlier ones lacked.
             zeroWholeNetwork();
             form->Views().SetTestFolder(QString());
         },
         "Папка проверки не выбрана: выберите её в меню «Сеть»."},
        {"empty test folder",
         [this] {
             zeroWholeNetwork();
             form->Views().SetTestFolder(tests.path());
         },
         QStringLiteral("В «%1/» нет образцов букв.")},
        {"strengths that are no numbers",
         [this] {
             zeroWholeNetwork();
             tinyTestFolder();
             form->Views().RobustnessWindow()->StrengthsEdit()->setText("0 5 много");
         },
         "Силы искажения — целые числа через пробел, например «0 5 10»."},
    };
    for (const Case &kase : cases) {
        SCOPED_TRACE(kase.name);
        // One test has one fixture, so the form is taken down and built again by hand. Otherwise a
        // network made by one case would still be there for the next.
        TearDown();
        form.reset();
        SetUp();
        // Opened before set runs, because the last case types into this window.
        robustness();
        kase.set();
        // Whatever the preparation reported is dropped, so the single message counted below comes
        // from the click.
        errors.clear();
        TRobustnessWindow &window = *form->Views().RobustnessWindow();
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        EXPECT_FALSE(window.Running());
        ASSERT_EQ(errors.size(), 1);
        // The path is put in where the message has a place for it; arg on a text without %1 would
        // print a warning.
        EXPECT_EQ(errors[0], kase.message.contains("%1") ? kase.message.arg(tests.path()) : kase.message);
    }
}

// A folder with two samples of the same pixels, a letter written small,
// and a file for each reason a teaching run leaves one out or fails on it.
TEST_F(LessonWindowsTest, SamplesWindowCountsDuplicatesAndFilesNotTaught)
{
    const QDir folder(samples.path());
    writeBmp(folder.filePath("А_1.bmp"), DrawnTe());
    writeBmp(folder.filePath("А_2.bmp"), DrawnTe());
    writeBmp(folder.filePath("А_3.bmp"), DrawnTe());
    writeBmp(folder.filePath("Б_1.bmp"), bar(4));
    writeBmp(folder.filePath("Б_2.bmp"), bar(4));
    writeBmp(folder.filePath("в_1.bmp"), bar(20));
    // The same pixels as both "Б" files, yet not expected in their group: the Latin x names no
    // letter of the alphabet.
    writeBmp(folder.filePath("x_1.bmp"), bar(4));
    writeBmp(folder.filePath("Д_big.bmp"), white(40, 32));
    writeBmp(folder.filePath("Е_white.bmp"), white());
    QFile broken(folder.filePath("Г_broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();
    QFile notes(folder.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    ASSERT_TRUE(folder.mkdir("sub"));
    // A further copy of the same bar, one folder down, which must enter neither the counts nor the
    // groups.
    writeBmp(folder.filePath("sub/Ж_1.bmp"), bar(4));

    // The files are written before this, since opening the window is what surveys the folder.
    TSamplesWindow &window = samplesWindow();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const TSampleSurvey &survey = window.Survey();
    // Starts at zero, so letters not set below are expected to have no samples. That includes "Г",
    // "Д" and "Е", whose files are unreadable, too large or blank.
    std::array<int, 33> counts{};
    counts[LetterToClass(U'А') - 1] = 3;
    counts[LetterToClass(U'Б') - 1] = 2;
    counts[LetterToClass(U'В') - 1] = 1;
    EXPECT_EQ(survey.countOf, counts);

    // Each group of the same pixels, its files in order.
    const QList<QStringList> groups = {{"А_1.bmp", "А_2.bmp", "А_3.bmp"}, {"Б_1.bmp", "Б_2.bmp"}};
    ASSERT_EQ(window.Duplicates()->topLevelItemCount(), groups.size());
    for (int g = 0; g < groups.size(); ++g) {
        const QTreeWidgetItem *group = window.Duplicates()->topLevelItem(g);
        // The word "файла" fits both groups because 2 and 3 take the same form in Russian.
        EXPECT_EQ(group->text(0).toStdString(),
                  QStringLiteral("Одинаковые точки: %1 файла").arg(groups[g].size()).toStdString());
        ASSERT_EQ(group->childCount(), groups[g].size());
        for (int n = 0; n < groups[g].size(); ++n)
            EXPECT_EQ(group->child(n)->text(0).toStdString(), folder.filePath(groups[g][n]).toStdString());
    }

    // Rows come in order of name, Latin before Cyrillic. The second text is just the beginning of
    // the reason.
    const QList<std::pair<QString, QString>> expected = {
        {"notes.txt", "в имени нет «bmp»"},
        {"sub", "папка: образцы в ней не берутся"},
        {"x_1.bmp", "имя не начинается с буквы"},
        {"Г_broken.bmp", "не читается: "},
        {"Д_big.bmp", "размер 40×32 точек, а нужен 32×32"},
        {"Е_white.bmp", "пустой рисунок"},
    };
    const QTableWidget *notTaught = window.NotTaught();
    ASSERT_EQ(notTaught->rowCount(), expected.size());
    for (int row = 0; row < notTaught->rowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(notTaught->item(row, 0)->text(), expected[row].first);
        EXPECT_TRUE(notTaught->item(row, 1)->text().startsWith(expected[row].second))
            << notTaught->item(row, 1)->text().toStdString();
    }
    // The reason for the unreadable file must go on after the colon with what went wrong.
    EXPECT_GT(notTaught->item(3, 1)->text().size(), expected[3].second.size());
    // Without a network there is nothing read worst.
    EXPECT_EQ(window.WorstTable()->rowCount(), 0);
}

TEST(SampleBarsTest, LettersWithFewSamplesStandOut)
{
    std::array<int, 33> counts;
    // Gives the letters not set below an ordinary count to be measured against.
    counts.fill(10);
    counts[0] = 0;  // none
    counts[1] = 4;  // fewer than half of 10
    counts[2] = 5;  // half is enough
    counts[3] = 40; // many
    const std::array<bool, 33> few = FewSamples(counts);
    EXPECT_TRUE(few[0]);
    EXPECT_TRUE(few[1]);
    // This tells the yardstick from an unrounded mean. The counts add up to 339, and 339 / 33 is
    // about 10.27, whose half, 5.14, would make 5 too few.
    EXPECT_FALSE(few[2]);
    EXPECT_FALSE(few[3]);
    EXPECT_FALSE(few[32]);
    // With no samples at all, half of the usual count is 0 and 0 is not below it, so an empty
    // letter has to count as few in its own right.
    counts.fill(0);
    for (const bool isFew : FewSamples(counts))
        EXPECT_TRUE(isFew);
}

// The network's lowest output for a sample's own letter puts it first; a
// click on it opens it into the glyph as "Открыть" does.
TEST_F(LessonWindowsTest, ClickingASampleReadWorstOpensIt)
{
    const QDir folder(samples.path());
    writeBmp(folder.filePath("А_1.bmp"), DrawnTe());
    writeBmp(folder.filePath("Б_1.bmp"), bar(4));
    writeBmp(folder.filePath("В_1.bmp"), bar(20));
    ASSERT_NO_FATAL_FAILURE(zeroWholeNetwork());
    // With each weight at -1 the sum for "Б" sinks with the ink, and its output drops from 0.5
    // towards 0. The other letters keep 0.5.
    for (int i = 1; i <= 1024; ++i)
        form->Session().WholeNetwork().Net().SetWeight(LetterToClass(U'Б'), i, -1.0);
    // Taken after the weights were changed, to show later that reading the samples leaves the
    // network alone.
    const std::vector<double> before = form->Session().Network().AllWeights();

    TSamplesWindow &window = samplesWindow();
    // The samples are read on a thread of their own.
    QTRY_VERIFY_WITH_TIMEOUT(!window.Reading(), 10000);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(window.Worst().size(), 3u);
    QTableWidget *worst = window.WorstTable();
    EXPECT_EQ(worst->item(0, 0)->text(), "Б_1.bmp");
    EXPECT_EQ(worst->item(0, 1)->text(), "Б");
    // The third column is the letter the network read, here not the sample's own.
    EXPECT_EQ(worst->item(0, 2)->text(), "А");
    EXPECT_LT(window.Worst()[0].ownOutput, 0.5);
    // The margin is the output for the sample's own letter less the best among the others, here
    // 0.5. It is negative for a misread sample and 0 for a tie, as in the next row.
    EXPECT_EQ(window.Worst()[0].margin, window.Worst()[0].ownOutput - 0.5);
    EXPECT_EQ(window.Worst()[1].ownOutput, 0.5);
    EXPECT_EQ(window.Worst()[1].margin, 0.0);
    EXPECT_EQ(form->Session().Network().AllWeights(), before);

    // The row must be in view, or the rectangle clicked could lie outside the viewport. The click
    // goes to the viewport because table items are not widgets.
    worst->scrollToItem(worst->item(0, 1));
    QTest::mouseClick(worst->viewport(), Qt::LeftButton, {}, worst->visualItemRect(worst->item(0, 1)).center());
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(form->Image->picture().Bitmap(), bar(4));
    // The right answer is filled in from the opened file's name.
    EXPECT_EQ(form->RightAnswerEdit->text(), "Б");
}

} // namespace

namespace {

// The held-out folder of samples to test with is no file left out; outputs
// read as percentages, never as "8,2E-218".
TEST_F(LessonWindowsTest, SamplesWindowReadsPlainly)
{
    const QDir folder(samples.path());
    writeBmp(folder.filePath("А_1.bmp"), DrawnTe());
    writeBmp(folder.filePath("Б_1.bmp"), bar(4));
    ASSERT_TRUE(folder.mkdir("проверка"));
    ASSERT_TRUE(folder.mkdir("другая"));
    // This sample must not appear among those read worst, where two rows are expected.
    writeBmp(folder.filePath("проверка/Б_2.bmp"), bar(6));
    ASSERT_NO_FATAL_FAILURE(zeroWholeNetwork());
    for (int i = 1; i <= 1024; ++i)
        form->Session().WholeNetwork().Net().SetWeight(LetterToClass(U'Б'), i, -1.0);

    TSamplesWindow &window = samplesWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!window.Reading(), 10000);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // The one row is the other subfolder, so the folder for testing is left out of the list.
    ASSERT_EQ(window.NotTaught()->rowCount(), 1);
    EXPECT_EQ(window.NotTaught()->item(0, 0)->text(), "другая");
    ASSERT_EQ(window.WorstTable()->rowCount(), 2);
    // The output is tiny but not zero, which is why the table shows "<0,1%" and not "0,0%".
    EXPECT_GT(window.Worst()[0].ownOutput, 0.0);
    EXPECT_LT(window.Worst()[0].ownOutput, 1e-10);
    EXPECT_EQ(window.WorstTable()->item(0, 3)->text(), "<0,1%");
    // Almost 0 less 0.5, written with a true minus sign and a decimal comma. The tie in the next
    // row has no sign.
    EXPECT_EQ(window.WorstTable()->item(0, 4)->text(), "−50,0%");
    EXPECT_EQ(window.WorstTable()->item(1, 3)->text(), "50,0%");
    EXPECT_EQ(window.WorstTable()->item(1, 4)->text(), "0,0%");
}

} // namespace

namespace {

// Lines of different distortions never share an axis: each distortion has
// its plot; "Убрать линии" takes the lines and every word about them away.
TEST_F(LessonWindowsTest, EachDistortionHasAPlotOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(zeroWholeNetwork());
    tinyTestFolder();
    TRobustnessWindow &window = robustness();
    const int noise = window.DistortionBox()->findData(int(TDistortion::Noise));
    const int shift = window.DistortionBox()->findData(int(TDistortion::Shift));
    // Two tries with noise and one with shift, ending on noise, so the plots should hold two lines
    // and one.
    for (const int box : {noise, shift, noise}) {
        window.DistortionBox()->setCurrentIndex(box);
        window.StrengthsEdit()->setText("0 2");
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        window.WaitForTry();
        // Delivers events still queued by the finished try before the next one is set up.
        QCoreApplication::sendPostedEvents();
    }
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(window.Tries().size(), 3u);
    // Asks the chart afresh on each call, because its axes may change with the chosen distortion;
    // without axes the title is empty.
    const auto axisTitle = [&] {
        const QList<QAbstractAxis *> axes = window.Chart()->axes(Qt::Horizontal);
        return axes.isEmpty() ? QString() : axes[0]->titleText();
    };
    EXPECT_EQ(window.ShownLines().size(), 2);
    EXPECT_EQ(axisTitle(), DistortionUnit(TDistortion::Noise));
    // Choosing a distortion is enough to switch the plot; no new try is made.
    window.DistortionBox()->setCurrentIndex(shift);
    ASSERT_EQ(window.ShownLines().size(), 1);
    EXPECT_TRUE(window.ShownLines()[0]->name().contains(DistortionTitle(TDistortion::Shift)));
    EXPECT_EQ(axisTitle(), DistortionUnit(TDistortion::Shift));
    // Rotation was not tried, so its plot is empty. Going back to noise then shows that its two
    // lines were kept.
    window.DistortionBox()->setCurrentIndex(window.DistortionBox()->findData(int(TDistortion::Rotation)));
    EXPECT_TRUE(window.ShownLines().isEmpty());
    window.DistortionBox()->setCurrentIndex(noise);
    EXPECT_EQ(window.ShownLines().size(), 2);

    // Makes sure there is a status to take away, so that the empty text after the click means
    // something.
    EXPECT_FALSE(window.Status()->text().isEmpty());
    QTest::mouseClick(window.ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(window.Tries().empty());
    EXPECT_TRUE(window.ShownLines().isEmpty());
    // The legend is checked apart from the lines, since it must not keep naming lines that are
    // gone.
    EXPECT_TRUE(window.Chart()->legend()->markers().isEmpty());
    EXPECT_TRUE(window.Status()->text().isEmpty());
    EXPECT_EQ(window.Table()->columnCount(), 0);
}

} // namespace
