/*
 * Drives the main window by simulated clicks and checks what teaching runs and the network's save
 * and load commands leave behind: weights, progress bar, status text, errors and the fields shown.
 * A run takes place inside the click that teach() makes, so the checks after teach() see its end.
 * To act in the middle of a run, a test registers an action with at(); the handler that SetUp puts
 * on the right-answer field counts samples in taught and queues the action of that number. The
 * count rests on the field being emptied between samples. The file commands are tested by a second
 * fixture that answers the dialogs itself.
 */
#include "LanguageSupport.h"
#include "MainFormFixture.h"
#include "NetSnapshot.h"

#include "network/PixelNetFile.h"
#include "network/WholeNetwork.h"
#include "platform/DirListing.h"
#include "platform/Random.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/BitBtn.h"
#include "teaching/SampleTeaching.h"
#include "views/LearningCurvesView.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// The main window with a network, a sample folder of its own and a count of
// the samples taught (each sets the right-answer field, which starts empty).
class TeachingFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The folder ends in a slash because file names are joined straight onto it, as the
        // "Cannot open file" message expected below shows.
        form->Session().SampleFolder = samples.path() + "/";
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->RightAnswerEdit->clear();
        // Emptied again after every sample, so that each sample's letter is
        // a change even where two samples in a row share it.
        QObject::connect(form->RightAnswerEdit, &QLineEdit::textChanged, form.get(), [this](const QString &text) {
            // The queued clear raises textChanged too; without this return a sample would be
            // counted twice.
            if (text.isEmpty())
                return;
            // Raised before the lookup, so at(1, ...) belongs to the first sample.
            ++taught;
            // Queued: runs while the run lets pending events through after this sample.
            QMetaObject::invokeMethod(form->RightAnswerEdit, &QLineEdit::clear, Qt::QueuedConnection);
            // Queued after the clear and so run after it: the action finds the field already
            // empty. It runs from the run's own event processing, which is why a click in it lands
            // mid-run.
            if (auto action = actions.find(taught); action != actions.end())
                QMetaObject::invokeMethod(form.get(), action->second, Qt::QueuedConnection);
        });
    }

    // Copies the first shipped sample of each letter in letters into the folder.
    void addSamples(const QString &letters)
    {
        const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
        for (const QChar letter : letters) {
            const QStringList found = images.entryList({QString(letter) + "*.bmp"}, QDir::Files, QDir::Name);
            // A failed ASSERT leaves this helper but not the test that called it. The copy below
            // also fails if the file is already there, so letters must not repeat one.
            ASSERT_FALSE(found.isEmpty()) << QString(letter).toStdString();
            ASSERT_TRUE(QFile::copy(images.filePath(found.first()), samples.filePath(found.first())));
        }
    }
    // Makes a file whose content is no picture, so what a run does with it depends on its name.
    void touch(const QString &name)
    {
        QFile file(samples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // The samples in the order the system lists them.
    QStringList listedSamples() const
    {
        QStringList names;
        TDirListing listing(samples.path());
        for (QString name; listing.Next(name);)
            if (IsSampleName(name))
                names << name;
        return names;
    }
    // Takes the pass count as text, so that malformed counts go the way a user's typing would.
    void teach(const QString &passes)
    {
        form->ArrTeachEdit->setText(passes);
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    }
    // The number counts samples since taught was last 0, across runs and nested runs; a second
    // action for the same number replaces the first. Actions may capture a test's locals by
    // reference, since they run while teach() is still on the stack.
    void at(int teaching, std::function<void()> action) { actions[teaching] = std::move(action); }
    void expectBar(int min, int position, int max) const
    {
        EXPECT_EQ(form->TeachProgressBar->minimum(), min);
        EXPECT_EQ(form->TeachProgressBar->value(), position);
        EXPECT_EQ(form->TeachProgressBar->maximum(), max);
    }

    QTemporaryDir samples;
    int taught = 0;
    std::map<int, std::function<void()>> actions;
};

TEST_F(TeachingFormTest, RunTeachesEverySampleInEveryPass)
{
    addSamples("АБВ");
    // Neither this name nor the subfolder's is taken for a sample: three letters in three passes
    // must give exactly 9 teachings. A name such as "Б bmp notes.txt" is taken for one, as the
    // failure table below shows.
    touch("notes.txt");
    QDir(samples.path()).mkdir("subfolder");
    const std::vector<double> before = weightsOf(form->Net);
    std::vector<int> positions;
    // Reads the bar once per sample. With three samples a pass, samples 1 to 3 see position 1,
    // samples 4 to 6 see 2 and samples 7 to 9 see 3.
    for (int n = 1; n <= 9; ++n)
        at(n, [&] { positions.push_back(form->TeachProgressBar->value()); });
    teach("3");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(taught, 9);
    EXPECT_EQ(positions, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    expectBar(1, 3, 3);
    // The glyph keeps the last sample taught.
    TImage lastSample;
    // Listing order decides which sample is last, so the expected glyph is looked up rather than
    // assumed to be "В".
    lastSample.LoadFromFile(samples.filePath(listedSamples().last()));
    EXPECT_EQ(form->Image->picture().Bitmap(), lastSample.picture().Bitmap());
    EXPECT_FALSE(sameBits(weightsOf(form->Net), before));
}

// The window teaches what the loop without a window teaches: the same seed,
// samples and passes leave the same weights, bit for bit.
TEST_F(TeachingFormTest, RunTeachesAsTheLoopWithoutAWindowDoes)
{
    addSamples("АБВГ");
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(NetKindName(kind).toStdString());
        form->SelectKind(kind);
        form->Session().WholeNetwork().SetVariations(2);
        // Seeded directly before the network is created, and again before replay.Create() below,
        // so that both sides draw the same random numbers from creation to the last sample.
        // Anything drawing a number in between on one side would break the match.
        RandSeed(7);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        teach("3");
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

        TNet net;
        TPixelNetwork pixel(net);
        TWholeNetwork whole;
        whole.SetVariations(2);
        // The cast gives both branches the common base type; two different derived classes would
        // not convert to each other.
        TLetterNetwork &replay = kind == TNetKind::Pixel ? static_cast<TLetterNetwork &>(pixel) : whole;
        RandSeed(7);
        replay.Create();
        TSampleSource source({form->Session().SampleFolder});
        TTeachingObserver silent;
        std::atomic<bool> stop = false;
        // The loop takes a function returning the network, not the network itself, which allows a
        // run to go on with another one; here it returns the same one throughout.
        TeachSamples(source, 3, [&]() -> TLetterNetwork & { return replay; }, silent, stop);
        if (kind == TNetKind::Pixel)
            EXPECT_TRUE(sameBits(weightsOf(form->Net), weightsOf(net)));
        else
            EXPECT_TRUE(sameBits(form->Session().Network().State().letterWeights, replay.State().letterWeights));
    }
}

TEST_F(TeachingFormTest, StopDuringAPassEndsTheRunWhenTheNextWouldBegin)
{
    addSamples("АБ");
    // Two samples make a pass, so the third opens pass 2. The stop is heeded between passes:
    // sample 4 is still taught, pass 3 never starts, and the bar rests at 2.
    at(3, [&] { QTest::mouseClick(form->StopButton, Qt::LeftButton); }); // pass 2 of 5
    teach("5");
    EXPECT_EQ(taught, 4);
    // The run that heeds a stop also takes the request back.
    EXPECT_EQ(form->StopRequested(), false);
    expectBar(1, 2, 5);
}

TEST_F(TeachingFormTest, StatusBarSaysWhatTheRunIsDoingAndHowItEnded)
{
    addSamples("АБВ");
    QString during;
    // With three samples a pass, the fifth is the second of pass 2, so a share right in the
    // previous pass exists to be shown.
    at(5, [&] { during = form->StatusText()->text(); });
    teach("3");
    // The count of samples follows at the screen's pace, not every sample.
    EXPECT_TRUE(during.startsWith("Проход 2 из 3 · образцов в этом проходе ")) << during.toStdString();
    EXPECT_TRUE(during.contains(" · верно в прошлом проходе ")) << during.toStdString();
    EXPECT_TRUE(form->StatusText()->text().startsWith("Обучение завершено · образцов всего 9 за "))
        << form->StatusText()->text().toStdString();

    // The counter goes on from the first run's 9, so 12 is the third sample of the second run. Its
    // pass is then complete, and the total given is that run's 3, not 12.
    at(12, [&] { QTest::mouseClick(form->StopButton, Qt::LeftButton); }); // pass 1 of the second run
    teach("4");
    EXPECT_TRUE(form->StatusText()->text().startsWith("Обучение остановлено на проходе 1 · образцов всего 3 за "))
        << form->StatusText()->text().toStdString();
}

// Each share right a run shows says how many samples it is of, in the status
// bar during and after the run and at the chart's first-pass points, in
// either language.
class RunTextsTest : public TeachingFormTest, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        // Comes before the base SetUp, so that what it does to the window already happens in the
        // chosen language.
        spoken.emplace(QString::fromLatin1(GetParam()));
        TeachingFormTest::SetUp();
    }
    void TearDown() override
    {
        TeachingFormTest::TearDown();
        // Destroys the window before the language object, the reverse of SetUp. Left to the
        // destructors the order would be the other way round, as a derived class's members go
        // before those of its base.
        form.reset();
        spoken.reset();
    }
    // Optional so that its lifetime can start in SetUp and end in TearDown.
    std::optional<TSpokenLanguage> spoken;
};

TEST_P(RunTextsTest, SharesRightSayWhatTheyAreOf)
{
    const bool english = QString::fromLatin1(GetParam()) == "en";
    addSamples("АБВ");
    form->NetworkViewItem->trigger();
    TLearningCurvesView *curves = form->Views().NetworkView()->Curves();
    QStringList firstPass;
    QString during;
    at(2, [&] {
        // Brings the view up to date first, so that the labels read include the second sample.
        form->Views().Flush();
        firstPass = curves->FirstPassLabels();
    });
    at(5, [&] { during = form->StatusText()->text(); });
    teach("3");
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const QString one = english ? "of 1" : "из 1", two = english ? "of 2" : "из 2";
    // Three labels for each of the two samples taught so far: the shares after sample 1 are of 1,
    // those after sample 2 of 2.
    EXPECT_EQ(firstPass, (QStringList{one, one, one, two, two, two}));
    // The running counts are left open as single digits because the text may lag behind the
    // samples; the pass and the 3 samples of the previous pass are fixed. English has a decimal
    // point, Russian a comma.
    const QRegularExpression duringText(english ? R"(^Pass 2 of 3 · samples: \d in this pass, \d in all · right in the previous pass \d+\.\d% of 3$)"
                                                : R"(^Проход 2 из 3 · образцов в этом проходе \d, всего \d · верно в прошлом проходе \d+,\d% из 3$)");
    EXPECT_TRUE(duringText.match(during).hasMatch()) << during.toStdString();
    const QRegularExpression endText(english ? R"(^Teaching finished · 9 samples in all in \d+\.\d s · right in the last pass \d+\.\d% of 3( · .*)?$)"
                                             : R"(^Обучение завершено · образцов всего 9 за \d+,\d с · верно в последнем проходе \d+,\d% из 3( · .*)?$)");
    const QString end = form->StatusText()->text();
    EXPECT_TRUE(endText.match(end).hasMatch()) << end.toStdString();
    // Past the first pass the points stay hollow, their counts in the figures.
    form->Views().Flush();
    // Three points for each of the first pass's three samples; passes 2 and 3 add none here.
    EXPECT_EQ(curves->FirstPassPoints()->points().size(), 9);
    EXPECT_EQ(curves->FirstPassLabels(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Languages, RunTextsTest, testing::Values("ru", "en"));

TEST_F(TeachingFormTest, StopInASinglePassRunIsClearedByTheNextRun)
{
    addSamples("АБ");
    // A single pass has no next one before which the stop would be heeded: both samples are taught
    // and the request outlives the run. The next run must drop it at its start, or it would not
    // reach 2 + 2 * 2 = 6.
    at(1, [&] { QTest::mouseClick(form->StopButton, Qt::LeftButton); });
    teach("1");
    EXPECT_EQ(taught, 2);
    EXPECT_EQ(form->StopRequested(), true);
    teach("2");
    EXPECT_EQ(taught, 6);
    EXPECT_EQ(form->StopRequested(), false);
}

TEST_F(TeachingFormTest, SecondPressRunsANestedRun)
{
    addSamples("АБ");
    // The inner run is over before the outer one goes on. The outer run has already read its
    // count, so it still makes 3 passes although the edit now says 2.
    at(1, [&] {
        form->ArrTeachEdit->setText("2");
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    });
    teach("3");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(taught, 3 * 2 + 2 * 2);
    expectBar(1, 2, 2); // the inner run's range stays; positions are kept inside it
}

TEST_F(TeachingFormTest, NewNetworkMidRunIsTheOneTaughtFurther)
{
    addSamples("АБ");
    std::vector<double> fresh;
    at(2, [&] {
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        // Taken right after the creation, before samples 3 and 4, so that a difference at the end
        // proves that those reached the new network.
        fresh = weightsOf(form->Net);
    });
    teach("2");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(taught, 4);
    ASSERT_FALSE(fresh.empty());
    EXPECT_FALSE(sameBits(weightsOf(form->Net), fresh));
}

TEST_F(TeachingFormTest, ClosingDuringARunWaitsForItsEnd)
{
    addSamples("АБ");
    // Shown first, because the checks tell a closed window from an open one by its visibility.
    form->show();
    bool shownAfterClose = false;
    at(1, [&] { form->close(); });
    at(3, [&] { shownAfterClose = form->isVisible(); });
    teach("2");
    EXPECT_EQ(taught, 4);
    EXPECT_TRUE(shownAfterClose);
    // The close put off during the run is carried out only when events run again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TeachingFormTest, PassCountIsReadInTheClassicIntegerSyntax)
{
    addSamples("АБ");
    // A leading blank or plus sign is accepted, and "$", "0x" and "0X" mark a hexadecimal number.
    const std::pair<const char *, int> rows[] = {{" 2", 2}, {"+2", 2}, {"+3", 3}, {"$2", 2},
                                                 {"0x3", 3}, {"0X1", 1}, {"1", 1}};
    for (const auto &[text, passes] : rows) {
        // The clear queued by the previous row's last sample may still be waiting, so the field is
        // emptied here to make the first letter a change again.
        form->RightAnswerEdit->clear();
        taught = 0;
        teach(text);
        EXPECT_EQ(taught, 2 * passes) << text;
        expectBar(1, passes, passes);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TeachingFormTest, EachFailureEndsTheRunWithItsMessage)
{
    addSamples("А");
    teach("1"); // the glyph and the field now hold the А sample
    // Lets the queued clear run now; later it would wipe out the "Я" set below.
    QCoreApplication::processEvents();
    ASSERT_EQ(taught, 1);
    const TBitmap glyphBefore = form->Image->picture().Bitmap();
    {
        const QSignalBlocker uncounted(form->RightAnswerEdit);
        // No row's file begins with "Я", so finding it unchanged afterwards shows that the failing
        // sample never reached the field.
        form->RightAnswerEdit->setText("Я");
    }
    const QString folder = form->Session().SampleFolder;

    const struct {
        const char *name;
        const char *file; // made in an empty sample folder
        const char *passes;
        QString message;
    } rows[] = {
        {"empty count", nullptr, "", "'' is not a valid integer value."},
        {"letters", nullptr, "abc", "'abc' is not a valid integer value."},
        {"trailing blank", nullptr, "3 ", "'3 ' is not a valid integer value."},
        {"beyond 32 bits", nullptr, "2147483648", "'2147483648' is not a valid integer value."},
        {"zero", nullptr, "0", "TProgressBar property out of range."},
        {"negative", nullptr, "-4", "TProgressBar property out of range."},
        {"text file", "Б bmp notes.txt", "2", "Unknown picture file extension (.txt)."},
        {"folder without extension", "Вbmp/", "2", "Unknown picture file extension (.)."},
        {"folder with bitmap extension", "Г.bmp/", "2", "Cannot open file \"" + folder + "Г.bmp\"."},
        {"jpeg", "Дbmp.jpg", "2", "Can only modify an image if it contains a bitmap."},
    };
    // The rows share one window and their order matters: those with a bad count come first, while
    // the bar's maximum is still the 1 of the run above.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString &name : QDir(samples.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFileInfo(samples.filePath(name)).isDir() ? (void)QDir(samples.filePath(name)).removeRecursively()
                                                      : (void)QFile::remove(samples.filePath(name));
        // A trailing slash asks for a folder. The .jpg is a real picture, so that it loads and
        // fails at a later point than the files that are no pictures.
        if (row.file) {
            const QString file = QString::fromUtf8(row.file);
            if (file.endsWith('/'))
                QDir(samples.path()).mkdir(file.chopped(1));
            else if (file.endsWith(".jpg"))
                ASSERT_TRUE(QImage(32, 32, QImage::Format_RGB32).save(samples.filePath(file), "JPG"));
            else
                touch(file);
        }
        errors.clear();
        const int maxBefore = form->TeachProgressBar->maximum();
        taught = 0;
        teach(row.passes);
        ASSERT_EQ(errors.size(), 1);
        // The system's reason follows "Cannot open file ...".
        EXPECT_TRUE(errors.first().startsWith(row.message.chopped(1))) << errors.first().toStdString();
        // Messages beginning with a quote or "T" are the refused counts. They are compared whole
        // and must leave the bar's range alone; with a valid count the range is set to 1 to 2
        // before the first sample fails.
        if (row.message.startsWith('\'') || row.message.startsWith('T')) {
            EXPECT_EQ(errors.first(), row.message);
            expectBar(1, 1, maxBefore);
        } else {
            expectBar(1, 1, 2);
        }
        EXPECT_EQ(taught, 0);
        EXPECT_EQ(form->RightAnswerEdit->text(), "Я");
        EXPECT_EQ(form->StopRequested(), false);
        // The JPEG is the one row whose file loads, so the old glyph is not expected to stay; the
        // enlarged picture is expected blank instead.
        if (QString(row.name) == "jpeg")
            EXPECT_TRUE(form->BigImage->picture().Bitmap() == TBitmap(288, 288));
        else
            EXPECT_EQ(form->Image->picture().Bitmap(), glyphBefore);
    }
}

TEST_F(TeachingFormTest, BadPassCountRunsNoPassAndClearsTheStop)
{
    addSamples("АБ");
    const struct {
        const char *text;
        const char *message;
    } rows[] = {
        {"", "'' is not a valid integer value."},
        {"двадцать", "'двадцать' is not a valid integer value."},
        {"3 ", "'3 ' is not a valid integer value."},
        {"2147483648", "'2147483648' is not a valid integer value."},
        {"0", "TProgressBar property out of range."},
        {"-1", "TProgressBar property out of range."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        errors.clear();
        // Asks for a stop with no run going on, so the refused run has a request to clear.
        QTest::mouseClick(form->StopButton, Qt::LeftButton);
        teach(QString::fromUtf8(row.text));
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(taught, 0);
        EXPECT_FALSE(form->StopRequested());
        // 100 is the maximum the bar has before a run with a valid count sets it.
        expectBar(1, 1, 100);
    }
}

// Setting an edit to the text it holds changes nothing:
// the letter stays selected, and the sample is still taught.
TEST_F(TeachingFormTest, AnUnchangedLetterIsNotSetAgain)
{
    addSamples("А");
    {
        const QSignalBlocker uncounted(form->RightAnswerEdit);
        form->RightAnswerEdit->setText("А");
    }
    form->RightAnswerEdit->selectAll();
    const std::vector<double> before = weightsOf(form->Net);
    teach("2");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // The two samples are taught, but no textChanged comes, so the counter stays at 0; the changed
    // weights below are the proof of teaching.
    EXPECT_EQ(taught, 0);
    EXPECT_EQ(form->RightAnswerEdit->selectedText(), "А");
    EXPECT_FALSE(sameBits(weightsOf(form->Net), before));
}

// A whole-glyph run's samples come faster than a screen shows them, and its
// right-answer field takes each letter when events run: whenever anything
// can read it, the field names the letter of the glyph shown, to the end of
// the run and at a sample that fails.
TEST_F(TeachingFormTest, WholeGlyphRunShowsTheLetterOfTheGlyphWheneverEventsRun)
{
    addSamples("АБВГ");
    // Keyed by the whole pixel content, so the glyph on screen can be traced to its sample and, by
    // the first character of the file name, to its letter.
    std::map<std::vector<TColor>, QString> letterOf;
    for (const QString &name : listedSamples()) {
        TImage sample;
        sample.LoadFromFile(samples.filePath(name));
        const TBitmap &glyph = sample.picture().Bitmap();
        std::vector<TColor> pixels;
        for (int y = 0; y < glyph.Height(); ++y)
            pixels.insert(pixels.end(), glyph.ScanLine(y), glyph.ScanLine(y) + glyph.Width());
        letterOf[pixels] = name.left(1);
    }
    const auto shownLetter = [&] {
        const TBitmap &glyph = form->Image->picture().Bitmap();
        std::vector<TColor> pixels;
        for (int y = 0; y < glyph.Height(); ++y)
            pixels.insert(pixels.end(), glyph.ScanLine(y), glyph.ScanLine(y) + glyph.Width());
        const auto found = letterOf.find(pixels);
        // A glyph that matches no sample gives an empty string, which the timer below counts as
        // wrong, since it compares only when the field holds text.
        return found == letterOf.end() ? QString() : found->second;
    };
    // Not counted, nor emptied after every sample.
    QObject::disconnect(form->RightAnswerEdit, &QLineEdit::textChanged, form.get(), nullptr);
    form->SelectKind(TNetKind::Whole);
    form->Session().WholeNetwork().SetVariations(3);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    int looks = 0, wrong = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (form->RightAnswerEdit->text().isEmpty())
            return;
        ++looks;
        wrong += form->RightAnswerEdit->text() != shownLetter();
    });
    // An interval of 0 fires whenever the run lets events through, which are the moments at which
    // a user could see the field.
    look.start(0);
    teach("600");
    look.stop();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // Without a single look, the zero in wrong would prove nothing.
    EXPECT_GT(looks, 0);
    EXPECT_EQ(wrong, 0) << looks;
    EXPECT_EQ(form->RightAnswerEdit->text(), shownLetter());

    // A glyph without ink fails at its teaching, shown with its letter.
    QImage white(32, 32, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(samples.filePath("Д_blank.bmp"), "BMP"));
    teach("2");
    // One message, not one per pass: the failure ends the run.
    EXPECT_EQ(errors, QStringList{"Рисунок пуст: нарисуйте букву."});
    EXPECT_EQ(form->RightAnswerEdit->text(), "Д");
    EXPECT_EQ(form->Image->picture().Bitmap(), TBitmap(32, 32));
}

TEST_F(TeachingFormTest, MissingSampleFolderTeachesNothingSilently)
{
    form->Session().SampleFolder = samples.path() + "/missing/";
    teach("20");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(taught, 0);
    // The count is valid, so the range is set, but without samples the position stays at 1.
    expectBar(1, 1, 20);
}

// The window's network commands, with the dialogs answered by the test.
class NetFileFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    }
    // The next dialog picks path, or is cancelled when path is empty.
    void answer(TFileDialog &dialog, const QString &path)
    {
        // The path is captured by value, because the runner is called after answer() has returned,
        // when a temporary passed to it is gone. Returning false stands for Cancel.
        dialog.setRunner([path](QFileDialog &shown) {
            if (path.isEmpty())
                return false;
            shown.selectFile(path);
            return true;
        });
    }
    QString path(const QString &name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
};

TEST_F(NetFileFormTest, SaveAddsNetToANameWithoutADotAndLoadReadsItBack)
{
    // The name under test must hold no dot, and the folder is part of the path given to the
    // dialog.
    if (dir.path().contains('.'))
        GTEST_SKIP() << "the temporary folder's name holds a dot";
    answer(form->SaveDialog, path("letters"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    EXPECT_EQ(form->SaveDialog.InitialDir, AppDir() + "net/");
    QFile saved(path("letters.net"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray data = saved.readAll();
    // 1024 neurons at 8 bytes each: the file holds one value per neuron, not one per weight.
    ASSERT_EQ(data.size(), 8192);
    // Neurons count from 1, so neuron 100 is at byte 8 * 99 = 792.
    EXPECT_EQ(qFromLittleEndian<double>(data.constData() + 8 * 99), NetFileValue(form->Net.Weights(100)));

    // Replaces the saved network, so that the matches below can come only from loading.
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    answer(form->OpenDialog, path("letters.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_EQ(form->OpenDialog.InitialDir, AppDir() + "net/");
    EXPECT_TRUE(errors.isEmpty());
    // The loaded value goes to all the weights of its neuron. First, middle and last are sampled:
    // neuron 1 reads byte 0, neuron 1024 byte 8184.
    for (int i : {1, 100, 1024})
        for (int j : {1, 512, 1024})
            EXPECT_EQ(form->Net.Weight(i, j), qFromLittleEndian<double>(data.constData() + 8 * (i - 1)));
}

TEST_F(NetFileFormTest, CancelledDialogsChangeNothing)
{
    const std::vector<double> before = weightsOf(form->Net);
    answer(form->SaveDialog, {});
    answer(form->OpenDialog, {});
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(sameBits(weightsOf(form->Net), before));
}

TEST_F(NetFileFormTest, FailuresShowTheirTextAndChangeNothing)
{
    // A folder by the name of the file to be saved makes the save fail.
    QDir(dir.path()).mkdir("folder.net");
    QFile shortFile(path("short.net"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // Short of the 8192 bytes needed: 390 whole values and 6 bytes of the next. None of the values
    // that could be read may reach the network.
    shortFile.write(QByteArray(3126, 'B'));
    shortFile.close();
    const std::vector<double> before = weightsOf(form->Net);

    answer(form->SaveDialog, path("folder.net"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    answer(form->SaveDialog, path("missing/x.net"));
    QTest::mouseClick(form->SaveNetButton, Qt::LeftButton);
    answer(form->OpenDialog, path("short.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);
    answer(form->OpenDialog, path("missing.net"));
    QTest::mouseClick(form->LoadNetButton, Qt::LeftButton);

    // One message per click, in the order of the four clicks above.
    EXPECT_EQ(errors, (QStringList{"File access denied.", "Invalid filename.", "Read beyond end of file.",
                                   "File not found."}));
    EXPECT_TRUE(sameBits(weightsOf(form->Net), before));
    EXPECT_TRUE(QFileInfo(path("folder.net")).isDir());
    // A failed save does not create the folder it lacked.
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

} // namespace
