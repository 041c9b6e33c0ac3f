#include "LessonSessionFixture.h"

#include "network/WholeNet.h"
#include "network/WholeNetwork.h"

#include <QFile>

namespace {

// A lesson teaching a few shipped samples under run settings.
class SessionRunSettingsTest : public LessonSessionTest {
protected:
    void SetUp() override
    {
        LessonSessionTest::SetUp();
        const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
        for (const QString name : {"А_carlito.bmp", "Б_carlito.bmp", "В_carlito.bmp", "Г_carlito.bmp"})
            ASSERT_TRUE(QFile::copy(images.filePath(name), shipped() + name)) << name.toStdString();
    }
    // A network created under settings, then taught passes: the weights it
    // is left with.
    std::vector<double> run(const TRunSettings &settings, int passes = 2)
    {
        session->SetRunSettings(settings);
        session->CreateNetwork();
        EXPECT_EQ(teach(passes), TRunEnd::Completed);
        return session->Network().AllWeights();
    }
    static TRunSettings seeded(quint32 seed, double rate = TWholeNet::DefaultRate)
    {
        TRunSettings settings;
        settings.seed = seed;
        settings.rate = rate;
        return settings;
    }
};

// A run is its settings: the same seed and rate teach the same weights, bit
// for bit; another seed or rate others.
TEST_F(SessionRunSettingsTest, TheSameSettingsTeachTheSameWeightsAndOthersOthers)
{
    for (const TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        SCOPED_TRACE(NetKindName(kind).toStdString());
        session->SelectKind(kind);
        const std::vector<double> first = run(seeded(7));
        EXPECT_EQ(run(seeded(7)), first);
        EXPECT_NE(run(seeded(8)), first);
        if (kind == TNetKind::Whole) {
            EXPECT_NE(run(seeded(7, 0.25)), first);
        }
    }
}

// Left at its defaults, a run is the command line's default run: seed 1,
// the default rate.
TEST_F(SessionRunSettingsTest, ADefaultRunIsTheSeedOneRunAtTheDefaultRate)
{
    session->SelectKind(TNetKind::Whole);
    EXPECT_FALSE(session->RunSettings().seed.has_value());
    EXPECT_EQ(session->RunSettings().rate, TWholeNet::DefaultRate);
    const std::vector<double> byDefault = run(TRunSettings());
    EXPECT_EQ(session->WholeNetwork().Net().Rate(), TWholeNet::DefaultRate);
    EXPECT_EQ(run(seeded(1)), byDefault);
}

// A rate the whole-glyph network does not take is refused with its message,
// and the settings in force stay, the seed with them.
TEST_F(SessionRunSettingsTest, ARateThatIsNoPowerOfTwoIsRefused)
{
    session->SetRunSettings(seeded(3, 0.25));
    EXPECT_EQ(failureOf([&] { session->SetRunSettings(seeded(9, 0.3)); }),
              QStringLiteral("Скорость обучения должна быть степенью двойки от 1 до 1/65536."));
    EXPECT_EQ(session->RunSettings().seed, 3u);
    EXPECT_EQ(session->RunSettings().rate, 0.25);
    EXPECT_EQ(session->WholeNetwork().Rate(), 0.25);
}

} // namespace
