#include "platform/DirListing.h"
#include "platform/SysUtils.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A window stand-in that records what a run does to it.
class FakeWindow {
public:
    TTeachingHost Host()
    {
        TTeachingHost host;
        host.LoadSample = [this](const QString &path) {
            if (auto fail = loadFailures.find(QFileInfo(path).fileName()); fail != loadFailures.end())
                throw Exception(fail->second);
            glyph = path;
        };
        host.ShowBigImage = [this] {
            if (showFailure)
                throw Exception("Can only modify an image if it contains a bitmap");
            bigImage = glyph;
        };
        host.SetRightAnswer = [this](const QString &letter) { rightAnswer = letter; };
        host.TeachImage = [this] {
            if (teachFailureAt == int(taught.size()))
                throw Exception("Ошибка при наказании сети.");
            taught.push_back({QFileInfo(glyph).fileName(), rightAnswer});
        };
        host.Progress = [this] { return progress; };
        host.SetProgress = [this](const TProgressRange &range) { progress = range; };
        host.ProcessMessages = [this] {
            positions.push_back(progress.Position());
            ++messageRounds;
            // A copy, as the hook may replace itself while it runs.
            if (const std::function<void(int)> hook = onMessages)
                hook(messageRounds);
        };
        host.StopTag = &stopTag;
        return host;
    }

    struct Teaching {
        QString sample;
        QString letter;
    };
    std::vector<Teaching> taught;
    std::vector<int> positions; // the bar's position at each message round
    int messageRounds = 0;
    std::function<void(int round)> onMessages;
    std::map<QString, std::string> loadFailures;
    bool showFailure = false;
    int teachFailureAt = -1;
    QString glyph = "initial";
    QString bigImage = "initial";
    QString rightAnswer = "А";
    TProgressRange progress;
    int stopTag = 0;
};

class SampleTeachingTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"А_serif.bmp", "notes.txt", "Б_sans.BMP", "В_mono.bmp"})
            touch(QString::fromUtf8(name));
        QDir(dir.path()).mkdir("subfolder");
    }
    void touch(const QString &name)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString folder() const { return dir.path() + "/"; }
    // The samples in the order the system lists them.
    QStringList listedSamples() const
    {
        QStringList samples;
        TDirListing listing(dir.path());
        for (QString name; listing.Next(name);)
            if (IsSampleName(name))
                samples << name;
        return samples;
    }
    void run(const QString &passes) { RunSampleTeaching(window.Host(), folder(), passes); }

    QTemporaryDir dir;
    FakeWindow window;
};

TEST(SampleNameTest, WhichNamesAreSamples)
{
    const std::pair<const char *, bool> rows[] = {
        {"А_serif.bmp", true}, {"Б.BMP", true},   {"x.Bmp", true},      {"bmp", true},
        {"bmpnotes.txt", true}, {"sub.bmp", true}, {".hidden.bmp", true}, {"notes.txt", false},
        {".", false},          {"..", false},     {"b.m.p", false},     {"ВМР.png", false},
    };
    for (const auto &[name, sample] : rows)
        EXPECT_EQ(IsSampleName(QString::fromUtf8(name)), sample) << name;
}

TEST(SampleNameTest, LetterIsTheFirstCharacterAsWritten)
{
    EXPECT_EQ(SampleLetter("Ж_serif.bmp"), "Ж");
    EXPECT_EQ(SampleLetter("ж_small.bmp"), "ж");
    EXPECT_EQ(SampleLetter("1.bmp"), "1");
    EXPECT_EQ(SampleLetter(".hidden.bmp"), ".");
    EXPECT_EQ(SampleLetter(QString::fromUtf8("\xF0\x9D\x90\x80.bmp")), QString::fromUtf8("\xF0\x9D\x90\x80"));
}

TEST_F(SampleTeachingTest, TeachesEverySampleOncePerPass)
{
    run("20");
    ASSERT_EQ(window.taught.size(), 60u);
    const QStringList samples = listedSamples();
    for (size_t i = 0; i < window.taught.size(); ++i) {
        EXPECT_EQ(window.taught[i].sample, samples[i % 3]) << i;
        EXPECT_EQ(window.taught[i].letter, samples[i % 3].left(1)) << i;
    }
    // The bar reaches its end with the first sample of the last pass.
    for (size_t i = 0; i < window.positions.size(); ++i)
        EXPECT_EQ(window.positions[i], int(i / 3) + 1) << i;
    EXPECT_EQ(window.progress.Min(), 1);
    EXPECT_EQ(window.progress.Max(), 20);
    EXPECT_EQ(window.progress.Position(), 20);
    // Nothing is reset: the last sample stays in the glyph and the field.
    EXPECT_EQ(QFileInfo(window.glyph).fileName(), samples.last());
    EXPECT_EQ(window.bigImage, window.glyph);
    EXPECT_EQ(window.rightAnswer, samples.last().left(1));
}

TEST_F(SampleTeachingTest, PassCountSyntax)
{
    const std::pair<const char *, int> rows[] = {{"1", 1}, {" 2", 2}, {"+3", 3}, {"$2", 2}, {"0x2", 2}, {"0X1", 1}};
    for (const auto &[text, passes] : rows) {
        FakeWindow fresh;
        window = fresh;
        run(text);
        EXPECT_EQ(window.taught.size(), size_t(3 * passes)) << text;
        EXPECT_EQ(window.progress.Max(), passes) << text;
    }
}

TEST_F(SampleTeachingTest, StopDuringAPassEndsTheRunAtTheNextPass)
{
    window.onMessages = [this](int round) {
        if (round == 4) // the first sample of pass 2
            window.stopTag = 1;
    };
    run("5");
    EXPECT_EQ(window.taught.size(), 6u); // the rest of pass 2 is still taught
    EXPECT_EQ(window.stopTag, 0);
    EXPECT_EQ(window.progress.Position(), 2);
}

TEST_F(SampleTeachingTest, StopInTheOnlyPassWaitsForTheNextRun)
{
    window.onMessages = [this](int round) {
        if (round == 1)
            window.stopTag = 1;
    };
    run("1");
    EXPECT_EQ(window.taught.size(), 3u);
    EXPECT_EQ(window.stopTag, 1);

    window.onMessages = nullptr;
    run("2"); // the next run clears the request and is not affected
    EXPECT_EQ(window.taught.size(), 9u);
    EXPECT_EQ(window.stopTag, 0);
}

TEST_F(SampleTeachingTest, NestedRunKeepsItsOwnPassAndSharesTheStop)
{
    const TTeachingHost host = window.Host();
    window.onMessages = [&](int round) {
        if (round == 2) { // second sample of the outer run's pass 1
            window.onMessages = nullptr;
            RunSampleTeaching(host, folder(), "2");
        }
    };
    run("3");
    // Outer 3 passes of 3, inner 2 passes of 3, the inner inside outer pass 1.
    EXPECT_EQ(window.taught.size(), 15u);
    const QStringList samples = listedSamples();
    EXPECT_EQ(window.taught[2].sample, samples[0]); // the inner run starts over
    EXPECT_EQ(window.taught[8].sample, samples[2]); // the outer run goes on with its listing
    // The outer run's positions are kept inside the inner run's range.
    EXPECT_EQ(window.progress.Max(), 2);
    EXPECT_EQ(window.progress.Position(), 2);

    // A stop pressed inside the inner run is honoured by the inner run only.
    FakeWindow fresh;
    window = fresh;
    const TTeachingHost again = window.Host();
    window.onMessages = [&](int round) {
        if (round == 1) {
            window.onMessages = [&](int) { window.stopTag = 1; window.onMessages = nullptr; };
            RunSampleTeaching(again, folder(), "4");
        }
    };
    run("2");
    EXPECT_EQ(window.taught.size(), 3u + 3u + 3u); // inner pass 1, then outer passes 1 and 2
    EXPECT_EQ(window.stopTag, 0);
}

TEST_F(SampleTeachingTest, BadPassCountRunsNoPass)
{
    const struct {
        const char *text;
        const char *message;
    } rows[] = {
        {"", "'' is not a valid integer value"},
        {"двадцать", "'двадцать' is not a valid integer value"},
        {"3 ", "'3 ' is not a valid integer value"},
        {"2147483648", "'2147483648' is not a valid integer value"},
        {"0", "TProgressBar property out of range"},
        {"-1", "TProgressBar property out of range"},
    };
    for (const auto &row : rows) {
        FakeWindow fresh;
        window = fresh;
        window.stopTag = 1;
        try {
            run(QString::fromUtf8(row.text));
            ADD_FAILURE() << "no exception for " << row.text;
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_TRUE(window.taught.empty()) << row.text;
        EXPECT_EQ(window.glyph, "initial");
        EXPECT_EQ(window.stopTag, 0);
        EXPECT_EQ(window.progress.Min(), 1);
        EXPECT_EQ(window.progress.Position(), 1);
        EXPECT_EQ(window.progress.Max(), 100);
    }
}

TEST_F(SampleTeachingTest, FailingSampleEndsTheRunWhereItFailed)
{
    const QStringList samples = listedSamples();
    touch("bmp notes.txt");
    const QString second = listedSamples()[1];
    window.loadFailures[second] = "Unknown picture file extension (.txt)";
    try {
        run("20");
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.txt)");
    }
    ASSERT_EQ(window.taught.size(), 1u);
    EXPECT_EQ(window.glyph, folder() + listedSamples()[0]);
    EXPECT_EQ(window.rightAnswer, listedSamples()[0].left(1));
    EXPECT_EQ(window.progress.Position(), 1);
}

TEST_F(SampleTeachingTest, FailuresAfterLoadingStopAtTheirStep)
{
    window.showFailure = true;
    EXPECT_THROW(run("20"), Exception);
    EXPECT_TRUE(window.taught.empty());
    EXPECT_EQ(window.rightAnswer, "А"); // the letter is set after the view
    EXPECT_EQ(window.glyph, folder() + listedSamples()[0]);

    FakeWindow fresh;
    window = fresh;
    window.teachFailureAt = 4;
    try {
        run("20");
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Ошибка при наказании сети.");
    }
    EXPECT_EQ(window.taught.size(), 4u);
    EXPECT_EQ(window.progress.Position(), 2);
}

TEST_F(SampleTeachingTest, MissingOrEmptyFolderTeachesNothingSilently)
{
    RunSampleTeaching(window.Host(), folder() + "missing/", "20");
    QTemporaryDir empty;
    RunSampleTeaching(window.Host(), empty.path() + "/", "7");
    EXPECT_TRUE(window.taught.empty());
    EXPECT_EQ(window.messageRounds, 0);
    EXPECT_EQ(window.progress.Position(), 1);
    EXPECT_EQ(window.progress.Max(), 7);
}

} // namespace

namespace {

// Passes of a network that wants its samples shuffled, over two folders.
class ShuffledTeachingTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 12; ++i)
            touch(first, QStringLiteral("А_%1.bmp").arg(i, 2, 10, QChar(u'0')));
        touch(first, QStringLiteral("readme.txt"));
        for (const char *name : {"Я_hand.bmp", "Ю_hand.bmp"})
            touch(second, QString::fromUtf8(name));
    }
    static void touch(const QTemporaryDir &dir, const QString &name)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList folders() const { return {first.path() + "/", second.path() + "/"}; }
    // The samples taught in each pass of a run of passes passes.
    std::vector<QStringList> run(int passes)
    {
        FakeWindow window;
        TTeachingHost host = window.Host();
        host.ShuffledVisits = [this] { return visits; };
        RunSampleTeaching(host, folders(), QString::number(passes));
        const int perPass = int(window.taught.size()) / passes;
        std::vector<QStringList> result(passes);
        for (int i = 0; i < int(window.taught.size()); ++i)
            result[i / perPass] << window.taught[i].sample;
        return result;
    }

    QTemporaryDir first;
    QTemporaryDir second;
    int visits = 1;
};

TEST_F(ShuffledTeachingTest, EveryPassTeachesEverySampleOnceInItsOwnFixedOrder)
{
    const std::vector<QStringList> passes = run(3);
    ASSERT_EQ(passes.size(), 3u);
    QStringList all;
    for (int i = 0; i < 12; ++i)
        all << QStringLiteral("А_%1.bmp").arg(i, 2, 10, QChar(u'0'));
    all << QString::fromUtf8("Ю_hand.bmp") << QString::fromUtf8("Я_hand.bmp");
    for (const QStringList &pass : passes) {
        QStringList sorted = pass;
        sorted.sort();
        EXPECT_EQ(sorted, all);
    }
    EXPECT_NE(passes[0], passes[1]);
    EXPECT_NE(passes[1], passes[2]);
    // Seeded by the pass: another run, on any system, teaches the same order.
    EXPECT_EQ(run(3), passes);
    EXPECT_EQ(ShuffledSamples(folders(), 2).size(), 14);
}

TEST_F(ShuffledTeachingTest, ASampleVisitedSeveralTimesAPassIsSpreadOverIt)
{
    visits = 3;
    const std::vector<QStringList> passes = run(2);
    for (const QStringList &pass : passes) {
        ASSERT_EQ(pass.size(), 42);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(pass.count(QStringLiteral("А_%1.bmp").arg(i, 2, 10, QChar(u'0'))), 3) << i;
        // Not three in a row for every sample: the visits are shuffled too.
        int together = 0;
        for (int i = 2; i < pass.size(); ++i)
            together += pass[i] == pass[i - 1] && pass[i] == pass[i - 2];
        EXPECT_LT(together, 14);
    }
}

TEST_F(ShuffledTeachingTest, UnshuffledPassesGoThroughTheFoldersInTurn)
{
    FakeWindow window;
    RunSampleTeaching(window.Host(), folders(), "1");
    ASSERT_EQ(window.taught.size(), 14u);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(window.taught[i].sample.startsWith(QString::fromUtf8("А_"))) << i;
    EXPECT_EQ(window.taught[13].letter.size(), 1);
}

} // namespace
