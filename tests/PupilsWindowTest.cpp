/*
 * Drives the window of the check by pupil as a user would: opens it from the menu, presses Start
 * and reads back the table, the bars and the status line. The fixture points the session of the
 * main form at temporary folders, which a test fills before pressing Start. One test follows a
 * full check whose results are known, and the parameterized one covers folders that are refused
 * before any check runs.
 */
#include "MainFormFixture.h"

#include "PupilSupport.h"
#include "views/PupilsWindow.h"
#include "views/ViewsController.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The main window whose shipped samples and the class's own are the
// hand-made ones of a check with a known answer.
class PupilsWindowTest : public MainFormTest {
protected:
    // The base fixture must run first, since it provides the form changed here. The shipped
    // samples are then looked for in "Images" under the application folder, and the own folder
    // gets a closing slash, which the refusal messages repeat.
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(QDir(app.path()).mkdir("Images"));
        form->Session().Locations = TLocations(app.path(), app.filePath("user"));
        form->Session().SampleFolder = own.path() + "/";
        form->SelectKind(TNetKind::Whole);
    }
    // Opens the window through its menu action, found by object name so that the wording of the
    // menu does not matter.
    TPupilsWindow &window()
    {
        for (QAction *action : form->NetMenu->actions())
            if (action->objectName() == QLatin1String("PupilsItem"))
                action->trigger();
        TPupilsWindow *opened = form->Views().PupilsWindow();
        EXPECT_NE(opened, nullptr);
        return *opened;
    }
    QString shipped() const { return app.filePath("Images"); }

    QTemporaryDir app, own;
};

TEST_F(PupilsWindowTest, EachPupilsShareInTheTableAndTheBars)
{
    ASSERT_TRUE(pupil_support::writeClass(shipped(), own.path()));
    TPupilsWindow &pupils = window();
    ASSERT_TRUE(pupils.isVisible());
    EXPECT_EQ(pupils.windowTitle(), "Проверка по ученикам");
    // The same 20 passes as in the test of the check itself, enough for the crosses and diagonals
    // to be told apart once taught.
    pupils.PassesBox()->setValue(20);
    QTest::mouseClick(pupils.StartButton(), Qt::LeftButton);
    // Start is disabled as soon as the click returns, so a second check cannot be started from it
    // while the first runs.
    EXPECT_FALSE(pupils.StartButton()->isEnabled());
    pupils.WaitForCheck();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    const QTableWidget *table = pupils.Table();
    ASSERT_EQ(table->rowCount(), 4);
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        rows << cells.join(" | ");
    }
    // The columns are the name, the number of samples, the percentage read without the pupil, the
    // percentage read with them, and the letters misread without them. Вера's "Ж" is missed only
    // when she is left out, so her row has 0, then 100, and names "Д" as the answer given instead.
    EXPECT_EQ(rows, QStringList({"Аня | 2 | 100 | 100 | все прочитаны верно",
                                 "Вера | 1 | 0 | 100 | Ж 0 из 1 (как Д)",
                                 "Пётр | 1 | 100 | 100 | все прочитаны верно",
                                 "свой | 1 | 100 | 100 | все прочитаны верно"}));
    // Row 1, column 2 is Вера's share without her; the tooltip gives the counts behind the
    // percentage.
    EXPECT_EQ(table->item(1, 2)->toolTip(), "0 из 1");

    // The first set holds the shares without the pupil and the second those with them, in the
    // order of the table's rows, so index 1 is Вера in both.
    const QList<QBarSet *> sets = pupils.Bars()->barSets();
    ASSERT_EQ(sets.size(), 2);
    QList<qreal> without, with;
    for (int i = 0; i < sets[0]->count(); ++i)
        without << sets[0]->at(i), with << sets[1]->at(i);
    EXPECT_EQ(without, QList<qreal>({100, 0, 100, 100}));
    EXPECT_EQ(with, QList<qreal>({100, 100, 100, 100}));
    auto *axis = qobject_cast<QBarCategoryAxis *>(pupils.Bars()->attachedAxes().value(0));
    ASSERT_NE(axis, nullptr);
    // The categories must follow the same order as the bar values, or a bar would stand under
    // another pupil's name.
    EXPECT_EQ(axis->categories(), QStringList({"Аня", "Вера", "Пётр", "свой"}));

    EXPECT_EQ(pupils.Progress()->value(), 100);
    EXPECT_TRUE(pupils.StartButton()->isEnabled());
    EXPECT_EQ(pupils.Status()->text(), "Проверено учеников: 4 из 4, сеть вида «нейроны букв», 20 проходов, зерно 1.");
    // The check taught networks of its own: the lesson's was never made.
    EXPECT_FALSE(form->Session().Network().Exists());
}

// A folder that cannot be checked: the case's name, the files to write and the message expected.
struct WindowRefusal {
    const char *name;
    QStringList samples;
    const char *message; // %1 the own folder
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PupilsWindowRefusalTest : public PupilsWindowTest, public testing::WithParamInterface<WindowRefusal> {};

TEST_P(PupilsWindowRefusalTest, IsShownAndStartsNothing)
{
    // All files hold the same glyph, so the names alone decide the refusal.
    for (const QString &name : GetParam().samples)
        ASSERT_TRUE(pupil_support::writeGlyph(own.filePath(name), pupil_support::bar()));
    TPupilsWindow &pupils = window();
    QTest::mouseClick(pupils.StartButton(), Qt::LeftButton);
    // Nothing is waited for: the refusal must have come within the click, with a single message,
    // an empty table and Start ready for another try.
    EXPECT_FALSE(pupils.Running());
    EXPECT_EQ(errors, QStringList({QString::fromUtf8(GetParam().message).arg(own.path() + "/")}));
    EXPECT_EQ(pupils.Table()->rowCount(), 0);
    EXPECT_TRUE(pupils.StartButton()->isEnabled());
}

// "notes.bmp" is a picture whose name gives no letter; the other case has two letters but one
// author. The last argument names the tests after the cases, for which googletest accepts only
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, PupilsWindowRefusalTest,
    testing::Values(WindowRefusal{"NoOwnSamples", {"notes.bmp"},
                                  "В папке своих образцов «%1» нет образцов букв: сохраните рисунки учеников как "
                                  "образцы или соберите их."},
                    WindowRefusal{"OnePupil", {"А_свой_1.bmp", "Б_свой_1.bmp"},
                                  "Все свои образцы — одного ученика («свой»): для проверки по ученикам нужны "
                                  "образцы хотя бы двух."}),
    [](const testing::TestParamInfo<WindowRefusal> &info) { return std::string(info.param.name); });

} // namespace
