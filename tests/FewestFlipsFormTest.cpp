#include "MainFormFixture.h"

#include "FlipSupport.h"
#include "drawing/GlyphHistory.h"
#include "lessons/FewestFlips.h"
#include "letters/Alphabet.h"
#include "views/FewestFlipsBox.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/ViewsController.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// The page "Почему?" with a ticked bar in the glyph and a whole-glyph network
// that reads where the ink lies, which reads it as Б.
class FewestFlipsFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        form->Image->setPicture(TickedBar());
        form->GlyphHistory().Forget();
        lessons = &form->Views().Lessons();
        lessons->WhyItem()->trigger();
        box = lessons->FewestFlips();
        box->Limits.threads = 2;
        box->Limits.readings = 50000;
    }
    void createNetwork()
    {
        form->SelectKind(TNetKind::Whole);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->Session().Network().SetAllWeights(HalvesWeights());
        form->Views().Flush();
    }
    void search(char32_t letter)
    {
        box->TargetBox()->setCurrentIndex(box->TargetBox()->findData(LetterToClass(letter)));
        QTest::mouseClick(box->FindButton(), Qt::LeftButton);
        box->WaitForSearch();
    }
    TBitmap glyph() const { return form->Image->picture().Canvas(); }

    TLessonsController *lessons = nullptr;
    TFewestFlipsBox *box = nullptr;
};

// Found, marked, applied as one step: one undo brings the glyph back whole,
// one redo the flips again.
TEST_F(FewestFlipsFormTest, FlipsFoundAreMarkedAndAppliedAsOneUndoableStep)
{
    createNetwork();
    const TBitmap before = glyph();
    ASSERT_EQ(form->Session().Network().Recognize(before), "Б");
    search(U'А');
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_TRUE(box->Found().has_value());
    const TFewestFlips found = *box->Found();
    ASSERT_TRUE(found.found) << box->Text().toStdString();
    EXPECT_EQ(found.pixels.size(), 2u);
    EXPECT_EQ(found.inked, 1);
    EXPECT_TRUE(found.Least());
    EXPECT_TRUE(box->Tile()->isVisibleTo(box));
    EXPECT_TRUE(box->ApplyButton()->isEnabled());
    EXPECT_TRUE(box->Text().startsWith("Чтобы сеть ответила «А» вместо «Б»")) << box->Text().toStdString();
    // Searching changed neither the glyph nor the network's answer.
    EXPECT_EQ(glyph(), before);

    QTest::mouseClick(box->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const TBitmap after = FlipPixels(before, found.pixels);
    EXPECT_EQ(glyph(), after);
    EXPECT_EQ(form->Session().Network().Recognize(glyph()), "А");
    EXPECT_TRUE(box->Text().contains("теперь отвечает «А»")) << box->Text().toStdString();
    EXPECT_FALSE(box->ApplyButton()->isEnabled());

    ASSERT_TRUE(form->UndoItem->isEnabled());
    form->UndoItem->trigger();
    EXPECT_EQ(glyph(), before);
    EXPECT_FALSE(form->UndoItem->isEnabled());
    form->RedoItem->trigger();
    EXPECT_EQ(glyph(), after);
}

// A glyph changed after the search, no network, and a search that runs out
// of work: each says so and changes nothing.
TEST_F(FewestFlipsFormTest, RefusalsSayWhyAndChangeNothing)
{
    QTest::mouseClick(box->FindButton(), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.last().startsWith("Сети нет")) << errors.last().toStdString();
    EXPECT_FALSE(box->Running());

    createNetwork();
    search(U'А');
    ASSERT_TRUE(box->ApplyButton()->isEnabled());
    TBitmap other = TickedBar();
    other.SetPixel(0, 31, clBlack);
    form->Image->setPicture(other);
    QTest::mouseClick(box->ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.last(), "Рисунок изменился после поиска: нажмите «Найти» снова.");
    EXPECT_EQ(glyph(), other);
    // Once the page follows the glyph, the marks go.
    form->Views().Flush();
    EXPECT_FALSE(box->ApplyButton()->isEnabled());
    EXPECT_FALSE(box->Tile()->isVisibleTo(box));

    box->Limits.readings = 10;
    search(U'Я');
    EXPECT_EQ(errors.size(), 2);
    EXPECT_FALSE(box->Found()->found);
    EXPECT_TRUE(box->Text().contains("Отведённая поиску работа кончилась")) << box->Text().toStdString();
    EXPECT_FALSE(box->ApplyButton()->isEnabled());
    EXPECT_EQ(glyph(), other);
}

} // namespace
