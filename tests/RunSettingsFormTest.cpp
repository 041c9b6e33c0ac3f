#include "MainFormFixture.h"

#include "RunSettingsDialog.h"
#include "network/WholeNet.h"
#include "views/LearningCurvesView.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QImage>

namespace {

// The main window teaching a few shipped samples.
class RunSettingsFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
        for (const QString name : {"А_carlito.bmp", "Б_carlito.bmp", "В_carlito.bmp", "Г_carlito.bmp"})
            ASSERT_TRUE(QFile::copy(images.filePath(name), samples.filePath(name))) << name.toStdString();
        form->Session().SampleFolder = samples.path() + "/";
        form->Views().SetTestFolder(QString());
    }
    // "Создать сеть", then passes of "Обучить": the weights it leaves.
    std::vector<double> run(const TRunSettings &settings, int passes = 2)
    {
        form->Session().SetRunSettings(settings);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->ArrTeachEdit->setText(QString::number(passes));
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
        return form->Session().Network().AllWeights();
    }
    static TRunSettings seeded(quint32 seed, double rate = TWholeNet::DefaultRate)
    {
        TRunSettings settings;
        settings.seed = seed;
        settings.rate = rate;
        return settings;
    }

    QTemporaryDir samples;
};

// A rate the whole-glyph network does not take is refused with its message,
// from the menu's dialog too, and nothing changes.
TEST_F(RunSettingsFormTest, ARateThatIsNoPowerOfTwoIsRefused)
{
    form->Session().SetRunSettings(seeded(3, 0.25));
    form->AskRunSettings = [](const TRunSettings &current, TNetKind) -> std::optional<TRunSettings> {
        TRunSettings asked = current;
        asked.seed = 9;
        asked.rate = 0.3;
        return asked;
    };
    form->RunSettingsItem->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Скорость обучения должна быть степенью двойки от 1 до 1/65536.");
    EXPECT_EQ(form->Session().RunSettings().seed, 3u);
    EXPECT_EQ(form->Session().RunSettings().rate, 0.25);
    EXPECT_EQ(form->Session().WholeNetwork().Rate(), 0.25);
    EXPECT_TRUE(form->NetMenu->actions().contains(form->RunSettingsItem));
}

// The dialog offers the defaults in force; for the pixel network its rate is
// shown at 1/2 and cannot be changed, and the whole-glyph rate stays.
TEST_F(RunSettingsFormTest, TheDialogOffersTheSettingsInForceAndThePixelRateFixed)
{
    const struct {
        TNetKind kind;
        bool rateEnabled;
        const char *rateShown;
    } rows[] = {{TNetKind::Whole, true, "1/4"}, {TNetKind::Pixel, false, "1/2"}};
    for (const auto &row : rows) {
        TRunSettingsDialog dialog(seeded(5, 0.25), row.kind);
        EXPECT_TRUE(dialog.SeedSet()->isChecked());
        EXPECT_EQ(dialog.Seed()->value(), 5);
        EXPECT_EQ(dialog.Rate()->isEnabled(), row.rateEnabled);
        EXPECT_TRUE(dialog.Rate()->currentText().startsWith(row.rateShown)) << dialog.Rate()->currentText().toStdString();
        dialog.SeedSet()->setChecked(false);
        const TRunSettings chosen = dialog.Settings();
        EXPECT_FALSE(chosen.seed.has_value());
        EXPECT_EQ(chosen.rate, 0.25);
        for (int i = 0; i < dialog.Rate()->count(); ++i)
            EXPECT_TRUE(TWholeNetwork::RateAllowed(dialog.Rate()->itemData(i).toDouble())) << i;
    }
    TRunSettingsDialog defaults(TRunSettings(), TNetKind::Whole);
    EXPECT_FALSE(defaults.SeedSet()->isChecked());
    EXPECT_FALSE(defaults.Seed()->isEnabled());
    EXPECT_EQ(defaults.Rate()->currentData().toDouble(), TWholeNet::DefaultRate);
}

// Three runs stay on the chart, named by their settings; one hidden by its
// checkbox leaves the chart, one removed leaves the list, and the export
// writes each run still kept.
TEST_F(RunSettingsFormTest, TheCurveKeepsHidesAndRemovesEarlierRuns)
{
    form->SelectKind(TNetKind::Whole);
    form->NetworkViewItem->trigger();
    TLearningCurvesView *curves = form->Views().NetworkView()->Curves();
    run(seeded(1, 0.125), 2);
    run(seeded(1, 0.5), 2);
    run(seeded(2, 0.125), 1);
    form->Views().Flush();
    const QList<TKeptRun> &runs = curves->Runs().Runs();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].curve.Name(), "нейроны букв, 2 пр., скорость 1/8, зерно 1, 4 обр.");
    EXPECT_EQ(runs[1].curve.Name(), "нейроны букв, 2 пр., скорость 1/2, зерно 1, 4 обр.");
    EXPECT_EQ(runs[2].curve.Name(), "нейроны букв, 1 пр., скорость 1/8, зерно 2, 4 обр.");
    auto *list = curves->findChild<QListWidget *>("CurveRuns");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(1)->text().contains("скорость 1/2"));
    // The current run's three lines and three for each earlier one.
    EXPECT_EQ(curves->RunSeries().size(), 9);

    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(runs[0].shown);
    EXPECT_EQ(curves->RunSeries().size(), 6);

    auto *remove = curves->findChild<QPushButton *>("RemoveRunButton");
    list->setCurrentRow(2);
    EXPECT_FALSE(remove->isEnabled()) << "the current run stays";
    list->setCurrentRow(1);
    ASSERT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(curves->Runs().Runs().size(), 2);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(curves->RunSeries().size(), 3);

    QTemporaryDir out;
    curves->Export(out.filePath("curve.csv"));
    QFile table(out.filePath("curve-runs.csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(table.readAll());
    EXPECT_EQ(csv, curves->Runs().Csv());
    EXPECT_TRUE(csv.contains("\n1,\"нейроны букв, 2 пр., скорость 1/8, зерно 1, 4 обр.\",2,"));
    EXPECT_TRUE(csv.contains("\n3,\"нейроны букв, 1 пр., скорость 1/8, зерно 2, 4 обр.\",1,"));
    EXPECT_FALSE(csv.contains("скорость 1/2"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace

namespace {

// Which rate learns faster must be seen: the share right has a scale fitted
// to the lines shown, with the whole 0–100 % a click away; a run keeps its
// colour when another is added; the export is a picture wide enough to
// read, with a line for each run.
TEST_F(RunSettingsFormTest, TheChartFitsItsLinesAndARunKeepsItsColour)
{
    form->SelectKind(TNetKind::Whole);
    form->NetworkViewItem->trigger();
    TLearningCurvesView *curves = form->Views().NetworkView()->Curves();
    run(seeded(1, 0.5), 3);
    form->Views().Flush();
    const QList<QLineSeries *> first = curves->RunSeries();
    ASSERT_EQ(first.size(), 3);
    const QColor colour = first[0]->pen().color();
    // Fitted to the passes after the first, whose tenths rise from nothing.
    double low = 100.0;
    for (QLineSeries *series : first.mid(1))
        for (const QPointF &point : series->points())
            if (point.x() >= 1.0)
                low = std::min(low, point.y());
    ASSERT_GT(low, 20.0) << "the shares are in percent";
    EXPECT_GT(curves->ShareAxis()->min(), 0.0);
    EXPECT_LE(curves->ShareAxis()->min(), low);
    EXPECT_LT(curves->ShareAxis()->max() - curves->ShareAxis()->min(), 100.0);
    curves->FullScale()->setChecked(true);
    EXPECT_EQ(curves->ShareAxis()->min(), 0.0);
    EXPECT_EQ(curves->ShareAxis()->max(), 100.0);
    curves->FullScale()->setChecked(false);
    EXPECT_GT(curves->ShareAxis()->min(), 0.0);

    run(seeded(1, 0.125), 2);
    form->Views().Flush();
    const QList<QLineSeries *> both = curves->RunSeries();
    ASSERT_EQ(both.size(), 6);
    EXPECT_NE(both[0]->pen().color(), colour) << "the new run has a colour of its own";
    for (QLineSeries *earlier : both.mid(3))
        EXPECT_EQ(earlier->pen().color(), colour) << "the first run keeps its colour";

    const QImage one = [&] {
        curves->SetRunShown(0, false);
        return curves->ExportPicture();
    }();
    curves->SetRunShown(0, true);
    const QImage two = curves->ExportPicture();
    EXPECT_GE(two.width(), 1200);
    EXPECT_GT(two.height(), one.height()) << "a line for each run shown";
    // The first run's colour is in its line under the chart.
    bool found = false;
    for (int y = 720; y < two.height() && !found; ++y)
        found = two.pixelColor(20, y) == colour;
    EXPECT_TRUE(found);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
