#include "MainFormFixture.h"

#include "cli/Cli.h"
#include "glyph/Glyph.h"
#include "jobs/BackgroundJob.h"
#include "lessons/WeightsPrint.h"
#include "letters/Alphabet.h"
#include "network/MakeNetwork.h"
#include "network/PixelNet.h"
#include "platform/DirListing.h"
#include "platform/Random.h"
#include "platform/widgets/Application.h"
#include "teaching/Evaluation.h"
#include "teaching/RunSettings.h"
#include "teaching/SampleTeaching.h"
#include "views/ConfusionView.h"
#include "views/NetworkView.h"
#include "views/LessonsController.h"
#include "views/ViewsController.h"

#include "FileTestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>

namespace {

// The main window with its views, a folder of samples and a test folder.
class ViewsFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        views = &form->Views();
        views->AskFolder = [this](const QString &, const QString &) { return askedFolder; };
        form->Session().SampleFolder = samples.path() + "/";
    }

    // Copies the first shipped sample of each letter into folder.
    static void addSamples(const QTemporaryDir &folder, const QString &letters, int which = 0)
    {
        const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
        for (const QChar letter : letters) {
            // The names are sorted, and which counts from 0, so 1 takes each letter's second
            // sample. Tests use that to fill the test folder with other files than the taught
            // ones.
            const QStringList found = images.entryList({QString(letter) + "*.bmp"}, QDir::Files, QDir::Name);
            // A failed ASSERT leaves only this helper, not the test that called it; the failure is
            // recorded and the test goes on with fewer files.
            ASSERT_GT(found.size(), which) << QString(letter).toStdString();
            ASSERT_TRUE(QFile::copy(images.filePath(found[which]), folder.filePath(found[which])));
        }
    }
    void teach(const QString &passes)
    {
        // The tests read the curve and the errors as soon as this returns, so they rely on the
        // click lasting until the whole run is over.
        form->ArrTeachEdit->setText(passes);
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    }
    // The samples of folder in the order a pass of network teaches them.
    static QStringList passOrder(TLetterNetwork &network, const QString &folder, int pass)
    {
        // A count other than zero means a shuffled order that depends on the pass, with each file
        // listed once per visit: ten files under one variation give 20 entries. The replays must
        // follow this order exactly, since each teaching step starts from the weights the last one
        // left.
        if (const int visits = network.ShuffledVisits())
            return ShuffledSamples({folder}, pass, visits);
        // Without shuffling, the order is the directory listing's own. It is deliberately not
        // sorted here, as another order would give other weights and other figures.
        QStringList paths;
        TDirListing listing(folder);
        for (QString name; listing.Next(name);)
            if (IsSampleName(name))
                paths << folder + name;
        return paths;
    }

    // Points into form and owns nothing, so it is valid only while form lives.
    TViewsController *views = nullptr;
    QString askedFolder;
    QTemporaryDir samples, tests;
};

TEST_F(ViewsFormTest, MenusOpenTheViewsBesideTheClassicItems)
{
    const QList<QAction *> menus = form->MainMenu1->actions();
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menus[3]->text(), "Вид");
    EXPECT_EQ(menus[4], form->N3->menuAction());
    // One item chooses the folder and checks on it.
    EXPECT_FALSE(form->TestFolderItem->isVisible());
    EXPECT_TRUE(form->NetMenu->actions().contains(form->TestOnFolderItem));
}

// The curve of a run is what the same network, taught the same samples in
// the same order, reports sample by sample; the test accuracy after each pass
// is EvaluateFolder's on the network as it stands then.
TEST_F(ViewsFormTest, CurveOfARunIsWhatTeachingAndTheTestReport)
{
    addSamples(samples, "АБВГД");
    addSamples(tests, "АБВ", 1);
    views->SetTestFolder(tests.path());
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(int(kind));
        form->SelectKind(kind);
        // One visit of each sample a pass, each telling how it was read.
        form->Session().WholeNetwork().SetVariations(0);
        RandSeed(11);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        teach("3");
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

        auto replay = MakeNetwork(kind);
        if (kind == TNetKind::Whole)
            static_cast<TWholeNetwork &>(*replay).SetVariations(0);
        RandSeed(11);
        replay->Create();
        const QList<TPassFigures> passes = views->Curve().Passes();
        ASSERT_EQ(passes.size(), 3);
        for (int pass = 1; pass <= 3; ++pass) {
            const TPassFigures &figures = passes[pass - 1];
            double error = 0.0;
            int right = 0;
            const QStringList order = passOrder(*replay, form->Session().SampleFolder, pass);
            for (const QString &path : order) {
                TTaught taught;
                const QString letter = SampleLetter(QFileInfo(path).fileName());
                replay->Teach(LoadSampleBitmap(path), letter, &taught);
                ASSERT_TRUE(taught.known);
                error += taught.squaredError;
                right += taught.answerBefore == LetterToClass(FirstLetter(letter)) ? 1 : 0;
            }
            EXPECT_EQ(figures.pass, pass);
            EXPECT_EQ(figures.samples, 5);
            EXPECT_EQ(figures.right, right);
            EXPECT_DOUBLE_EQ(figures.meanSquaredError, error / (33 * 5));
            ASSERT_TRUE(figures.testAccuracy);
            EXPECT_EQ(*figures.testAccuracy, EvaluateFolder(*replay, tests.path()).Accuracy());
        }
    }
}

// A whole-glyph network answers once per sample, not once per version: the
// share right is of the samples asked, as the status bar has it.
TEST_F(ViewsFormTest, ShareRightCountsTheSamplesAsked)
{
    addSamples(samples, "АБ");
    views->SetTestFolder(QString());
    form->SelectKind(TNetKind::Whole);
    form->Session().WholeNetwork().SetVariations(2);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    teach("2");
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    for (const TPassFigures &figures : views->Curve().Passes()) {
        EXPECT_EQ(figures.samples, 6);
        EXPECT_EQ(figures.known, 2);
        EXPECT_DOUBLE_EQ(figures.Accuracy(), figures.right / 2.0);
    }
}

// Testing presents the test folder's glyphs; afterwards the network and the
// views must be back on the glyph the window shows, or the bars would explain
// a letter nobody sees.
TEST_F(ViewsFormTest, AfterATestTheNetworkShowsTheWindowsGlyph)
{
    addSamples(samples, "АБ");
    addSamples(tests, "ЮЯ", 1);
    views->SetTestFolder(tests.path());
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(int(kind));
        form->SelectKind(kind);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        const auto expectWindowGlyph = [&] {
            const TNetworkState after = form->Session().Network().State();
            form->Session().Network().Recognize(form->Image->picture().Bitmap());
            const TNetworkState again = form->Session().Network().State();
            EXPECT_EQ(after.letterOutputs, again.letterOutputs);
            EXPECT_EQ(after.inputs, again.inputs);
            EXPECT_EQ(after.outputs, again.outputs);
        };
        teach("1");
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        // The magnified view ends on the last sample too, whatever it skipped.
        TBitmap magnified;
        DrawMagnifiedGlyph(form->Image->picture().Bitmap(), form->Image->width(), form->Image->height(),
                           form->BigImage->width(), form->BigImage->height(), magnified);
        EXPECT_TRUE(form->BigImage->picture().Bitmap() == magnified);
        expectWindowGlyph();
        views->TestOnFolder(tests.path());
        expectWindowGlyph();
    }
}

TEST_F(ViewsFormTest, CurveExportsItsFiguresAndPlot)
{
    addSamples(samples, "АБ");
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    views->SetTestFolder(QString());
    teach("2");
    form->NetworkViewItem->trigger();
    TLearningCurvesView *curves = views->NetworkView()->Curves();
    EXPECT_EQ(curves->Curve().Passes().size(), 2);
    EXPECT_TRUE(curves->FiguresText().contains("проход"));

    QTemporaryDir out;
    // Stands in for the file dialog. Only the .csv name is given; the plot is expected beside it
    // as curve.png.
    curves->AskExportFile = [&] { return out.filePath("curve.csv"); };
    QTest::mouseClick(curves->findChild<QPushButton *>("ExportButton"), Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    QFile csv(out.filePath("curve.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()), views->Curve().Csv());
    EXPECT_FALSE(QImage(out.filePath("curve.png")).isNull());

    // A folder that cannot take the files: the error box, nothing left behind.
    curves->AskExportFile = [&] { return out.filePath("missing/curve"); };
    QTest::mouseClick(curves->findChild<QPushButton *>("ExportButton"), Qt::LeftButton);
    // The list was empty after the first export, so exactly one entry means this one failure was
    // reported once. The name was given without an ending, and the message shows .csv added to it.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Не удалось записать файл " + out.filePath("missing/curve.csv")));
    EXPECT_FALSE(QFileInfo::exists(out.filePath("missing")));
}

// The command line's curve is the window's export of the same run (the same
// seed, passes and samples): the same bytes, its last column empty without a
// test folder and the folder's figures with one; and the same network.
TEST_F(ViewsFormTest, CommandLineCurveIsTheWindowsExport)
{
    addSamples(samples, "АБВГДЕ");
    addSamples(tests, "АБВ", 1);
    QTemporaryDir out;
    form->NetworkViewItem->trigger();
    TLearningCurvesView *curves = views->NetworkView()->Curves();
    curves->AskExportFile = [&] { return out.filePath("window.csv"); };
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        for (const bool tested : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, tested %2").arg(NetKindName(kind)).arg(tested).toStdString());
            views->SetTestFolder(tested ? tests.path() : QString());
            form->SelectKind(kind);
            form->Session().WholeNetwork().SetVariations(2);
            form->Session().SetRunSettings(TRunSettings{3, TWholeNet::DefaultRate});
            QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
            teach("3");
            QTest::mouseClick(curves->findChild<QPushButton *>("ExportButton"), Qt::LeftButton);
            ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
            form->Session().Network().Save(out.filePath("window.net"));

            QStringList args{"velmikocr-cli", "teach", "--kind", NetKindName(kind), "--passes", "3", "--seed", "3",
                             "--samples", samples.path(), "--out", out.filePath("cli.net"), "--curve",
                             out.filePath("cli.csv")};
            if (kind == TNetKind::Whole)
                args << "--variations" << "2";
            if (tested)
                args << "--test" << tests.path();
            QString said, err;
            QTextStream saidStream(&said), errStream(&err);
            ASSERT_EQ(RunCli(args, saidStream, errStream, false), 0) << err.toStdString();

            const QByteArray csv = readAll(out.filePath("cli.csv"));
            EXPECT_EQ(QString::fromUtf8(csv).toStdString(), QString::fromUtf8(readAll(out.filePath("window.csv"))).toStdString());
            EXPECT_TRUE(readAll(out.filePath("cli.net")) == readAll(out.filePath("window.net")));
            const QStringList lines = QString::fromUtf8(csv).split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 1 + 1 + 9 + 3);
            for (const QString &line : lines.mid(1))
                EXPECT_EQ(line.endsWith(u','), !tested) << line.toStdString();
        }
    }
}

// The view opens at its size for no figures; a run's figures must then fit
// beside the plot, every line whole.
TEST_F(ViewsFormTest, FiguresFitBesideThePlotAtTheDefaultSize)
{
    form->NetworkViewItem->trigger();
    TNetworkView *view = views->NetworkView();
    TLearningCurve curve;
    // Twenty passes make a long column. Each has one sample with a squared error of 33.0, a mean
    // of 33.0 / (33 * 1) = 1.
    for (int pass = 1; pass <= 20; ++pass) {
        curve.PassStarted(pass);
        TTaught taught;
        taught.known = true;
        taught.squaredError = 33.0;
        curve.SampleTaught(taught, 1);
        curve.PassEnded(1.0);
    }
    curve.SetNote(QStringLiteral("Проверка на /очень/длинный/путь/к/папке/проверки/ не удалась: нет такого файла или каталога"));
    view->SetCurve(curve);
    // Qt posts layout requests as events; until they are delivered, the widths and positions
    // measured below would be those from before the figures were set.
    QCoreApplication::sendPostedEvents();
    const auto *figures = view->findChild<QLabel *>("CurveFigures");
    ASSERT_TRUE(figures);
    const QFontMetrics metrics(figures->font());
    const QStringList lines = figures->text().split('\n');
    // The last line is left out, so the width rule is checked for every line but that one.
    for (const QString &line : lines.mid(0, lines.size() - 1))
        EXPECT_LE(metrics.horizontalAdvance(line), figures->contentsRect().width()) << line.toStdString();
    // mapTo turns the label's right edge into the view's coordinates, which catches a label that
    // is wide enough for its text but reaches past the window.
    EXPECT_LE(figures->mapTo(view, QPoint(figures->width(), 0)).x(), view->width());
    // Passes beyond the column's height scroll into it rather than leave it.
    const auto *area = view->findChild<QWidget *>("CurveFiguresArea");
    ASSERT_TRUE(area);
    EXPECT_LE(area->mapTo(view, QPoint(area->width(), area->height())).y(), view->height());
}

TEST_F(ViewsFormTest, NetworkViewFollowsTheNetwork)
{
    form->NetworkViewItem->trigger();
    TNetworkView *view = views->NetworkView();
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->MapsWidget()->Maps().maps.empty());
    EXPECT_EQ(view->findChild<QLabel *>("NetworkViewHeading")->text(), "Сети нет.");

    form->SelectKind(TNetKind::Whole);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    views->Flush();
    EXPECT_EQ(view->MapsWidget()->Maps().maps.size(), 34u);
    // The print of the weights beside the heading is the lesson's network's.
    const QString first = view->WeightsPrintLabel()->text();
    EXPECT_TRUE(first.contains(WeightsPrint(form->Session().Network()))) << first.toStdString();
    EXPECT_TRUE(view->WeightsPrintLabel()->toolTip().contains(QStringLiteral("Размер сети = ")));
    form->Image->picture().Canvas().SetPixel(3, 3, clBlack);
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    views->Flush();
    // The prepared glyph is what the network was last given.
    const TNetworkState state = form->Session().Network().State();
    EXPECT_EQ(view->MapsWidget()->Maps().maps[33].values, state.inputs);
    EXPECT_EQ(view->Bars()->TopFive().left(1), form->ResultEdit->text());
    EXPECT_EQ(view->WeightsPrintLabel()->text(), first);
    // A step shows in the print, and its undo brings it back.
    form->RightAnswerEdit->setText(QStringLiteral("Т"));
    form->Views().Lessons().TakeStep();
    views->Flush();
    EXPECT_NE(view->WeightsPrintLabel()->text(), first);
    EXPECT_TRUE(view->WeightsPrintLabel()->text().contains(WeightsPrint(form->Session().Network())));
    form->Views().Lessons().UndoStep();
    views->Flush();
    EXPECT_EQ(view->WeightsPrintLabel()->text(), first);

    form->SelectKind(TNetKind::Pixel);
    views->Flush();
    EXPECT_TRUE(view->MapsWidget()->Maps().maps.empty());
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    views->Flush();
    EXPECT_EQ(view->MapsWidget()->Maps().maps.size(), 2u);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// With every weight zero, every output is 0.5 and the answer is always "А":
// each sample of letter k counts in row k, column 1.
TEST_F(ViewsFormTest, FolderTestCountsAndListsEachCellsFiles)
{
    addSamples(tests, "АБВ");
    addSamples(tests, "Б", 1);
    QFile notes(tests.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    form->SelectKind(TNetKind::Whole);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    for (int k = 1; k <= 33; ++k)
        for (int i = 1; i <= 1024; ++i)
            form->Session().WholeNetwork().Net().SetWeight(k, i, 0.0);

    askedFolder = tests.path();
    form->TestOnFolderItem->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    TConfusionView *view = views->ConfusionView();
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->Summary().contains("верно 1 из 4, 25,0%")) << view->Summary().toStdString();

    const QStringList bFiles = QDir(tests.path()).entryList({"Б*.bmp"}, QDir::Files, QDir::Name);
    ASSERT_EQ(bFiles.size(), 2);
    QTest::mouseClick(view->Map(), Qt::LeftButton, {}, view->Map()->CellCentre(2, 1));
    ASSERT_EQ(view->Files()->count(), 2);
    const auto *cellTitle = view->findChild<QLabel *>("CellTitle");
    EXPECT_EQ(cellTitle->text(), "Правильная буква Б, ответ А: 2 файла.");
    EXPECT_EQ(view->Files()->item(0)->text(), bFiles[0]);
    EXPECT_EQ(view->Files()->item(1)->text(), bFiles[1]);
    QTest::mouseClick(view->Map(), Qt::LeftButton, {}, view->Map()->CellCentre(2, 2));
    EXPECT_EQ(view->Files()->count(), 0);
    EXPECT_EQ(cellTitle->text(), "Правильная буква Б, ответ Б: 0 файлов.");

    // Choosing a file opens it into the glyph as "Открыть" does.
    QTest::mouseClick(view->Map(), Qt::LeftButton, {}, view->Map()->CellCentre(3, 1));
    ASSERT_EQ(view->Files()->count(), 1);
    EXPECT_EQ(cellTitle->text(), "Правильная буква В, ответ А: 1 файл.");
    view->Files()->setCurrentRow(0);
    QTest::keyClick(view->Files(), Qt::Key_Return);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const QString path = tests.filePath(view->Files()->item(0)->text());
    EXPECT_EQ(form->Image->picture().Bitmap(), LoadSampleBitmap(path));
    EXPECT_EQ(form->RightAnswerEdit->text(), "В");
}

// Before teaching, the curve reads the taught samples as given, once each,
// and the test folder, with the network as created; during the first pass a
// point ends each tenth of the samples the pass teaches (each sample's
// versions included), with the test folder read by the network as it then
// stands.
TEST_F(ViewsFormTest, CurveHasAPointBeforeTeachingAndAtEachTenthOfTheFirstPass)
{
    addSamples(samples, "АБВГДЕЖЗИК");
    addSamples(tests, "АБВ", 1);
    views->SetTestFolder(tests.path());
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(int(kind));
        form->SelectKind(kind);
        form->Session().WholeNetwork().SetVariations(1);
        RandSeed(11);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        teach("2");
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

        auto replay = MakeNetwork(kind);
        if (kind == TNetKind::Whole)
            static_cast<TWholeNetwork &>(*replay).SetVariations(1);
        RandSeed(11);
        replay->Create();
        const TLearningCurve curve = views->Curve();
        ASSERT_TRUE(curve.Start());
        const TEvaluation before = EvaluateTaughtSamples(*replay, {form->Session().SampleFolder});
        EXPECT_EQ(curve.Start()->samples, 10);
        EXPECT_EQ(curve.Start()->right, before.right);
        EXPECT_EQ(curve.Start()->testAccuracy, EvaluateFolder(*replay, tests.path()).Accuracy());

        const QList<TCurvePoint> points = curve.Points();
        ASSERT_EQ(points.size(), 12);
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(points[i].at, i / 10.0) << i;
        EXPECT_EQ(points[10].at, 1.0);
        EXPECT_EQ(points[11].at, 2.0);
        const QStringList order = passOrder(*replay, form->Session().SampleFolder, 1);
        const int passSamples = int(order.size());
        EXPECT_EQ(passSamples, kind == TNetKind::Whole ? 20 : 10);
        int taught = 0;
        for (int k = 1; k <= 9; ++k) {
            const TPassFigures &figures = points[k].figures;
            EXPECT_EQ(figures.samples, (k * passSamples + 9) / 10) << k;
            for (; taught < figures.samples; ++taught)
                replay->Teach(LoadSampleBitmap(order[taught]), SampleLetter(QFileInfo(order[taught]).fileName()));
            ASSERT_TRUE(figures.testAccuracy) << k;
            EXPECT_EQ(*figures.testAccuracy, EvaluateFolder(*replay, tests.path()).Accuracy()) << k;
        }
        EXPECT_EQ(points[10].figures.samples, passSamples);
    }
}

// The point before teaching is read while the window answers: what it
// reads of a network replaced before it comes is dropped, and the window
// closes safely while it is still read.
TEST_F(ViewsFormTest, AStartPointOfAReplacedNetworkIsDropped)
{
    addSamples(samples, "АБВГДЕЖЗИК");
    addSamples(tests, "АБВГДЕЖЗИК", 1);
    views->SetTestFolder(tests.path());
    form->SelectKind(TNetKind::Whole);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    int replaced = 0;
    // Connected after the views: the network goes before any event could
    // bring the reading of its start.
    QObject::connect(&form->Session(), &TLessonSession::passStarted, form.get(), [&](int pass) {
        if (pass != 1)
            return;
        EXPECT_TRUE(views->Curve().Passes().size() == 1 && !views->Curve().Start());
        ++replaced;
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    });
    teach("1");
    ASSERT_EQ(replaced, 1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    for (int turns = 0; turns < 10000 && !views->findChildren<TBackgroundJob *>().isEmpty(); ++turns) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(views->findChildren<TBackgroundJob *>().isEmpty());
    EXPECT_TRUE(views->Curve().IsEmpty());

    teach("1");
    ASSERT_EQ(replaced, 2);
    // Closed at once: the reading may still be under way.
    form.reset();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Measuring the curve only reads the network: taught in the window with the
// view open and a test folder, it is byte for byte the network a run that
// nobody watches gives.
TEST_F(ViewsFormTest, MeasuringTheCurveLeavesTheTaughtNetworkAsItWouldBe)
{
    addSamples(samples, "АБВГДЕ");
    addSamples(tests, "АБВ", 1);
    views->SetTestFolder(tests.path());
    form->NetworkViewItem->trigger();
    QTemporaryDir out;
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(int(kind));
        form->SelectKind(kind);
        form->Session().WholeNetwork().SetVariations(2);
        RandSeed(7);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        teach("3");
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        ASSERT_EQ(views->Curve().InPassPoints().size(), 9);
        form->Session().Network().Save(out.filePath("watched.net"));

        auto alone = MakeNetwork(kind);
        if (kind == TNetKind::Whole)
            static_cast<TWholeNetwork &>(*alone).SetVariations(2);
        RandSeed(7);
        alone->Create();
        TSampleSource source({form->Session().SampleFolder});
        TTeachingObserver nobody;
        std::atomic<bool> stop = false;
        TeachSamples(source, 3, [&]() -> TLetterNetwork & { return *alone; }, nobody, stop);
        alone->Save(out.filePath("alone.net"));

        QFile watched(out.filePath("watched.net")), unwatched(out.filePath("alone.net"));
        ASSERT_TRUE(watched.open(QIODevice::ReadOnly) && unwatched.open(QIODevice::ReadOnly));
        const QByteArray bytes = watched.readAll();
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes == unwatched.readAll());
    }
}

// A created or loaded network, or one of the other kind, takes with it the
// curve of the last and marks its check as another network's; teaching or
// recognising with the same network keeps them.
TEST_F(ViewsFormTest, ANewNetworkTakesTheLastOnesCurveAway)
{
    addSamples(samples, "АБВ");
    addSamples(tests, "АБ", 1);
    views->SetTestFolder(QString());
    QTemporaryDir out;
    const QString saved = out.filePath("saved.net");
    form->OpenDialog.setRunner([&](QFileDialog &dialog) {
        dialog.selectFile(saved);
        return true;
    });
    const struct {
        const char *name;
        std::function<void(TMainForm &)> replace;
    } rows[] = {
        {"Создать сеть", [](TMainForm &form) { QTest::mouseClick(form.CreateNetButton, Qt::LeftButton); }},
        {"another kind", [](TMainForm &form) { form.SelectKind(TNetKind::Whole); }},
        {"Загрузить", [](TMainForm &form) { QTest::mouseClick(form.LoadNetButton, Qt::LeftButton); }},
    };
    form->NetworkViewItem->trigger();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        form->SelectKind(TNetKind::Pixel);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->Session().Network().Save(saved);
        teach("1");
        views->TestOnFolder(tests.path());
        QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
        views->Flush();
        ASSERT_FALSE(views->Curve().IsEmpty());
        ASSERT_FALSE(views->NetworkView()->Curves()->Curve().IsEmpty());
        ASSERT_FALSE(views->ConfusionView()->Summary().startsWith("Это проверка прежней сети."));

        row.replace(*form);
        views->Flush();
        EXPECT_TRUE(views->Curve().IsEmpty());
        EXPECT_TRUE(views->NetworkView()->Curves()->Curve().IsEmpty());
        EXPECT_EQ(views->NetworkView()->Curves()->FiguresText(), "Кривые появятся во время обучения.");
        EXPECT_TRUE(views->ConfusionView()->Summary().startsWith("Это проверка прежней сети. Папка"))
            << views->ConfusionView()->Summary().toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The views open no larger than the room beside the main window on a screen
// 1280 by 800, and what does not fit scrolls rather than widens them.
TEST_F(ViewsFormTest, ViewsFitBesideTheMainWindowOnASmallScreen)
{
    addSamples(tests, "АБ");
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->NetworkViewItem->trigger();
    views->TestOnFolder(tests.path());
    const QSize room = TNetworkView::OpeningSize(QSize(1280, 800));
    EXPECT_LE(TMainForm::ClientWidth + room.width(), 1280 - 8);
    // The casts give both pointers one type, without which the list's element type could not be
    // deduced.
    for (QWidget *view : {static_cast<QWidget *>(views->NetworkView()), static_cast<QWidget *>(views->ConfusionView())}) {
        SCOPED_TRACE(view->objectName().toStdString());
        // Both the hint and the real size are checked: a layout whose minimum exceeds the room
        // would force the window wider than its opening size.
        EXPECT_LE(view->minimumSizeHint().width(), room.width());
        EXPECT_LE(view->minimumSizeHint().height(), room.height());
        EXPECT_LE(view->width(), room.width());
        EXPECT_LE(view->height(), room.height());
    }
}

TEST(ConfusionCellsTest, CellListsTheSamplesOfItsRightLetterAndAnswer)
{
    TEvaluation evaluation;
    // Each entry is a file, its right letter and the answer given. b2 shares row 2 with b1 and b3
    // but has answer 3, so it must be missing from cell (2, 1), and the other two must keep their
    // order.
    evaluation.samples = {{"a1", 1, 1}, {"b1", 2, 1}, {"b2", 2, 3}, {"b3", 2, 1}, {"c1", 3, 0}};
    EXPECT_EQ(CellSamples(evaluation, 2, 1), (QStringList{"b1", "b3"}));
    EXPECT_EQ(CellSamples(evaluation, 1, 1), (QStringList{"a1"}));
    EXPECT_TRUE(CellSamples(evaluation, 3, 3).isEmpty());
    TConfusionMap map;
    EXPECT_EQ(map.CellAt(map.CellCentre(7, 30)), std::make_pair(7, 30));
    // Cells count from 1, so (0, 0) is the reply for a point that lies in no cell.
    EXPECT_EQ(map.CellAt(QPoint(2, 2)), std::make_pair(0, 0));
}

// The folder checked on is the one tested after each pass, remembered for
// the next start; a cancelled choice keeps it.
TEST_F(ViewsFormTest, ChosenTestFolderIsRemembered)
{
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    addSamples(tests, "А", 1);
    askedFolder = tests.path();
    form->TestOnFolderItem->trigger();
    EXPECT_EQ(views->TestFolder(), tests.path() + "/");
    ASSERT_NE(views->ConfusionView(), nullptr);
    TMainForm again;
    EXPECT_EQ(again.Views().TestFolder(), tests.path() + "/");
    askedFolder.clear();
    form->TestOnFolderItem->trigger();
    EXPECT_EQ(views->TestFolder(), tests.path() + "/");
}

} // namespace
