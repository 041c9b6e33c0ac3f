#include "LessonSessionFixture.h"

#include "network/DeepNetwork.h"
#include "platform/PictureErrors.h"
#include "session/RunErrors.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace {

// What a view of a run saw: the samples shown, how each was read, and what
// the session's samples of the run left out by the end of each pass.
class RecordingView : public TTeachingObserver {
public:
    RecordingView(const TLessonSession &session, bool answers) : session_(session), answers_(answers) {}
    bool ReadsAnswers() const override { return answers_; }
    void SampleShown(const TTeachingSample &sample) override { shown << sample.Name(); }
    void SampleTaught(const TTeachingSample &, const TTaught &taught, int) override { known << taught.known; }
    void PassEnded(int) override
    {
        leftOut.clear();
        for (const TLeftOut &entry : session_.RunSamples()->LeftOut())
            leftOut << QFileInfo(entry.path).fileName();
        leftOut.sort();
    }

    QStringList shown, leftOut;
    QList<bool> known;

private:
    const TLessonSession &session_;
    const bool answers_;
};

// Runs over folders the caller gives, outside the lesson's own locations, as
// the command line teaches them.
class SessionTaughtSamplesTest : public LessonSessionTest {
protected:
    void SetUp() override
    {
        LessonSessionTest::SetUp();
        given = root.filePath("given/");
        ASSERT_TRUE(QDir().mkpath(given));
    }

    TRunEnd teachGiven(const TTaughtSamples &samples, TTeachingObserver &view, int passes = 1)
    {
        std::atomic<bool> stop = false;
        return session->Teach(samples, passes, view, stop);
    }

    TTaughtSamples folderOnly(TSampleNames names, bool unlistedFails = false) const
    {
        return {QStringList{given}, names, unlistedFails, QString()};
    }

    QString given;
};

// The folders given are taught by the rule given, the lesson's shipped and
// own samples not at all; the record counts the passes.
TEST_F(SessionTaughtSamplesTest, TeachesTheFoldersGivenByTheirRuleAndNothingElse)
{
    sample("Ж_shipped.bmp", bar(4));
    writeBmp(given + "Т_a.bmp", bar(10));
    writeBmp(given + "x_b.bmp", bar(20)); // a sample by the classic rule only
    writeBytes(given + "notes.txt", "x");
    const struct {
        const char *name;
        TNetKind kind;
        TSampleNames names;
        QStringList shown;
        QStringList leftOut;
    } rows[] = {
        {"pixel, its classic rule", TNetKind::Pixel, TSampleNames::ByKind, {"x_b.bmp", "Т_a.bmp"}, {"notes.txt"}},
        {"pixel, the letter rule", TNetKind::Pixel, TSampleNames::Letters, {"Т_a.bmp"}, {"notes.txt", "x_b.bmp"}},
        {"whole-glyph, its own rule", TNetKind::Whole, TSampleNames::ByKind, {"Т_a.bmp"}, {"notes.txt", "x_b.bmp"}},
    };
    for (const auto &row : rows) {
        session->SelectKind(row.kind);
        session->CreateNetwork();
        RecordingView view(*session, true);
        ASSERT_EQ(teachGiven(folderOnly(row.names), view, 2), TRunEnd::Completed) << row.name;
        QStringList shown = view.shown;
        shown.sort();
        shown.removeDuplicates();
        EXPECT_EQ(shown, row.shown) << row.name;
        EXPECT_EQ(view.leftOut, row.leftOut) << row.name;
        EXPECT_EQ(session->Record().Passes(), 2) << row.name;
        EXPECT_TRUE(session->NetworkUnsaved()) << row.name;
        EXPECT_EQ(session->RunSamples(), nullptr) << row.name;
        EXPECT_FALSE(session->Teaching()) << row.name;
    }
}

// A view that reads no answers spares the network the look; the run's
// figures then do without them.
TEST_F(SessionTaughtSamplesTest, TheRunReadsAnswersOnlyWhenItsViewDoes)
{
    writeBmp(given + "Т_a.bmp", bar(10));
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    for (const bool answers : {true, false}) {
        RecordingView view(*session, answers);
        ASSERT_EQ(teachGiven(folderOnly(TSampleNames::Letters), view), TRunEnd::Completed);
        ASSERT_FALSE(view.known.isEmpty());
        // The whole-glyph network tells how it read a sample at its last variation.
        EXPECT_EQ(std::count(view.known.begin(), view.known.end(), true), answers ? 1 : 0) << answers;
    }
}

// A folder that cannot be listed ends the run when the caller says so, and
// is taught as an empty one otherwise, as the window's runs take it.
TEST_F(SessionTaughtSamplesTest, AFolderThatCannotBeListedFailsOnlyWhenAsked)
{
    const QString missing = root.filePath("missing/");
    session->CreateNetwork();
    TTeachingObserver view;
    std::atomic<bool> stop = false;
    try {
        session->Teach({QStringList{missing}, TSampleNames::Letters, true, QString()}, 1, view, stop);
        ADD_FAILURE() << "no failure";
    } catch (const EFolderNotListed &error) {
        EXPECT_EQ(error.Folder(), missing);
        EXPECT_EQ(error.SystemError(), ENOENT);
    }
    EXPECT_EQ(session->Record().Passes(), 0);
    EXPECT_EQ(session->Teach({QStringList{missing}, TSampleNames::Letters, false, QString()}, 1, view, stop),
              TRunEnd::Completed);
    EXPECT_EQ(session->Record().Passes(), 1);
}

// The whole-glyph and deep networks' failures carry what a caller needs
// beside the message the window shows: the pass and folders that held no
// sample, the sample that could not be read and what reading it raised.
TEST_F(SessionTaughtSamplesTest, FailuresOfTheLetterNetworksCarryTheirKind)
{
    for (const TNetKind kind : {TNetKind::Whole, TNetKind::Deep}) {
        QDir(given).removeRecursively();
        QDir().mkpath(given);
        session->SelectKind(kind);
        session->CreateNetwork();
        TTeachingObserver view;
        try {
            teachGiven(folderOnly(TSampleNames::ByKind), view);
            ADD_FAILURE() << "no failure";
        } catch (const ENoSamplesFound &error) {
            EXPECT_EQ(error.Pass(), 1);
            EXPECT_EQ(error.Folders(), QStringList{given});
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      "Проход 1: образцы не найдены (" + given + "). Обучение остановлено, этот проход не засчитан.");
        }

        writeBytes(given + "Я_bad.bmp", "BM not really");
        try {
            teachGiven(folderOnly(TSampleNames::ByKind), view);
            ADD_FAILURE() << "no failure";
        } catch (const ESampleUnreadable &error) {
            EXPECT_EQ(error.Path(), given + "Я_bad.bmp");
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Образец " + given + "Я_bad.bmp не читается: "));
            EXPECT_THROW(std::rethrow_exception(error.Cause()), EReadError);
        }
        EXPECT_EQ(session->Record().Passes(), 0);
        EXPECT_FALSE(session->Teaching());
    }
}

// The pixel network's run raises what the picture loader raised, as its
// classic message shows it.
TEST_F(SessionTaughtSamplesTest, ThePixelNetworksRunRaisesTheLoadersFailureItself)
{
    writeBytes(given + "Я_bad.bmp", "BM not really");
    session->CreateNetwork();
    TTeachingObserver view;
    EXPECT_THROW(teachGiven(folderOnly(TSampleNames::Letters), view), EReadError);
}

// A check's start network is the one CreateNetwork makes of the chosen kind
// and settings, variations included; making it leaves the network held as
// it was.
TEST_F(SessionTaughtSamplesTest, TheStartNetworkIsTheOneCreateNetworkMakes)
{
    for (const TNetKind kind : {TNetKind::Pixel, TNetKind::Whole, TNetKind::Deep}) {
        session->SelectKind(kind);
        session->SetRunSettings({5, 0.25});
        session->SetVariations(3);
        session->CreateNetwork();
        const QString held = root.filePath("held.net"), start = root.filePath("start.net");
        session->SaveNetworkTo(held);
        const std::unique_ptr<TLetterNetwork> network = session->StartNetwork();
        ASSERT_EQ(network->Kind(), kind);
        network->Save(start);
        EXPECT_EQ(readAll(start), readAll(held)) << NetKindName(kind).toStdString();
        session->SaveNetworkTo(start);
        EXPECT_EQ(readAll(start), readAll(held)) << "the network held changed";
        if (const auto *whole = dynamic_cast<const TWholeNetwork *>(network.get())) {
            EXPECT_EQ(whole->Variations(), 3);
        }
        if (const auto *deep = dynamic_cast<const TDeepNetwork *>(network.get())) {
            EXPECT_EQ(deep->Variations(), 3);
        }
    }
}

// SaveNetworkTo writes the path as given, where SaveNetwork adds ".net" to a
// name with no dot; the record and the status follow either.
TEST_F(SessionTaughtSamplesTest, SaveNetworkToWritesThePathAsGiven)
{
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    RecordingView view(*session, false);
    writeBmp(given + "Т_a.bmp", bar(10));
    teachGiven(folderOnly(TSampleNames::Letters), view);
    ASSERT_TRUE(session->NetworkUnsaved());
    QSignalSpy status(session.get(), &TLessonSession::statusChanged);
    const QString path = root.filePath("app/net/lesson");
    session->SaveNetworkTo(path);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(QFileInfo::exists(path + ".net"));
    EXPECT_EQ(session->Record().File(), path);
    EXPECT_FALSE(session->NetworkUnsaved());
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), NetSavedText(TNetKind::Whole, path));
}

} // namespace
