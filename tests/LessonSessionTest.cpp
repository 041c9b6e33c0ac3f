#include "LessonSessionFixture.h"
#include "GlyphSupport.h"

#include "platform/BmpCodec.h"
#include "platform/FileIO.h"

#include <atomic>
#include <utility>

namespace {

// Loading takes a file of either kind into a network of its kind: the
// network held before goes when the kind changes, the record starts from
// the file, and the views hear of one new network.
TEST_F(LessonSessionTest, LoadsAFileOfEitherKind)
{
    const QString pixelFile = savedNetwork(TNetKind::Pixel, "pixel.net");
    const QString wholeFile = savedNetwork(TNetKind::Whole, "whole.net");
    struct Case {
        const char *name;
        TNetKind held;
        QString file;
        TNetKind loaded;
    };
    const Case cases[] = {
        {"pixel file over letter neurons", TNetKind::Whole, pixelFile, TNetKind::Pixel},
        {"letter neurons over the pixel network", TNetKind::Pixel, wholeFile, TNetKind::Whole},
        {"the same kind", TNetKind::Whole, wholeFile, TNetKind::Whole},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        session->SelectKind(c.held);
        session->CreateNetwork();
        QSignalSpy replaced(session.get(), &TLessonSession::networkReplaced);
        QSignalSpy status(session.get(), &TLessonSession::statusChanged);
        EXPECT_EQ(session->LoadNetwork(c.file), c.loaded);
        EXPECT_EQ(session->Kind(), c.loaded);
        EXPECT_TRUE(session->Network().Exists());
        if (c.loaded != c.held) {
            EXPECT_FALSE(c.held == TNetKind::Pixel ? session->Net.Exists() : session->WholeNetwork().Exists());
        }
        EXPECT_EQ(session->Record().File(), c.file);
        EXPECT_FALSE(session->Record().Unsaved());
        EXPECT_EQ(replaced.count(), 1);
        ASSERT_EQ(status.count(), 1);
        EXPECT_TRUE(status.at(0).at(0).toString().startsWith(QStringLiteral("Сеть загружена: ")));
    }
}

// A load that fails leaves the kind, the network and its record as they
// were, and says the classic message of what failed.
TEST_F(LessonSessionTest, AFailedLoadLeavesTheNetworkHeld)
{
    writeBytes(root.filePath("foreign.net"), QByteArray("not a network"));
    QDir().mkpath(root.filePath("folder.net"));
    // A foreign file is read as the classic file, which it is too short for.
    const std::pair<QString, int> cases[] = {
        {root.filePath("missing.net"), 2}, {root.filePath("folder.net"), 2}, {root.filePath("foreign.net"), 100}};
    for (const auto &[path, code] : cases) {
        SCOPED_TRACE(path.toStdString());
        session->SelectKind(TNetKind::Whole);
        session->CreateNetwork();
        const std::vector<double> weights = session->Network().AllWeights();
        QSignalSpy replaced(session.get(), &TLessonSession::networkReplaced);
        try {
            session->LoadNetwork(path);
            ADD_FAILURE() << "loaded";
        } catch (const Exception &error) {
            EXPECT_STREQ(error.what(), EInOutError(code).what());
        }
        EXPECT_EQ(session->Kind(), TNetKind::Whole);
        EXPECT_TRUE(session->Network().Exists());
        EXPECT_EQ(session->Network().AllWeights(), weights);
        EXPECT_TRUE(session->Record().File().isEmpty());
        EXPECT_EQ(replaced.count(), 0);
    }
}

// An answer stands for the glyph and the network it was given for: a
// change of either, a step, a new network or a run leaves it standing no
// longer, and the session says so once.
TEST_F(LessonSessionTest, AnAnswerStandsUntilTheGlyphOrTheNetworkChanges)
{
    sample(QStringLiteral("А_1.bmp"), bar(8));
    sample(QStringLiteral("Б_1.bmp"), bar(20));
    struct Case {
        const char *name;
        std::function<void(TLessonSession &)> change;
        bool stands;
    };
    const Case cases[] = {
        {"nothing", [](TLessonSession &) {}, true},
        {"the glyph", [](TLessonSession &s) { s.GlyphChanged(); }, false},
        {"a step", [](TLessonSession &s) { s.NetworkStepped(false); }, false},
        {"a new network", [](TLessonSession &s) { s.CreateNetwork(); }, false},
        {"another kind", [](TLessonSession &s) { s.SelectKind(TNetKind::Pixel); }, false},
        {"a run",
         [](TLessonSession &s) {
             TTeachingObserver view;
             std::atomic<bool> stop = false;
             s.Teach(1, view, stop);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        session->SelectKind(TNetKind::Whole);
        session->CreateNetwork();
        EXPECT_FALSE(session->AnswerIsCurrent());
        const QString answer = session->Recognize(bar(8));
        EXPECT_EQ(session->Answer(), answer);
        EXPECT_TRUE(session->AnswerIsCurrent());
        QSignalSpy changed(session.get(), &TLessonSession::answerChanged);
        c.change(*session);
        EXPECT_EQ(session->AnswerIsCurrent(), c.stands);
        EXPECT_EQ(changed.count(), c.stands ? 0 : 1);
        // Once it no longer stands, further changes tell nothing new.
        session->GlyphChanged();
        EXPECT_EQ(changed.count(), 1);
    }
}

// A run keeps the record: the network taught is unsaved, each pass counted,
// and the status tells each pass and the end; the views hear every sample.
TEST_F(LessonSessionTest, ARunKeepsTheRecordAndTellsItsProgress)
{
    sample(QStringLiteral("А_1.bmp"), bar(8));
    sample(QStringLiteral("Б_1.bmp"), bar(20));
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    QSignalSpy taught(session.get(), &TLessonSession::sampleTaught);
    QSignalSpy passes(session.get(), &TLessonSession::passEnded);
    QSignalSpy status(session.get(), &TLessonSession::statusChanged);
    TTeachingObserver view;
    std::atomic<bool> stop = false;
    EXPECT_EQ(session->Teach(3, view, stop), TRunEnd::Completed);
    EXPECT_TRUE(session->Record().Unsaved());
    EXPECT_TRUE(session->NetworkUnsaved());
    EXPECT_EQ(session->Record().Passes(), 3);
    EXPECT_EQ(passes.count(), 3);
    EXPECT_EQ(taught.count(), 3 * 2 * (1 + session->WholeNetwork().Variations()));
    ASSERT_EQ(status.count(), 4);
    EXPECT_TRUE(status.at(0).at(0).toString().startsWith(QStringLiteral("Проход 1 из 3")));
    EXPECT_TRUE(status.at(3).at(0).toString().startsWith(QStringLiteral("Обучение завершено")));
    EXPECT_TRUE(session->RunName(2).contains(QStringLiteral("3")));

    const QString saved = session->SaveNetwork(root.filePath("app/net/taught"));
    EXPECT_EQ(saved, root.filePath("app/net/taught.net"));
    EXPECT_FALSE(session->NetworkUnsaved());
    EXPECT_EQ(session->Record().File(), saved);
}

// "Правильный ответ" keeps where its letter came from; an empty field has
// no source.
TEST_F(LessonSessionTest, TheRightAnswerKeepsItsSource)
{
    EXPECT_EQ(session->RightAnswerSource(), TRightAnswerSource::None);
    session->SetRightAnswer(QStringLiteral("Ж"), TRightAnswerSource::Typed);
    EXPECT_EQ(session->RightAnswer(), QStringLiteral("Ж"));
    EXPECT_EQ(session->RightAnswerSource(), TRightAnswerSource::Typed);
    session->SetRightAnswer(QStringLiteral("b"), TRightAnswerSource::OpenedFile);
    EXPECT_EQ(session->RightAnswerSource(), TRightAnswerSource::OpenedFile);
    session->SetRightAnswer(QString(), TRightAnswerSource::RunSample);
    EXPECT_EQ(session->RightAnswerSource(), TRightAnswerSource::None);
}

// While a run teaches, a file of the kind taught may replace the network
// between two samples, as the classic run allows; one of another kind is
// refused, and the run goes on with its own network.
TEST_F(LessonSessionTest, ARunRefusesAFileOfAnotherKind)
{
    sample(QStringLiteral("А_1.bmp"), bar(8));
    const QString pixelFile = savedNetwork(TNetKind::Pixel, "pixel.net");
    const QString wholeFile = savedNetwork(TNetKind::Whole, "whole.net");
    struct LoadingView : TTeachingObserver {
        TLessonSession &session;
        QString file;
        QString failure;
        TNetKind loaded = TNetKind::Pixel;
        LoadingView(TLessonSession &s, QString f) : session(s), file(std::move(f)) {}
        void SampleTaught(const TTeachingSample &, const TTaught &, int) override
        {
            if (!failure.isEmpty() || file.isEmpty())
                return;
            try {
                loaded = session.LoadNetwork(std::exchange(file, QString()));
            } catch (const Exception &error) {
                failure = QString::fromUtf8(error.what());
            }
        }
    };
    LoadingView other(*session, pixelFile);
    std::atomic<bool> stop = false;
    EXPECT_EQ(session->Teach(2, other, stop), TRunEnd::Completed);
    EXPECT_TRUE(other.failure.startsWith(QStringLiteral("Идёт обучение сети вида «нейроны букв»"))) << other.failure.toStdString();
    EXPECT_EQ(session->Kind(), TNetKind::Whole);
    EXPECT_FALSE(session->Teaching());

    LoadingView same(*session, wholeFile);
    EXPECT_EQ(session->Teach(1, same, stop), TRunEnd::Completed);
    EXPECT_TRUE(same.failure.isEmpty()) << same.failure.toStdString();
    EXPECT_EQ(same.loaded, TNetKind::Whole);
    // Only the load's own passes count; the network was taught after it.
    EXPECT_TRUE(session->Record().Unsaved());
}

// A sample folder that goes away during a run: the letter neurons' run
// stops at the pass that found no sample, says so, and counts only the
// passes taught; the pixel network's run ends silently, as the classic run
// does.
TEST_F(LessonSessionTest, AFolderGoneDuringARunStopsTheLetterNeuronsRun)
{
    for (const TNetKind kind : {TNetKind::Whole, TNetKind::Pixel}) {
        SCOPED_TRACE(NetKindName(kind).toStdString());
        sample(QStringLiteral("А_1.bmp"), bar(8));
        sample(QStringLiteral("Б_1.bmp"), bar(20));
        session->SelectKind(kind);
        session->CreateNetwork();
        struct Remover : TTeachingObserver {
            QString folder;
            std::vector<TRunEnd> ends;
            void PassEnded(int pass) override
            {
                if (pass == 2)
                    QDir(folder).removeRecursively();
            }
            void RunEnded(TRunEnd end, int) override { ends.push_back(end); }
        } view;
        view.folder = shipped();
        std::atomic<bool> stop = false;
        QString failure;
        try {
            session->Teach(5, view, stop);
        } catch (const Exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (kind == TNetKind::Whole) {
            EXPECT_TRUE(failure.startsWith(QStringLiteral("Проход 3: образцы не найдены"))) << failure.toStdString();
            EXPECT_EQ(view.ends, std::vector<TRunEnd>{TRunEnd::Failed});
            EXPECT_EQ(session->Record().Passes(), 2);
        } else {
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
            EXPECT_EQ(view.ends, std::vector<TRunEnd>{TRunEnd::Completed});
        }
        QDir().mkpath(shipped());
    }
}

// A sample that is no picture: the letter neurons' run names it; the pixel
// network's run shows the classic message alone.
TEST_F(LessonSessionTest, ABadSampleIsNamedByTheLetterNeuronsRun)
{
    sample(QStringLiteral("А_1.bmp"), bar(8));
    writeBytes(shipped() + QStringLiteral("Б_broken.bmp"), QByteArray("BM not a picture"));
    QString classic;
    for (const TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(NetKindName(kind).toStdString());
        session->SelectKind(kind);
        session->CreateNetwork();
        TTeachingObserver view;
        std::atomic<bool> stop = false;
        QString failure;
        try {
            session->Teach(1, view, stop);
        } catch (const Exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (kind == TNetKind::Pixel) {
            classic = failure;
            EXPECT_FALSE(classic.isEmpty());
            EXPECT_FALSE(classic.contains(QStringLiteral("Б_broken")));
        } else {
            EXPECT_EQ(failure, QStringLiteral("Образец %1Б_broken.bmp не читается: %2").arg(shipped(), classic));
        }
    }
}

} // namespace
