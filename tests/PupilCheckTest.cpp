/*
 * Checks how a class's own samples are grouped by author and how a network is tried on each pupil
 * with and without that pupil's samples. Files written into temporary folders go through
 * PupilSamples, whose groups CheckByPupil takes together with a start network, and HardestLetters
 * ranks the letters of an evaluation it gives. The glyphs are drawn so that the right answers are
 * known beforehand, which lets the tests compare exact shares, messages and pass counts.
 */
#include "lessons/PupilCheck.h"
#include "network/SampleFolders.h"
#include "network/WholeNetwork.h"

#include "PupilSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace pupil_support;

struct AuthorCase {
    const char *name;
    const char *author;
};

class SampleAuthorTest : public testing::TestWithParam<AuthorCase> {};

// The names are UTF-8 literals, so both sides are converted before they are compared.
TEST_P(SampleAuthorTest, IsTheNameBetweenTheLetterAndTheNumber)
{
    EXPECT_EQ(SampleAuthor(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().author));
}

// Only a number after the last underscore is dropped, and only when a name stands before it:
// "Ж_Маша_3" gives "Маша", "Ж_7б_1" keeps its digit as "7б", while "Ж_1" has nothing else to offer
// and gives "1". Without an underscore, as in "Ж1", there is no author.
INSTANTIATE_TEST_SUITE_P(Names, SampleAuthorTest,
                         testing::Values(AuthorCase{"Ж_Маша_3.bmp", "Маша"}, AuthorCase{"Ж_свой_12.bmp", "свой"},
                                         AuthorCase{"ж_Анна-Мария_2.BMP", "Анна-Мария"},
                                         AuthorCase{"Ж_Маша.bmp", "Маша"}, AuthorCase{"Ж_7б_1.bmp", "7б"},
                                         AuthorCase{"Ж.bmp", ""}, AuthorCase{"Ж1.bmp", ""}, AuthorCase{"Ж_1.bmp", "1"},
                                         AuthorCase{"Ж_.bmp", ""}));

class PupilCheckTest : public testing::Test {
protected:
    // The folder names end in a slash because the tests append file names to them directly and
    // expect refusals and failed paths to spell the folder the same way.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkdir("shipped"));
        ASSERT_TRUE(QDir(dir.path()).mkdir("own"));
        shipped = dir.filePath("shipped") + "/";
        own = dir.filePath("own") + "/";
    }
    // A whole-glyph network as created, teaching each sample as it is.
    std::unique_ptr<TLetterNetwork> start() const
    {
        return NewStartNetwork(TNetKind::Whole, TRunSettings{1, TWholeNet::DefaultRate}, 0);
    }
    // The folder is removed with the fixture, so each test starts without the files of another.
    QTemporaryDir dir;
    QString shipped, own;
};

TEST_F(PupilCheckTest, SamplesAreGroupedByAuthorTheCaseIgnoredThoseOfNoAuthorLast)
{
    // The names are out of order on purpose, and "маша" and "Маша" must fall into one group. The
    // text file holds a real glyph, so it can be left out only on account of its name.
    for (const char *name : {"Б_маша_1.bmp", "А_Маша_2.bmp", "В.bmp", "А_Коля_1.bmp", "А_свой_1.bmp", "notes.txt"})
        ASSERT_TRUE(writeGlyph(own + QString::fromUtf8(name), bar()));
    // A folder named like a sample must not add a pupil Оля.
    ASSERT_TRUE(QDir(own).mkdir(QStringLiteral("Г_Оля_1.bmp")));
    const std::vector<TPupilSamples> pupils = PupilSamples(own);
    QStringList shown;
    for (const TPupilSamples &pupil : pupils) {
        QStringList files;
        for (const TLabelledGlyph &sample : pupil.samples)
            files << QFileInfo(sample.path).fileName();
        shown << PupilName(pupil) + ": " + files.join(", ");
    }
    // Маша's group is shown with the spelling of its first file in order, "А_Маша_2.bmp", though
    // "Б_маша_1.bmp" was written earlier.
    EXPECT_EQ(shown, QStringList({"Коля: А_Коля_1.bmp", "Маша: А_Маша_2.bmp, Б_маша_1.bmp", "свой: А_свой_1.bmp",
                                  "без имени: В.bmp"}));
    // Classes count from 1, so "Б", the second letter, is 2; zero is left for no letter.
    EXPECT_EQ(pupils[1].samples[1].letterClass, 2);
}

TEST_F(PupilCheckTest, AFolderOfNoPupilOrOfOneIsRefused)
{
    // A folder that does not exist is refused with the same exception as one without samples.
    EXPECT_THROW(PupilSamples(dir.filePath("missing")), ENoPupilSamples);
    // The extension fits but the name gives no letter, so the folder still counts as having no
    // samples.
    ASSERT_TRUE(writeGlyph(own + "notes.bmp", bar()));
    try {
        PupilSamples(own);
        ADD_FAILURE() << "no pupil's samples were taken";
    } catch (const ENoPupilSamples &refused) {
        EXPECT_EQ(refused.Folder(), own);
        EXPECT_STREQ(refused.what(), QStringLiteral("В папке своих образцов «%1» нет образцов букв: сохраните рисунки "
                                                    "учеников как образцы или соберите их.")
                                         .arg(own)
                                         .toUtf8()
                                         .constData());
    }
    // Two files, two letters and two glyphs, yet one author once the case is ignored. The refusal
    // quotes the spelling of the first file, "Маша".
    ASSERT_TRUE(writeGlyph(own + "А_Маша_1.bmp", bar()));
    ASSERT_TRUE(writeGlyph(own + "Б_МАША_1.bmp", slab()));
    try {
        PupilSamples(own);
        ADD_FAILURE() << "one pupil was checked";
    } catch (const EOnePupilOnly &refused) {
        EXPECT_EQ(refused.Author(), "Маша");
        EXPECT_STREQ(refused.what(), "Все свои образцы — одного ученика («Маша»): для проверки по ученикам нужны "
                                     "образцы хотя бы двух.");
    }
}

TEST_F(PupilCheckTest, APupilLeftOutIsReadByANetworkThatNeverSawTheirHand)
{
    ASSERT_TRUE(writeClass(shipped, own));
    const std::unique_ptr<TLetterNetwork> network = start();
    const std::vector<double> startWeights = network->AllWeights();
    QList<std::pair<int, int>> reports;
    const TPupilCheck check =
        CheckByPupil(*network, {shipped}, own, PupilSamples(own), 20, 1,
                     [&reports](int done, int total) { reports.append({done, total}); });
    EXPECT_FALSE(check.stopped);
    EXPECT_EQ(check.pupilCount, 4);
    QStringList shares;
    // Each entry reads: name, right/total of the network taught without the pupil, then
    // right/total of the one taught with everybody. "Вера 0/1 1/1" is thus a sample missed without
    // her and read with her.
    for (const TPupilShare &pupil : check.pupils)
        shares << QStringLiteral("%1 %2/%3 %4/%5")
                      .arg(PupilName(pupil.author))
                      .arg(pupil.without.right)
                      .arg(pupil.without.Total())
                      .arg(pupil.with.right)
                      .arg(pupil.with.Total());
    // Аня's and Пётр's crosses teach each other's "Е"; Вера's "Ж" is read
    // only once she is taught.
    EXPECT_EQ(shares, QStringList({"Аня 2/2 2/2", "Вера 0/1 1/1", "Пётр 1/1 1/1", "свой 1/1 1/1"}));
    // Вера is second in name order, so index 1 is her evaluation; her single "Ж" must be the one
    // letter listed.
    const QList<THardLetter> hard = HardestLetters(check.pupils[1].without, 5);
    ASSERT_EQ(hard.size(), 1);
    EXPECT_EQ(hard[0].letterClass, ClassOfText("Ж"));
    EXPECT_EQ(hard[0].right, 0);
    EXPECT_EQ(hard[0].total, 1);
    // The network did answer with some letter; which one is left open here.
    EXPECT_NE(hard[0].commonAnswer, 0);
    EXPECT_TRUE(HardestLetters(check.pupils[0].without, 5).isEmpty());
    // Five networks of 20 passes each, told pass by pass; the start network
    // was only copied.
    ASSERT_EQ(reports.size(), 100);
    // One network is taught with all samples and one without each of the four pupils: 5 × 20 = 100
    // passes, so the last report must be 100 of 100.
    EXPECT_EQ(reports.last(), std::make_pair(100, 100));
    EXPECT_EQ(network->AllWeights(), startWeights);
}

TEST_F(PupilCheckTest, AStopRequestKeepsThePupilsFinished)
{
    ASSERT_TRUE(writeClass(shipped, own));
    std::atomic<bool> stop = false;
    // Asked once the network taught with all and the first pupil's are done.
    const TPupilCheck check = CheckByPupil(
        *start(), {shipped}, own, PupilSamples(own), 3, 1, [&stop](int done, int) { stop = done == 6; }, &stop);
    EXPECT_TRUE(check.stopped);
    ASSERT_EQ(check.pupils.size(), 1);
    EXPECT_EQ(check.pupils[0].author, "Аня");
    // The count is still of all pupils found, so a caller can tell one finished out of four.
    EXPECT_EQ(check.pupilCount, 4);
}

TEST_F(PupilCheckTest, ASampleThatCannotBeReadIsNamed)
{
    ASSERT_TRUE(writeClass(shipped, own));
    // The pupils are gathered before the broken file is written among the shipped samples, so the
    // failure can come only from CheckByPupil reading that folder.
    const std::vector<TPupilSamples> pupils = PupilSamples(own);
    QFile broken(shipped + "Е_broken.bmp");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM not a picture");
    broken.close();
    QString reading;
    EXPECT_ANY_THROW(CheckByPupil(*start(), {shipped}, own, pupils, 1, 1, {}, nullptr, &reading));
    EXPECT_EQ(reading, shipped + "Е_broken.bmp");

    QFile unreadable(own + "Ё_Оля_1.bmp");
    ASSERT_TRUE(unreadable.open(QIODevice::WriteOnly));
    unreadable.write("BM not a picture");
    unreadable.close();
    // Cleared so that the path left by the first failure cannot pass for the second. This time the
    // bad file is a pupil's, and PupilSamples itself fails on it.
    reading.clear();
    EXPECT_ANY_THROW(PupilSamples(own, &reading));
    EXPECT_EQ(reading, own + "Ё_Оля_1.bmp");
}

TEST(HardestLetters, TheLeastShareReadRightComesFirstThenTheMoreSamples)
{
    TEvaluation evaluation;
    // Books one reading as an evaluation holds it: the sample, the count of right ones and, when a
    // letter was answered, a cell of the confusion table. Classes start at 1 and the table at 0,
    // hence the subtraction; an answer of 0 has no column and is left out.
    const auto read = [&evaluation](const char *right, const char *answer) {
        TEvaluatedSample sample{QString(), ClassOfText(QString::fromUtf8(right)), ClassOfText(QString::fromUtf8(answer))};
        evaluation.samples.append(sample);
        evaluation.right += sample.rightClass == sample.answerClass;
        if (sample.answerClass != 0)
            ++evaluation.confusion[sample.rightClass - 1][sample.answerClass - 1];
    };
    read("Б", "В");                                  // Б 0/1
    read("Г", "Ш"), read("Г", "Ш"), read("Г", "Щ"); // Г 0/3, most often Ш
    read("Д", "Д"), read("Д", "А");                 // Д 1/2
    read("Е", "Е");                                  // never wrong
    read("Ж", "?");                                  // Ж 0/1, no letter read
    QStringList shown;
    for (const THardLetter &hard : HardestLetters(evaluation, 5))
        shown << QStringLiteral("%1 %2/%3 %4")
                     .arg(LetterText(hard.letterClass))
                     .arg(hard.right)
                     .arg(hard.total)
                     .arg(hard.commonAnswer ? LetterText(hard.commonAnswer) : QStringLiteral("-"));
    // Г, Б and Ж all have a share of 0, and Г leads with three samples against one. Д follows with
    // a half, and Е, read right each time, is not listed.
    EXPECT_EQ(shown, QStringList({"Г 0/3 Ш", "Б 0/1 В", "Ж 0/1 -", "Д 1/2 А"}));
    // The second argument caps the list: two of the four letters remain.
    EXPECT_EQ(HardestLetters(evaluation, 2).size(), 2);
}

} // namespace
