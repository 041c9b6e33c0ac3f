/*
 * Drives a collection round through its public calls and looks at the files that end up on disk. A
 * round asks for one letter at a time: saving a glyph or skipping moves it on, going back returns
 * to the previous letter and deletes the file the round wrote for it. The tests follow that cycle
 * in alphabet and shuffled order, then feed the written folder to the teaching name rules and the
 * evaluation. The last test covers how a pupil's name becomes part of a file name.
 */
#include "GlyphSupport.h"

#include "lessons/CollectionRound.h"

#include "letters/Alphabet.h"
#include "network/WholeNetwork.h"
#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/PictureLoader.h"
#include "teaching/Evaluation.h"
#include "teaching/OwnSamples.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// The whole 32 by 32 area is painted white, so this is a real bitmap without ink rather than a
// picture with no bitmap.
TBitmap emptyGlyph()
{
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    return glyph;
}

// Sorted by name so that tests can compare the whole list at once. A folder that does not exist
// yet gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class CollectionRoundTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it. The subfolder is not created here, which
    // leaves that to the first save.
    QString folder = dir.filePath("own");
};

TEST_F(CollectionRoundTest, SavesEachLetterAskedUnderThePupilsName)
{
    TCollectionRound round(folder, QStringLiteral("Маша Петрова"), TCollectionRound::TOrder::Alphabet);
    EXPECT_EQ(round.Pupil(), QStringLiteral("Маша-Петрова"));
    EXPECT_EQ(round.Count(), 33);
    EXPECT_EQ(round.Letter(), LetterToClass(U'А'));
    const QString first = round.Save(InkBarGlyph(4));
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("А_Маша-Петрова_1.bmp"));
    EXPECT_EQ(round.Letter(), LetterToClass(U'Б'));
    round.Save(InkBarGlyph(10));
    EXPECT_EQ(filesIn(folder), (QStringList{"А_Маша-Петрова_1.bmp", "Б_Маша-Петрова_1.bmp"}));
    const TPicture saved = LoadPictureFromFile(first.toStdString());
    ASSERT_TRUE(saved.IsBitmap());
    // Column 5 lies in the bar drawn at 4 and column 12 to its right, so the file holds the first
    // glyph and not the second.
    EXPECT_EQ(saved.Canvas().Pixel(5, 10), clBlack);
    EXPECT_EQ(saved.Canvas().Pixel(12, 10), clWhite);
}

TEST_F(CollectionRoundTest, SkipsAndGoesBackDeletingOnlyWhatItWrote)
{
    // A file of the same pupil's from an earlier round is there already.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Takes number 1 for "В", so the round's own "В" has to become number 2.
    SaveOwnSample(InkBarGlyph(4), QStringLiteral("В"), folder, QStringLiteral("Петя"));
    TCollectionRound round(folder, QStringLiteral("Петя"), TCollectionRound::TOrder::Alphabet);
    EXPECT_FALSE(round.Back());
    round.Skip(); // А
    round.Skip(); // Б
    const QString written = round.Save(InkBarGlyph(8)); // В, beside the earlier one
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("В_Петя_2.bmp"));
    EXPECT_EQ(round.Letter(), LetterToClass(U'Г'));

    ASSERT_TRUE(round.Back());
    EXPECT_EQ(round.Letter(), LetterToClass(U'В'));
    // Going back removed number 2, which this round wrote, and left number 1.
    EXPECT_EQ(filesIn(folder), (QStringList{"В_Петя_1.bmp"}));
    EXPECT_TRUE(round.Written().isEmpty());
    ASSERT_TRUE(round.Back()); // over a skipped letter: nothing to delete
    EXPECT_EQ(round.Letter(), LetterToClass(U'Б'));
    EXPECT_EQ(filesIn(folder), (QStringList{"В_Петя_1.bmp"}));
    round.Save(InkBarGlyph(12));
    EXPECT_EQ(round.Written(), QStringList{QDir(folder).filePath("Б_Петя_1.bmp")});
}

TEST_F(CollectionRoundTest, AnEmptyGlyphSavesNothingAndStaysOnItsLetter)
{
    TCollectionRound round(folder, QStringLiteral("Оля"), TCollectionRound::TOrder::Alphabet);
    // Caught by hand rather than with EXPECT_THROW because the message the pupil reads is checked
    // too.
    try {
        round.Save(emptyGlyph());
        ADD_FAILURE() << "an empty glyph was saved";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Образец не сохранён: рисунок пуст.");
    }
    // Positions count from 0, so the failed save left the round on its first letter.
    EXPECT_EQ(round.Position(), 0);
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

TEST_F(CollectionRoundTest, EndsAfterTheLastLetterAndAShuffleAsksEachOnce)
{
    // The 9 is the shuffle's seed, fixed so that the order can be repeated.
    TCollectionRound round(folder, QStringLiteral("Коля"), TCollectionRound::TOrder::Shuffled, 9);
    std::set<int> asked;
    std::vector<int> order;
    while (!round.Finished()) {
        asked.insert(round.Letter());
        order.push_back(round.Letter());
        round.Skip();
    }
    // 33 different values running from 1 to 33 leave no class out.
    EXPECT_EQ(asked.size(), 33u);
    EXPECT_EQ(*asked.begin(), 1);
    EXPECT_EQ(*asked.rbegin(), 33);
    EXPECT_NE(order.front(), 1); // seed 9 does not begin with "А"
    // Past the end there is no letter to ask, which reads as 0, and a save throws.
    EXPECT_EQ(round.Letter(), 0);
    EXPECT_THROW(round.Save(InkBarGlyph(4)), Exception);
    TCollectionRound again(folder, QStringLiteral("Коля"), TCollectionRound::TOrder::Shuffled, 9);
    EXPECT_EQ(again.Letter(), order.front());
}

// What a round writes is a sample of the letter asked for the teaching run
// (either network's rule) and for the check of a folder alike, whatever the
// pupil's name looks like.
TEST_F(CollectionRoundTest, ItsFilesAreSamplesOfTheirLettersForTeachingAndChecking)
{
    // Awkward names on purpose: a space with a digit, a dash, the file extension itself and a lone
    // letter that could pass for the sample's own.
    for (const char *pupil : {"Маша", "Zoë 2", "Ёлка-Ели", "bmp", "Ъ"}) {
        TCollectionRound round(folder, QString::fromUtf8(pupil), TCollectionRound::TOrder::Shuffled, 3);
        // The bar moves with the position from 4 to 23 and then starts over: position 19 draws at
        // 23, position 20 at 4 again.
        while (!round.Finished())
            round.Save(InkBarGlyph(4 + round.Position() % 20));
    }
    const QStringList files = filesIn(folder);
    ASSERT_EQ(files.size(), 5 * 33);
    for (const QString &name : files) {
        EXPECT_TRUE(IsSampleName(name)) << name.toStdString();
        EXPECT_TRUE(IsLetterSampleName(name)) << name.toStdString();
    }
    TWholeNetwork network;
    // The network is untaught, which does not matter here: the checks concern which files are
    // taken and their right class, not the answers.
    network.Create();
    const TEvaluation checked = EvaluateFolder(network, folder);
    EXPECT_TRUE(checked.leftOut.isEmpty());
    ASSERT_EQ(checked.Total(), 5 * 33);
    for (const TEvaluatedSample &sample : checked.samples)
        EXPECT_EQ(LetterText(sample.rightClass), QFileInfo(sample.path).fileName().left(1)) << sample.path.toStdString();
    std::set<int> letters;
    for (const TEvaluatedSample &sample : checked.samples)
        letters.insert(sample.rightClass);
    EXPECT_EQ(letters.size(), 33u);
}

TEST(CollectionRound, NamesAreCleanedForFileNames)
{
    // Runs of other characters turn into a single dash and are dropped at the ends. The underscore
    // is replaced as well, since it separates letter, name and number in a file name. In the last
    // row 31 letters and a dash fill the 32 places, so the cut would end on the dash and 31
    // letters remain.
    const struct {
        const char *typed;
        const char *clean;
    } rows[] = {
        {"Маша", "Маша"},
        {"  Маша   Петрова  ", "Маша-Петрова"},
        {"../../etc/passwd", "etc-passwd"},
        {"Ваня_2б", "Ваня-2б"},
        {"Анна-Мария", "Анна-Мария"},
        {"Zoë 🙂 Smith", "Zoë-Smith"},
        {"?!*", ""},
        {"", ""},
        // 40 letters: cut at 32; a dash never ends the name.
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюяабвгдеё", "абвгдеёжзийклмнопрстуфхцчшщъыьэю"},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэю я", "абвгдеёжзийклмнопрстуфхцчшщъыьэю"},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэ я", "абвгдеёжзийклмнопрстуфхцчшщъыьэ"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CleanSampleAuthor(QString::fromUtf8(row.typed)), QString::fromUtf8(row.clean)) << row.typed;

    QTemporaryDir dir;
    // Nothing is left of "?!" after cleaning, and a round without a name is refused on
    // construction.
    EXPECT_THROW(TCollectionRound(dir.path(), QStringLiteral("?!"), TCollectionRound::TOrder::Alphabet), Exception);
    // A name that would reach another folder is refused by the save itself.
    EXPECT_THROW(SaveOwnSample(InkBarGlyph(4), QStringLiteral("Ж"), dir.path(), QStringLiteral("../x")), Exception);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
