#include "GlyphSupport.h"
#include "LessonSessionFixture.h"

#include "lessons/CollectionRound.h"
#include "teaching/OwnSamples.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The folders a lesson's runs teach: the shipped samples, then the class's
// own; the letters a run taught are kept in the order it taught them, and
// the status line as the status bar would show it.
class SessionSampleFoldersTest : public LessonSessionTest {
protected:
    void SetUp() override
    {
        LessonSessionTest::SetUp();
        QObject::connect(session.get(), &TLessonSession::statusChanged, [this](const QString &text) { status = text; });
        QObject::connect(session.get(), &TLessonSession::sampleTaught,
                         [this](const TTaught &, const QString &letter, const TRunProgress &) { taught << letter; });
    }
    void run()
    {
        taught.clear();
        ASSERT_EQ(teach(1), TRunEnd::Completed);
    }

    QStringList taught;
    QString status;
};

// After a collection round, a run teaches the shipped samples, then the
// round's, and counts the class's own; before it, the run says nothing of
// them and makes no folder for them.
TEST_F(SessionSampleFoldersTest, AfterARoundTheRunTeachesTheOwnSamplesLastAndCountsThem)
{
    for (const char *letter : {"Ж", "Т"})
        SaveOwnSample(InkBarGlyph(8), QString::fromUtf8(letter), shipped());
    session->CreateNetwork();
    EXPECT_EQ(session->SampleFolder, root.filePath("app/OwnImages/"));
    // Within a folder a run of the pixel network takes the folder's listing order.
    auto sorted = [](QStringList letters) {
        std::sort(letters.begin(), letters.begin() + 2);
        std::sort(letters.begin() + 2, letters.end());
        return letters;
    };
    run();
    EXPECT_EQ(sorted(taught), (QStringList{"Ж", "Т"}));
    EXPECT_FALSE(status.contains("свои")) << status.toStdString();
    EXPECT_FALSE(QFileInfo::exists(session->SampleFolder)) << "a run makes no folder";

    TCollectionRound round(session->SampleFolder, QStringLiteral("Петя"), TCollectionRound::TOrder::Alphabet);
    round.Save(InkBarGlyph(4)); // А
    round.Save(InkBarGlyph(6)); // Б
    run();
    EXPECT_EQ(sorted(taught), (QStringList{"Ж", "Т", "А", "Б"}));
    EXPECT_TRUE(status.startsWith("Обучение завершено · образцов всего 4 за ")) << status.toStdString();
    EXPECT_TRUE(status.endsWith(" · 2 своих образца")) << status.toStdString();
    EXPECT_EQ(QDir(shipped()).entryList(QDir::Files).size(), 2) << "the shipped samples stay as they were";
}

// Installed into a prefix, a run teaches the shipped samples under share/,
// then the class's own in the user's data folder; a network saved under a
// name with no dot gets ".net", though ".local" holds one.
TEST_F(SessionSampleFoldersTest, InstalledARunTeachesTheShippedSamplesThenTheClasssOwn)
{
    const QString bin = root.path() + "/prefix/bin/";
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral(VELMIK_SHARE_FROM_BIN) + "/Images"));
    const QString data = root.path() + "/home/.local/share/velmikocr/";
    session->Locations = TLocations(bin, data);
    ASSERT_TRUE(session->Locations.Installed());
    session->SampleFolder = session->Locations.OwnSampleFolder();
    session->CreateNetwork();

    SaveOwnSample(InkBarGlyph(), QStringLiteral("Ж"), session->Locations.ShippedSampleFolder());
    SaveOwnSample(InkBarGlyph(), QStringLiteral("Я"), session->SampleFolder);
    EXPECT_EQ(session->TaughtFolders(), (QStringList{session->Locations.ShippedSampleFolder(), data + "Images/"}));
    run();
    EXPECT_EQ(taught, (QStringList{QStringLiteral("Ж"), QStringLiteral("Я")}));

    ASSERT_TRUE(QDir().mkpath(data + "net"));
    EXPECT_EQ(session->SaveNetwork(data + "net/lesson"), data + "net/lesson.net");
    EXPECT_TRUE(QFileInfo(data + "net/lesson.net").isFile());
    EXPECT_EQ(session->LoadNetwork(data + "net/lesson.net"), TNetKind::Pixel);
}

} // namespace
