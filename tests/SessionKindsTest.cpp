#include "LessonSessionFixture.h"

#include "network/Neuron.h"
#include "network/WholeNet.h"
#include "platform/Exception.h"

#include <QFile>

namespace {

// The kind of network the lesson holds: choosing one, creating, loading
// either kind from its file, and what a glyph does to the network held.
using SessionKindsTest = LessonSessionTest;

QString sizeCaption(int neurons)
{
    return QStringLiteral("Размер сети = %1 байт.").arg(qulonglong(neurons) * sizeof(TNeuron));
}

// Another kind discards the network held, which waits for CreateNetwork;
// the kind held again keeps it. Creating states the kind's real size.
TEST_F(SessionKindsTest, ChoosingAnotherKindDiscardsTheNetworkAndCreateMakesOneOfIt)
{
    EXPECT_EQ(session->CreateNetwork(), sizeCaption(1024));
    ASSERT_TRUE(session->Net.Exists());

    const std::vector<double> pixelWeights = session->Network().AllWeights();
    session->SelectKind(TNetKind::Pixel);
    EXPECT_TRUE(session->Net.Exists()) << "the kind held, chosen again";
    EXPECT_EQ(session->Network().AllWeights(), pixelWeights);

    session->SelectKind(TNetKind::Whole);
    EXPECT_EQ(session->Kind(), TNetKind::Whole);
    EXPECT_FALSE(session->Net.Exists());
    EXPECT_FALSE(session->Network().Exists());

    EXPECT_EQ(session->CreateNetwork(), sizeCaption(33));
    EXPECT_TRUE(session->WholeNetwork().Exists());
    EXPECT_FALSE(session->Net.Exists());
    EXPECT_EQ(session->Network().Caption(), sizeCaption(33));

    session->SelectKind(TNetKind::Pixel);
    EXPECT_FALSE(session->WholeNetwork().Exists());
    EXPECT_FALSE(session->Network().Exists());
    EXPECT_EQ(session->CreateNetwork(), sizeCaption(1024));
    EXPECT_TRUE(session->Net.Exists());
}

// An empty glyph is refused, by reading and by teaching alike, and changes
// neither the answer nor a weight.
TEST_F(SessionKindsTest, AnEmptyGlyphIsRefusedAndChangesNothing)
{
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    const QString answer = session->Recognize(bar(15));
    const double weight = session->WholeNetwork().Net().Weight(5, 500);
    const TBitmap empty(32, 32);
    EXPECT_EQ(failureOf([&] { session->Recognize(empty); }), QStringLiteral("Рисунок пуст: нарисуйте букву."));
    EXPECT_EQ(session->Answer(), answer);
    EXPECT_TRUE(session->AnswerIsCurrent());

    EXPECT_THROW(session->Network().Teach(empty, QStringLiteral("Т")), Exception);
    EXPECT_EQ(session->WholeNetwork().Net().Weight(5, 500), weight);
}

// The pixel network reads a blank glyph, as the classic one does: a new
// network's every output alike, its answer is the first letter.
TEST_F(SessionKindsTest, ThePixelNetworkReadsABlankGlyphAsTheFirstLetter)
{
    session->CreateNetwork();
    EXPECT_EQ(session->Recognize(TBitmap(32, 32)), QStringLiteral("А"));
    EXPECT_TRUE(session->AnswerIsCurrent());
}

// The whole-glyph network taught a glyph as a letter reads it as that
// letter, in capitals.
TEST_F(SessionKindsTest, TheWholeGlyphNetworkLearnsALetter)
{
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    for (int i = 0; i < 30; ++i)
        session->Network().Teach(bar(15), QStringLiteral("т"));
    EXPECT_EQ(session->Recognize(bar(15)), QStringLiteral("Т"));
    EXPECT_EQ(session->Answer(), QStringLiteral("Т"));
}

// A file of the other kind switches the lesson to it with the weights
// saved, bit for bit, and discards the network held.
TEST_F(SessionKindsTest, LoadingAFileOfTheOtherKindSwitchesToIt)
{
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    session->WholeNetwork().Net().SetWeight(7, 300, -1.75);
    const QString letters = session->SaveNetwork(root.filePath("letters.net"));
    const QString pixels = savedNetwork(TNetKind::Pixel, "pixels.net");

    EXPECT_EQ(session->LoadNetwork(letters), TNetKind::Whole);
    EXPECT_EQ(session->Kind(), TNetKind::Whole);
    EXPECT_EQ(session->WholeNetwork().Net().Weight(7, 300), -1.75);
    EXPECT_FALSE(session->Net.Exists());
    EXPECT_EQ(session->Network().Caption(), sizeCaption(33));

    EXPECT_EQ(session->LoadNetwork(pixels), TNetKind::Pixel);
    EXPECT_EQ(session->Kind(), TNetKind::Pixel);
    EXPECT_TRUE(session->Net.Exists());
    EXPECT_FALSE(session->WholeNetwork().Exists());
}

// A broken file of the other kind, and a short one of the pixel kind: the
// file's own message (the error box ends it with a full stop), and the kind and network held stay as they were.
TEST_F(SessionKindsTest, ABrokenFileOfTheOtherKindChangesNothing)
{
    const QString letters = savedNetwork(TNetKind::Whole, "letters.net");
    QFile file(letters);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(1000);
    file.write("x");
    file.close();
    writeBytes(root.filePath("short.net"), QByteArray(800, '\0'));

    const struct {
        const char *name;
        TNetKind held;
        QString file;
        const char *message;
    } cases[] = {
        {"letter neurons, checksum broken", TNetKind::Pixel, letters,
         "Файл сети повреждён: контрольная сумма не сходится."},
        {"a short classic file", TNetKind::Whole, root.filePath("short.net"), "Read beyond end of file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        session->SelectKind(c.held);
        session->CreateNetwork();
        const std::vector<double> weights = session->Network().AllWeights();
        QSignalSpy replaced(session.get(), &TLessonSession::networkReplaced);
        EXPECT_EQ(failureOf([&] { session->LoadNetwork(c.file); }), QString::fromUtf8(c.message));
        EXPECT_EQ(session->Kind(), c.held);
        ASSERT_TRUE(session->Network().Exists());
        EXPECT_EQ(session->Network().AllWeights(), weights);
        EXPECT_FALSE(c.held == TNetKind::Pixel ? session->WholeNetwork().Exists() : session->Net.Exists());
        EXPECT_EQ(replaced.count(), 0);
    }
}

// With no network yet, a load that fails leaves none; one that works holds
// the file's kind.
TEST_F(SessionKindsTest, ALoadBeforeAnyNetworkIsCreated)
{
    const QString letters = savedNetwork(TNetKind::Whole, "letters.net");
    session->SelectKind(TNetKind::Pixel);
    writeBytes(root.filePath("broken.net"), QByteArray(100, 'x'));
    EXPECT_EQ(failureOf([&] { session->LoadNetwork(root.filePath("broken.net")); }), QStringLiteral("Read beyond end of file"));
    EXPECT_FALSE(session->Network().Exists());
    EXPECT_EQ(session->Kind(), TNetKind::Pixel);

    EXPECT_EQ(session->LoadNetwork(letters), TNetKind::Whole);
    EXPECT_TRUE(session->Network().Exists());
    EXPECT_EQ(session->Network().Caption(), sizeCaption(33));
}

} // namespace
