#include "ShotsSupport.h"

#include "letters/Alphabet.h"
#include "views/LessonViews.h"
#include "views/NetworkView.h"
#include "views/NeuronPaintView.h"
#include "views/PaintController.h"
#include "views/ViewsController.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

// A painted letter neuron on a real X server (xvfb-run, QT_QPA_PLATFORM=xcb):
// a "Ш" started from its average glyph, its tail's place painted against it,
// read against the taught one; then the sheet of templates and differences.
// VELMIK_WHOLE_NET is a taught whole-glyph network (velmikocr-cli teach);
// the shots go to VELMIK_SHOTS, in English when VELMIK_TRANSLATIONS is set.
// Not a test of its own: it checks only that the views show without an error.

namespace {

class PaintShots : public TranslatedShots {};

TEST_F(PaintShots, PaintedNeuronAndTemplates)
{
    const QString folder = ShotsEnv("VELMIK_SHOTS"), net = ShotsEnv("VELMIK_WHOLE_NET");
    if (folder.isEmpty() || net.isEmpty())
        GTEST_SKIP() << "VELMIK_SHOTS and VELMIK_WHOLE_NET name the shots' folder and the network";
    QDir().mkpath(folder);
    QTemporaryDir data;
    form->Session().Locations = TLocations(QStringLiteral(VELMIK_SOURCE_DIR), data.path());
    form->Session().SampleFolder = data.filePath(QStringLiteral("own/"));
    form->Views().SetTestFolder(QStringLiteral(VELMIK_SOURCE_DIR "/Images/проверка/"));
    form->show();
    form->Session().LoadNetwork(net);
    form->OpenSample(QStringLiteral(VELMIK_SOURCE_DIR "/Images/Ш_dejavu_sans.bmp"));
    TPaintController &paint = form->Views().Paint();
    paint.PaintItem()->trigger();
    TNetworkView *views = form->Views().NetworkView();
    views->resize(490, 1000);
    TNeuronPaintView *view = paint.PaintView();
    view->LetterChoice()->setCurrentIndex(LetterToClass(u'Ш') - 1);
    view->StrengthChoice()->setValue(0.5);
    QTest::mouseClick(view->AverageButton(), Qt::LeftButton);
    paint.WaitForWork();
    // Against the letter where "Щ" has its tail, below the right leg.
    TPaintStroke tail;
    tail.letter = LetterToClass(u'Ш');
    tail.brush = TPaintBrush::Against;
    tail.strength = 1.0;
    tail.radius = 1;
    for (int x = 24; x <= 28; ++x)
        tail.points.emplace_back(x, 29);
    form->Session().PaintStroke(tail);
    QTest::mouseClick(view->CheckButton(), Qt::LeftButton);
    paint.WaitForWork();
    form->Views().Flush();
    QTest::qWait(500);
    views->grab().save(folder + QStringLiteral("/paint-neuron-%1.png").arg(Language()));

    paint.ShowPainting(false);
    form->Session().RestoreTaughtWeights();
    paint.SheetItem()->trigger();
    paint.WaitForWork();
    form->Views().Flush();
    QTest::qWait(300);
    // The rows of "Ш" and "Щ", which differ only in the tail.
    auto *area = views->findChild<QScrollArea *>(QStringLiteral("MapsArea"));
    ASSERT_NE(area, nullptr);
    const std::vector<TMapTile *> &tiles = paint.Sheet()->Tiles();
    area->ensureWidgetVisible(tiles[std::size_t(3 * (LetterToClass(u'Щ') - 1))], 0, 500);
    QTest::qWait(300);
    views->grab().save(folder + QStringLiteral("/template-or-difference-%1.png").arg(Language()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
