/*
 * Drives the main form as a user would, creating and teaching networks by its buttons, and then
 * reads what the comparing windows show. The fixture fills two temporary folders, one for teaching
 * and one for testing, and each test starts from create(), which replaces the session's network by
 * a new one of the wanted kind. The chart and the robustness plot must keep their results across
 * such replacements, while the folder check and the outputs page are compared with numbers taken
 * from the network itself.
 */
#include "FileTestSupport.h"
#include "MainFormFixture.h"

#include "network/DeepNetwork.h"
#include "network/NetworkCopy.h"
#include "lessons/NetworkMaps.h"
#include "views/ConfusionView.h"
#include "views/DeepViews.h"
#include "views/LearningCurvesView.h"
#include "views/NetworkView.h"
#include "views/RobustnessWindow.h"
#include "views/ViewsController.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The order matters: the tests create networks in it and then expect run k or try k to carry the
// name of AllKinds[k].
constexpr TNetKind AllKinds[] = {TNetKind::Pixel, TNetKind::Whole, TNetKind::Deep};

// The deep kind beside the other two in the windows that compare networks:
// the learning chart's runs, the robustness plot, the check of a folder.
class DeepKindWindowsTest : public MainFormTest {
protected:
    // Four glyphs go to the teaching folder and three, in another typeface and each of a different
    // letter, to the test folder. The tests rely on both facts: the count 3 appears in their
    // expected totals, and the different letters give each file a row of its own in the confusion
    // table.
    void SetUp() override
    {
        MainFormTest::SetUp();
        const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
        for (const char *name : {"А_carlito.bmp", "Б_carlito.bmp", "В_carlito.bmp", "Д_carlito.bmp"})
            ASSERT_TRUE(QFile::copy(images.filePath(name), samples.filePath(name))) << name;
        for (const char *name : {"А_dejavu_sans.bmp", "Д_dejavu_sans.bmp", "В_dejavu_sans.bmp"})
            ASSERT_TRUE(QFile::copy(images.filePath(name), tests.filePath(name))) << name;
        form->Session().SampleFolder = samples.path() + "/";
        form->Views().SetTestFolder(tests.path());
        form->show();
    }

    // The kind and the fixed seed are set before the click, since the click creates the network. A
    // fatal check in here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void create(TNetKind kind)
    {
        form->SelectKind(kind);
        TRunSettings settings = form->Session().RunSettings();
        settings.seed = 3;
        form->Session().SetRunSettings(settings);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        ASSERT_TRUE(form->Session().Network().Exists());
    }

    QTemporaryDir samples, tests;
};

// A run of each kind stays on the chart to compare, named by its kind.
TEST_F(DeepKindWindowsTest, RunsOfTheThreeKindsAreComparedOnOneChart)
{
    form->NetworkViewItem->trigger();
    TLearningCurvesView *curves = form->Views().NetworkView()->Curves();
    for (const TNetKind kind : AllKinds) {
        ASSERT_NO_FATAL_FAILURE(create(kind));
        form->ArrTeachEdit->setText(QStringLiteral("2"));
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    }
    // The chart is read only after the flush, and the errors are looked at first, so that a failed
    // command shows its own message and not just a wrong count.
    form->Views().Flush();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const QList<TKeptRun> &runs = curves->Runs().Runs();
    ASSERT_EQ(runs.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(runs[k].curve.Name().startsWith(NetKindShortName(AllKinds[k]) + QStringLiteral(", 2 пр.")))
            << runs[k].curve.Name().toStdString();
    }
    EXPECT_EQ(curves->RunSeries().size(), 9);
    EXPECT_EQ(curves->findChild<QListWidget *>("CurveRuns")->count(), 3);
}

// Tries of all three kinds on one plot, each named by its kind, until
// cleared.
TEST_F(DeepKindWindowsTest, TheThreeKindsShareOneRobustnessPlot)
{
    for (const TNetKind kind : AllKinds) {
        ASSERT_NO_FATAL_FAILURE(create(kind));
        form->Views().ShowRobustnessWindow();
        TRobustnessWindow &window = *form->Views().RobustnessWindow();
        window.SourceBox()->setCurrentIndex(0);
        window.StrengthsEdit()->setText(QStringLiteral("0 20"));
        window.Start();
        // The try must end before the next pass of the loop replaces the network.
        window.WaitForTry();
    }
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    TRobustnessWindow &window = *form->Views().RobustnessWindow();
    ASSERT_EQ(window.ShownLines().size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(window.ShownLines()[k]->name().startsWith(QStringLiteral("№%1 %2,").arg(k + 1).arg(NetKindShortName(AllKinds[k]))))
            << window.ShownLines()[k]->name().toStdString();
        // The test folder holds 3 files and the teaching folder 4, so this total also tells which
        // of them source 0 reads.
        EXPECT_EQ(window.Tries()[std::size_t(k)].points[0].total, 3);
    }
    QTest::mouseClick(window.ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(window.ShownLines().isEmpty());
}

// The check of a folder reads it as the deep network does, cell by cell, and
// leaves the network showing the window's glyph.
TEST_F(DeepKindWindowsTest, TheCheckOfAFolderReadsAsTheDeepNetwork)
{
    ASSERT_NO_FATAL_FAILURE(create(TNetKind::Deep));
    form->ArrTeachEdit->setText(QStringLiteral("3"));
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    // The glyph is opened and its maps page shown before the folder check, so the last expectation
    // can tell whether the files read in between have taken its place.
    form->OpenSample(samples.filePath(QStringLiteral("Б_carlito.bmp")));
    form->NetworkViewItem->trigger();
    form->Views().NetworkView()->ShowPage(0);
    form->Views().TestOnFolder(tests.path());
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    TConfusionView *confusion = form->Views().ConfusionView();
    ASSERT_NE(confusion, nullptr);
    EXPECT_TRUE(confusion->isVisible());

    auto &deep = dynamic_cast<TDeepNetwork &>(form->Session().Network());
    int right = 0;
    for (const QString &name : QDir(tests.path()).entryList(QDir::Files)) {
        const QString path = tests.filePath(name);
        // Reads through a copy, so that these recognitions do not run on the session's own
        // network, whose maps are checked at the end.
        const int answer = ClassOfText(CopyOfNetwork(deep)->Recognize(LoadSampleBitmap(path)));
        const int letter = ClassOfText(name.left(1));
        right += answer == letter;
        // The cell is the true letter, from the file name's first character, against the answer.
        // Because the three files have different letters, the cell holds exactly one file even if
        // all three get the same answer.
        confusion->ChooseCell(letter, answer);
        ASSERT_EQ(confusion->Files()->count(), 1) << name.toStdString();
        EXPECT_TRUE(confusion->Files()->item(0)->text().contains(name)) << name.toStdString();
    }
    EXPECT_TRUE(confusion->Summary().contains(QStringLiteral("верно %1 из 3").arg(right))) << confusion->Summary().toStdString();

    form->Views().Flush();
    const TDeepNet::TInputs shown = deep.InputsOf(*form->Glyph());
    EXPECT_EQ(form->Views().NetworkView()->DeepMaps()->Maps().input.values, std::vector<double>(shown.begin(), shown.end()))
        << "the feature maps are the window's glyph's again";
}

// The outputs page gives each letter the deep network's score before
// softmax, where every output but the first rounds to nothing.
TEST_F(DeepKindWindowsTest, TheOutputsPageGivesTheScoresBeforeSoftmax)
{
    ASSERT_NO_FATAL_FAILURE(create(TNetKind::Deep));
    form->OpenSample(samples.filePath(QStringLiteral("Д_carlito.bmp")));
    form->NetworkViewItem->trigger();
    TNetworkView *views = form->Views().NetworkView();
    views->ShowPage(1);
    form->Views().Flush();
    const auto &deep = dynamic_cast<const TDeepNetwork &>(form->Session().Network());
    const TDeepNet::Activations &last = deep.Net().Last();
    // Winners are counted from 1 and the arrays from 0, hence winner - 1 below.
    const int winner = TDeepNet::WinnerOf(last.probabilities);
    const QStringList lines = views->Bars()->TopThree().split(u'\n');
    // Three lines for the best letters and a fourth for the lead over the second.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("1. %1 — %2 (счёт %3)")
                            .arg(LetterText(winner), OutputText(last.probabilities[std::size_t(winner - 1)]),
                                 SumText(last.logits[std::size_t(winner - 1)])));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Отрыв от второй по счёту: "))) << lines[3].toStdString();
}

} // namespace
