#include "platform/BmpCodec.h"
#include "platform/DirListing.h"
#include "platform/Exception.h"
#include "platform/PictureCache.h"
#include "teaching/SampleTeaching.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

// Writes a small bitmap at path (its bytes), so that the picture loader reads a sample.
void writeSample(const QByteArray &path)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp24(TBitmap(32, 32));
    std::FILE *file = std::fopen(path.constData(), "wb");
    ASSERT_NE(file, nullptr) << path.constData();
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}
void writeSample(const QString &path)
{
    writeSample(QFile::encodeName(path));
}

// A window stand-in that records what a run shows and tells it, and a
// network that records what it is taught.
class FakeWindow : public TTeachingObserver, public TLetterNetwork {
public:
    // The run's view of this window.
    TRunEnd Run(const QStringList &folders, int passes)
    {
        TSampleSource source(folders);
        return TeachSamples(source, passes, [this]() -> TLetterNetwork & { return *this; }, *this, stopRequest);
    }

    void PassStarted(int, int runPasses) override { passes = runPasses; }
    void SampleShown(const TTeachingSample &sample) override
    {
        glyph = sample.Path();
        if (showFailure)
            throw Exception("Can only modify an image if it contains a bitmap");
        bigImage = glyph;
        rightAnswer = sample.letter;
    }
    void SampleTaught(const TTeachingSample &, const TTaught &, int pass) override
    {
        positions.push_back(pass);
        ++messageRounds;
        // A copy, as the hook may replace itself while it runs.
        if (const std::function<void(int)> hook = onMessages)
            hook(messageRounds);
    }
    void RunEnded(TRunEnd end, int pass) override { ends.push_back({end, pass}); }

    TNetKind Kind() const override { return TNetKind::Pixel; }
    bool Exists() const override { return true; }
    QString Create() override { return {}; }
    QString Caption() const override { return {}; }
    void Discard() override {}
    bool ReadsAnswers() const override { return readsAnswers; }
    void Teach(const TBitmap &, const QString &answerText, TTaught *answer) override
    {
        if (teachFailureAt == int(taught.size()))
            throw Exception("Ошибка при наказании сети.");
        taught.push_back({QFileInfo(glyph).fileName(), answerText});
        answersAsked += answer != nullptr;
    }
    QString Recognize(const TBitmap &) override { return {}; }
    TNetworkState State() override { return {}; }
    void TeachOnce(const TBitmap &, const QString &) override {}
    std::vector<double> AllWeights() const override { return {}; }
    void SetAllWeights(const std::vector<double> &) override {}
    int ShuffledVisits() const override { return visits; }
    void ReadyPass(const TPassPlan &plan, const TReadyProgress &progress) override
    {
        int glyphs = 0;
        TBitmap scratch;
        for (int file = 0; file < plan.files; ++file)
            glyphs += plan.glyph(file, scratch) != nullptr;
        readied.push_back(glyphs);
        if (progress)
            progress(glyphs, glyphs);
    }
    void SamplesReadied(int done, int) override { readiedTold.push_back(done); }
    void Save(const QString &) const override {}
    bool Load(const QString &) override { return false; }

    struct Teaching {
        QString sample;
        QString letter;
    };
    std::vector<Teaching> taught;
    std::vector<int> positions; // the pass of each sample taught
    int messageRounds = 0;
    std::function<void(int round)> onMessages;
    bool showFailure = false;
    int teachFailureAt = -1;
    int visits = 0;
    bool readsAnswers = true;
    int answersAsked = 0;
    QString glyph = "initial";
    QString bigImage = "initial";
    QString rightAnswer = "А";
    int passes = 0; // as the last pass begun was told
    std::vector<std::pair<TRunEnd, int>> ends;
    std::vector<int> readied;     // the glyphs readied before each pass
    std::vector<int> readiedTold; // what the window was told of it
    std::atomic<bool> stopRequest = false;
};

class SampleTeachingTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"А_serif.bmp", "Б_sans.BMP", "В_mono.bmp"})
            writeSample(dir.filePath(QString::fromUtf8(name)));
        touch("notes.txt");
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
    TRunEnd run(int passes) { return window.Run({folder()}, passes); }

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
    EXPECT_EQ(run(20), TRunEnd::Completed);
    ASSERT_EQ(window.taught.size(), 60u);
    const QStringList samples = listedSamples();
    for (size_t i = 0; i < window.taught.size(); ++i) {
        EXPECT_EQ(window.taught[i].sample, samples[i % 3]) << i;
        EXPECT_EQ(window.taught[i].letter, samples[i % 3].left(1)) << i;
    }
    // The pass of every sample: the bar reaches its end with the first sample
    // of the last pass.
    for (size_t i = 0; i < window.positions.size(); ++i)
        EXPECT_EQ(window.positions[i], int(i / 3) + 1) << i;
    EXPECT_EQ(window.passes, 20);
    EXPECT_EQ(window.positions.back(), 20);
    // Nothing is reset: the last sample stays in the glyph and the field.
    EXPECT_EQ(QFileInfo(window.glyph).fileName(), samples.last());
    EXPECT_EQ(window.bigImage, window.glyph);
    EXPECT_EQ(window.rightAnswer, samples.last().left(1));
    EXPECT_EQ(window.ends, (std::vector<std::pair<TRunEnd, int>>{{TRunEnd::Completed, 20}}));
}

// The network is asked how it read each sample only for an observer that
// reads the answers; the command line's does not.
TEST_F(SampleTeachingTest, AnswersAreAskedForOnlyWhenTheyAreRead)
{
    for (bool reads : {true, false}) {
        FakeWindow window;
        window.readsAnswers = reads;
        window.Run({folder()}, 2);
        EXPECT_EQ(window.taught.size(), 6u) << reads;
        EXPECT_EQ(window.answersAsked, reads ? 6 : 0) << reads;
    }
}

TEST_F(SampleTeachingTest, StopDuringAPassEndsTheRunAtTheNextPass)
{
    window.onMessages = [this](int round) {
        if (round == 4) // the first sample of pass 2
            window.stopRequest = true;
    };
    EXPECT_EQ(run(5), TRunEnd::Stopped);
    EXPECT_EQ(window.taught.size(), 6u); // the rest of pass 2 is still taught
    EXPECT_FALSE(window.stopRequest);
    EXPECT_EQ(window.positions.back(), 2);
    EXPECT_EQ(window.ends, (std::vector<std::pair<TRunEnd, int>>{{TRunEnd::Stopped, 2}}));
}

TEST_F(SampleTeachingTest, StopInTheOnlyPassWaitsForTheNextRun)
{
    window.onMessages = [this](int round) {
        if (round == 1)
            window.stopRequest = true;
    };
    EXPECT_EQ(run(1), TRunEnd::Completed);
    EXPECT_EQ(window.taught.size(), 3u);
    EXPECT_TRUE(window.stopRequest);

    window.onMessages = nullptr;
    EXPECT_EQ(run(2), TRunEnd::Completed); // the next run clears the request and is not affected
    EXPECT_EQ(window.taught.size(), 9u);
    EXPECT_FALSE(window.stopRequest);
}

TEST_F(SampleTeachingTest, NestedRunKeepsItsOwnPassAndSharesTheStop)
{
    window.onMessages = [&](int round) {
        if (round == 2) { // second sample of the outer run's pass 1
            window.onMessages = nullptr;
            window.Run({folder()}, 2);
        }
    };
    run(3);
    // Outer 3 passes of 3, inner 2 passes of 3, the inner inside outer pass 1.
    EXPECT_EQ(window.taught.size(), 15u);
    const QStringList samples = listedSamples();
    EXPECT_EQ(window.taught[2].sample, samples[0]); // the inner run starts over
    EXPECT_EQ(window.taught[8].sample, samples[2]); // the outer run goes on with its listing
    // The outer run goes on with its own pass number.
    EXPECT_EQ(window.positions[8], 1);
    EXPECT_EQ(window.positions.back(), 3);

    // A stop pressed inside the inner run is honoured by the inner run only.
    FakeWindow again;
    again.onMessages = [&](int round) {
        if (round == 1) {
            again.onMessages = [&](int) {
                again.stopRequest = true;
                again.onMessages = nullptr;
            };
            EXPECT_EQ(again.Run({folder()}, 4), TRunEnd::Stopped);
        }
    };
    EXPECT_EQ(again.Run({folder()}, 2), TRunEnd::Completed);
    EXPECT_EQ(again.taught.size(), 3u + 3u + 3u); // inner pass 1, then outer passes 1 and 2
    EXPECT_FALSE(again.stopRequest);
}

// In the folders' order and shuffled alike: a shuffled pass reads its files
// when it starts, and still fails at the turn of the one it could not read.
TEST_F(SampleTeachingTest, FailingSampleEndsTheRunWhereItFailed)
{
    // A name with "bmp" in its stem is a sample that no loader reads.
    touch("bmp notes.txt");
    for (int visits : {0, 2}) {
        FakeWindow window;
        window.visits = visits;
        const QStringList samples = visits == 0 ? listedSamples() : ShuffledSamples({folder()}, 1, visits);
        const QString badName = visits == 0 ? QStringLiteral("bmp notes.txt") : folder() + "bmp notes.txt";
        const qsizetype bad = samples.indexOf(badName);
        ASSERT_GE(bad, 0);
        try {
            window.Run({folder()}, 20);
            FAIL() << visits;
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), "Unknown picture file extension (.txt)") << visits;
        }
        // The samples before it are taught; the glyph and the field keep
        // the last of them.
        ASSERT_EQ(window.taught.size(), size_t(bad)) << visits;
        if (bad > 0) {
            const QString last = visits == 0 ? folder() + samples[bad - 1] : samples[bad - 1];
            EXPECT_EQ(window.glyph, last) << visits;
            EXPECT_EQ(window.rightAnswer, QFileInfo(last).fileName().left(1)) << visits;
            EXPECT_EQ(window.positions.back(), 1) << visits;
        } else {
            EXPECT_EQ(window.glyph, "initial") << visits;
        }
        EXPECT_EQ(window.ends, (std::vector<std::pair<TRunEnd, int>>{{TRunEnd::Failed, 1}})) << visits;
    }
}

// Before each pass the network is given the pass's glyphs to ready, each
// file's once: a shuffled pass's bitmaps, nothing for a pass in the
// folders' order, which reads its files as it goes.
TEST_F(SampleTeachingTest, EachPassReadiesItsGlyphsBeforeTeaching)
{
    // A picture that is no bitmap is not readied, nor one the picture cache
    // does not keep yet, changed a moment ago.
    ASSERT_TRUE(QImage(32, 32, QImage::Format_RGB32).save(dir.filePath("Гbmp.jpg"), "JPG"));
    std::this_thread::sleep_for(std::chrono::nanoseconds(TPictureCache::RecentNanoseconds + 20'000'000));
    writeSample(dir.filePath(QString::fromUtf8("Д_new.bmp")));
    for (const auto &[visits, readied] : {std::pair(0, 0), std::pair(3, 3)}) {
        FakeWindow window;
        window.visits = visits;
        window.onMessages = [&window](int) {
            if (window.taught.size() == 2)
                window.stopRequest = true;
        };
        try {
            window.Run({folder()}, 3);
        } catch (const Exception &) {
            // The picture that is no bitmap, at its turn.
        }
        ASSERT_FALSE(window.readied.empty()) << visits;
        EXPECT_EQ(window.readied[0], readied) << visits;
        EXPECT_EQ(window.readiedTold, window.readied) << visits;
    }
}

// A shuffled pass teaches each file as it read it when it started, however
// the file changes during the pass; the next pass reads it again. (A file
// changed a moment before is read at each turn: the cache keeps no picture
// whose file may still be changing.)
TEST_F(SampleTeachingTest, AShuffledPassTeachesTheFilesAsItsStartReadThem)
{
    const QString path = dir.filePath(QString::fromUtf8("А_serif.bmp"));
    std::this_thread::sleep_for(std::chrono::nanoseconds(TPictureCache::RecentNanoseconds + 20'000'000));
    TSampleSource source({folder()});
    source.StartPass(1, 2, TNetKind::Whole);
    TBitmap changed(32, 32);
    changed.SetPixel(3, 4, clBlack);
    std::vector<TBitmap> seen;
    for (TTeachingSample sample; source.Next(sample);) {
        if (sample.Path() != path)
            continue;
        seen.push_back(sample.picture->Canvas());
        const std::vector<std::uint8_t> bytes = EncodeBmp24(changed);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], TBitmap(32, 32));
    EXPECT_EQ(seen[1], TBitmap(32, 32));
    source.StartPass(2, 2, TNetKind::Whole);
    for (TTeachingSample sample; source.Next(sample);)
        if (sample.Path() == path)
            EXPECT_EQ(sample.picture->Canvas(), changed);
}

TEST_F(SampleTeachingTest, FailuresAfterLoadingStopAtTheirStep)
{
    window.showFailure = true;
    EXPECT_THROW(run(20), Exception);
    EXPECT_TRUE(window.taught.empty());
    EXPECT_EQ(window.rightAnswer, "А"); // the letter is set after the view
    EXPECT_EQ(window.glyph, folder() + listedSamples()[0]);

    FakeWindow fresh;
    fresh.teachFailureAt = 4;
    try {
        fresh.Run({folder()}, 20);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Ошибка при наказании сети.");
    }
    EXPECT_EQ(fresh.taught.size(), 4u);
    EXPECT_EQ(fresh.positions.back(), 2);
    EXPECT_EQ(fresh.ends, (std::vector<std::pair<TRunEnd, int>>{{TRunEnd::Failed, 2}}));
}

// A picture of another kind than a bitmap is shown, and fails when its bitmap
// is taken, before it is taught.
TEST_F(SampleTeachingTest, PictureThatIsNoBitmapFailsAfterItIsShown)
{
    QTemporaryDir jpeg;
    ASSERT_TRUE(QImage(32, 32, QImage::Format_RGB32).save(jpeg.filePath("Дbmp.jpg"), "JPG"));
    try {
        window.Run({jpeg.path() + "/"}, 2);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Can only modify an image if it contains a bitmap");
    }
    EXPECT_EQ(window.glyph, jpeg.path() + "/Дbmp.jpg");
    EXPECT_TRUE(window.taught.empty());
}

TEST_F(SampleTeachingTest, MissingOrEmptyFolderTeachesNothingSilently)
{
    window.Run({folder() + "missing/"}, 20);
    QTemporaryDir empty;
    EXPECT_EQ(window.Run({empty.path() + "/"}, 7), TRunEnd::Completed);
    EXPECT_TRUE(window.taught.empty());
    EXPECT_EQ(window.messageRounds, 0);
    EXPECT_EQ(window.passes, 7);
}

// A name that is no UTF-8 is opened by its own bytes, not by the text shown
// for it.
TEST_F(SampleTeachingTest, NameThatIsNoUtf8IsLoadedByItsBytes)
{
    QTemporaryDir raw;
    const QByteArray name = QFile::encodeName(raw.path()) + "/\xC0_cp1251.bmp";
    writeSample(name);
    window.Run({raw.path() + "/"}, 1);
    // The temporary folder's removal goes by names as text, which this is not.
    ::unlink(name.constData());
    ASSERT_EQ(window.taught.size(), 1u);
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
        if (IsSampleName(name)) {
            writeSample(dir.filePath(name));
            return;
        }
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList folders() const { return {first.path() + "/", second.path() + "/"}; }
    // The samples taught in each pass of a run of passes passes.
    std::vector<QStringList> run(int passes)
    {
        FakeWindow window;
        window.visits = visits;
        window.Run(folders(), passes);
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
    window.Run(folders(), 1);
    ASSERT_EQ(window.taught.size(), 14u);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(window.taught[i].sample.startsWith(QString::fromUtf8("А_"))) << i;
    EXPECT_EQ(window.taught[13].letter.size(), 1);
}

} // namespace

namespace {

TEST(SampleNameTest, LetterRuleTakesNamesThatBeginWithALetter)
{
    const std::pair<const char *, bool> rows[] = {
        {"А_serif.bmp", true},  {"ж_small.bmp", true}, {"Ё.BMP", true},         {"ёbmp", true},
        {"А_notes.txt", false}, {"1.bmp", false},      {".hidden.bmp", false}, {"Latin.bmp", false},
        {"\xF0\x9F\x98\x80.bmp", false}, {"\xEF\xBF\xBD_cp1251.bmp", false}, {".", false}, {"..", false},
    };
    for (const auto &[name, sample] : rows)
        EXPECT_EQ(IsLetterSampleName(QString::fromUtf8(name)), sample) << name;
}

// Which entries a pass takes and which it leaves out, and why: by the letter
// rule for the whole-glyph network and when asked for, by the classic rule
// for the pixel network; the same in the folders' order and shuffled.
TEST_F(SampleTeachingTest, EntriesLeftOutAreCountedWithTheirReason)
{
    for (const char *name : {"1.bmp", "Latin.bmp"})
        writeSample(dir.filePath(QString::fromUtf8(name)));
    // Links are looked at where they lead: a folder is a folder, a sample a
    // sample.
    ASSERT_TRUE(QFile::link(dir.filePath("subfolder"), dir.filePath(QString::fromUtf8("Г_folder"))));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QString::fromUtf8("А_serif.bmp")), dir.filePath(QString::fromUtf8("Д_link.bmp"))));
    const struct {
        const char *name;
        TSampleNames names;
        TNetKind kind;
        int samples;
        std::map<QString, TLeftOutReason> leftOut;
    } rows[] = {
        {"classic rule for the pixel network", TSampleNames::ByKind, TNetKind::Pixel, 6,
         {{"notes.txt", TLeftOutReason::NotBmp},
          {"subfolder", TLeftOutReason::NotBmp},
          {"Г_folder", TLeftOutReason::NotBmp}}},
        {"letter rule for the whole-glyph network", TSampleNames::ByKind, TNetKind::Whole, 4,
         {{"notes.txt", TLeftOutReason::NotBmp},
          {"subfolder", TLeftOutReason::Folder},
          {"Г_folder", TLeftOutReason::Folder},
          {"1.bmp", TLeftOutReason::NoLetter},
          {"Latin.bmp", TLeftOutReason::NoLetter}}},
        {"letter rule asked for", TSampleNames::Letters, TNetKind::Pixel, 4,
         {{"notes.txt", TLeftOutReason::NotBmp},
          {"subfolder", TLeftOutReason::Folder},
          {"Г_folder", TLeftOutReason::Folder},
          {"1.bmp", TLeftOutReason::NoLetter},
          {"Latin.bmp", TLeftOutReason::NoLetter}}},
    };
    for (const auto &row : rows)
        for (int visits : {0, 2}) {
            TSampleSource source({folder()}, row.names);
            source.StartPass(1, visits, row.kind);
            int taught = 0;
            for (TTeachingSample sample; source.Next(sample);)
                ++taught;
            EXPECT_EQ(source.Samples(), row.samples) << row.name << ", visits " << visits;
            EXPECT_EQ(taught, row.samples * std::max(1, visits)) << row.name << ", visits " << visits;
            std::map<QString, TLeftOutReason> leftOut;
            for (const TLeftOut &entry : source.LeftOut())
                leftOut[entry.path.mid(folder().size())] = entry.reason;
            EXPECT_EQ(leftOut, row.leftOut) << row.name << ", visits " << visits;
        }
}

// A folder that cannot be listed teaches nothing for the window, as the
// classic run does, and is an error for a source told so.
TEST_F(SampleTeachingTest, FolderThatCannotBeListedFailsWhenThatIsAnError)
{
    const QByteArray refused = QFile::encodeName(dir.path());
    SetListingFailureForTesting([&refused](const QByteArray &path) { return path.startsWith(refused) ? EACCES : 0; });
    EXPECT_EQ(window.Run({folder()}, 2), TRunEnd::Completed);
    EXPECT_TRUE(window.taught.empty());
    for (int visits : {0, 1}) {
        TSampleSource source({folder()}, TSampleNames::Letters, true);
        try {
            source.StartPass(1, visits);
            TTeachingSample sample;
            while (source.Next(sample)) {
            }
            ADD_FAILURE() << "no failure, visits " << visits;
        } catch (const EFolderNotListed &e) {
            EXPECT_EQ(e.Folder(), folder());
            EXPECT_EQ(e.SystemError(), EACCES);
        }
    }
    SetListingFailureForTesting({});
}

} // namespace
