#include "LessonSessionFixture.h"

#include "NetSnapshot.h"
#include "lessons/TeachingStep.h"
#include "platform/BmpCodec.h"

#include <functional>

namespace {

// A lesson with a pixel network and one sample, whose status line is kept
// as the status bar would show it; networks and files in the build folder.
class SessionStatusTest : public LessonSessionTest {
protected:
    void SetUp() override
    {
        LessonSessionTest::SetUp();
        QObject::connect(session.get(), &TLessonSession::statusChanged, [this](const QString &text) { status = text; });
        TBitmap glyph(32, 32);
        glyph.FillRect(8, 2, 16, 30, clBlack);
        sample(QStringLiteral("Т.bmp"), glyph);
        // A classic file of 1024 zero values.
        writeBytes(root.filePath("zeros.net"), QByteArray(8192, '\0'));
        session->CreateNetwork();
    }
    void save(const QString &name) { session->SaveNetwork(root.filePath(name)); }
    void load(const QString &name) { session->LoadNetwork(root.filePath(name)); }

    QString status;
};

// The network's name in the status bar follows its file, passes and unsaved
// teaching; the status says what a run, a save and a load did.
TEST_F(SessionStatusTest, TheSummaryNamesTheNetworkAndTheStatusSaysWhatLoadsAndSavesDid)
{
    EXPECT_EQ(session->NetworkSummary(), "Нейрон на точку · не сохранена · проходов: 0");
    teach();
    EXPECT_EQ(session->NetworkSummary(), "Нейрон на точку · не сохранена · проходов: 1");
    EXPECT_TRUE(status.startsWith("Обучение завершено")) << status.toStdString();

    save("урок.net");
    EXPECT_EQ(status, "Сеть сохранена: урок.net (нейрон на точку).");
    EXPECT_EQ(session->NetworkSummary(), "Нейрон на точку · урок.net · проходов: 1");
    teach();
    EXPECT_EQ(session->NetworkSummary(), "Нейрон на точку · урок.net, изменена · проходов: 2");

    load("zeros.net");
    EXPECT_EQ(status, "Сеть загружена: zeros.net (нейрон на точку).");
    EXPECT_EQ(session->NetworkSummary(), "Нейрон на точку · zeros.net · проходов после загрузки: 0");

    session->SelectKind(TNetKind::Whole);
    EXPECT_EQ(session->NetworkSummary(), "Сети нет");
    session->CreateNetwork();
    save("буквы.net");
    EXPECT_EQ(status, "Сеть сохранена: буквы.net (нейроны букв).");
    load("zeros.net");
    EXPECT_EQ(session->NetworkSummary(), "Нейрон на точку · zeros.net · проходов после загрузки: 0");
    load("буквы.net");
    EXPECT_EQ(status, "Сеть загружена: буквы.net (нейроны букв).");
    EXPECT_EQ(session->NetworkSummary(), "Нейроны букв · буквы.net · проходов после загрузки: 0");
}

// A missing file, or a folder, after teaching: "File not found" (the error
// box ends it with a full stop), and the
// kind, every weight, the status and the network's name stay.
TEST_F(SessionStatusTest, LoadingAMissingFileSaysSoAndChangesNothing)
{
    ASSERT_TRUE(QDir(root.path()).mkdir("папка.net"));
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(NetKindName(kind).toStdString());
        session->SelectKind(kind);
        session->CreateNetwork();
        teach();
        const TNetworkState before = session->Network().State();
        const std::vector<double> pixelWeights = session->Net.Exists() ? weightsOf(session->Net) : std::vector<double>();
        const QString shown = status;
        const QString network = session->NetworkSummary();
        for (const char *name : {"нет.net", "папка.net"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(failureOf([&] { load(QString::fromUtf8(name)); }), "File not found");
        }
        EXPECT_EQ(session->Kind(), kind);
        EXPECT_TRUE(sameBits(session->Network().State().letterWeights, before.letterWeights));
        EXPECT_TRUE(sameBits(session->Net.Exists() ? weightsOf(session->Net) : std::vector<double>(), pixelWeights));
        EXPECT_EQ(status, shown);
        EXPECT_EQ(session->NetworkSummary(), network);
    }
}

// A new or loaded network leaves nothing said of the old one's run in the
// status; the answer given stays what it was.
TEST_F(SessionStatusTest, ANewNetworkClearsTheOldRunsStatusOnly)
{
    teach();
    const QString answer = session->Recognize(bar(12));
    ASSERT_FALSE(status.isEmpty());
    session->CreateNetwork();
    EXPECT_EQ(status, "");
    EXPECT_EQ(session->Answer(), answer);
    teach();
    load("zeros.net");
    EXPECT_EQ(status, "Сеть загружена: zeros.net (нейрон на точку).");
}

// A run stopped during its first pass ends when the next would begin, and
// says so with the pass it finished and the samples it taught; that pass
// counts.
TEST_F(SessionStatusTest, AStoppedRunSaysThePassItStoppedAt)
{
    sample(QStringLiteral("А.bmp"), bar(6));
    sample(QStringLiteral("Б.bmp"), bar(20));
    struct Stopper : TTeachingObserver {
        std::atomic<bool> stop = false;
        int samples = 0;
        void SampleTaught(const TTeachingSample &, const TTaught &, int) override
        {
            if (++samples == 3)
                stop = true;
        }
    } view;
    EXPECT_EQ(session->Teach(4, view, view.stop), TRunEnd::Stopped);
    EXPECT_EQ(view.samples, 3);
    EXPECT_TRUE(status.startsWith("Обучение остановлено на проходе 1 · образцов всего 3 за ")) << status.toStdString();
    EXPECT_EQ(session->Record().Passes(), 1);
}

} // namespace

namespace {

// The record of the network held: whether discarding it would lose
// teaching, around runs, steps, saves and loads.
class SessionRecordTest : public SessionStatusTest {
protected:
    // A step of the lesson's network on the glyph of a "Т", as told to the
    // lesson; its undo.
    TTeachingStep step()
    {
        session->SetRightAnswer(QStringLiteral("Т"), TRightAnswerSource::Typed);
        const TTeachingStep taken = TakeTeachingStep(session->Network(), bar(12), session->RightAnswer());
        session->NetworkStepped(false);
        return taken;
    }
    void undo(const TTeachingStep &taken)
    {
        UndoTeachingStep(session->Network(), taken);
        session->NetworkStepped(true);
    }
};

// Only teaching since the network was created, saved or loaded would be
// lost: a step undone loses nothing, a save or a load forgets the teaching.
TEST_F(SessionRecordTest, ANetworkIsUnsavedOnlyWhenTaughtSinceCreatedSavedOrLoaded)
{
    const struct {
        const char *name;
        std::function<void()> before;
        bool unsaved;
    } cases[] = {
        {"untaught", [] {}, false},
        {"taught", [this] { teach(); }, true},
        {"stepped", [this] { step(); }, true},
        {"stepped, then undone", [this] { undo(step()); }, false},
        {"saved after teaching",
         [this] {
             teach();
             save("taught.net");
         },
         false},
        {"loaded after teaching",
         [this] {
             teach();
             load("zeros.net");
         },
         false},
        {"taught after a load",
         [this] {
             load("zeros.net");
             teach();
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        session->SelectKind(TNetKind::Whole);
        session->CreateNetwork();
        c.before();
        EXPECT_EQ(session->Record().Unsaved(), c.unsaved);
        EXPECT_EQ(session->NetworkUnsaved(), c.unsaved);
    }
}

// Saved between a step and its undo, the network differs from its file
// again once the step is undone.
TEST_F(SessionRecordTest, UndoAfterASaveLeavesTheNetworkChanged)
{
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    session->Network().SetAllWeights(std::vector<double>(33 * 1024, 0.0));
    save("урок.net");
    EXPECT_FALSE(session->Record().Unsaved());
    const TTeachingStep taken = step();
    save("урок.net");
    EXPECT_FALSE(session->Record().Unsaved());
    undo(taken);
    EXPECT_TRUE(session->Record().Unsaved());
    EXPECT_EQ(session->NetworkSummary(), "Нейроны букв · урок.net, изменена · проходов: 0");
}

} // namespace
