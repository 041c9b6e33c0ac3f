#include "MainFormFixture.h"
#include "NetSnapshot.h"

#include "GlyphSupport.h"
#include "letters/Alphabet.h"
#include "platform/widgets/ErrorBox.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

namespace {

// The main window with "Т" in its glyph, and the lessons of its views.
class LessonsFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        lessons = &form->Views().Lessons();
        form->Image->setPicture(DrawnTe());
        form->SaveDialog.setRunner([this](QFileDialog &dialog) {
            dialog.selectFile(folder.filePath("урок.net"));
            return true;
        });
    }
    // A whole-glyph network whose every weight is 0: every output is 1/2.
    void createZeroWholeNetwork()
    {
        form->SelectKind(TNetKind::Whole);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->Session().Network().SetAllWeights(std::vector<double>(33 * 1024, 0.0));
    }

    TLessonsController *lessons = nullptr;
    QTemporaryDir folder;
};

TEST_F(LessonsFormTest, ItemsStandInTheirMenus)
{
    EXPECT_TRUE(form->ViewMenu->actions().contains(lessons->WhyItem()));
    EXPECT_EQ(lessons->WhyItem()->text(), "Почему эта буква?");
    EXPECT_TRUE(form->NetMenu->actions().contains(lessons->StepItem()));
    EXPECT_TRUE(form->NetMenu->actions().contains(lessons->UndoItem()));
    EXPECT_FALSE(lessons->UndoItem()->isEnabled());
}

// Each refusal says why in the error box and changes no weight, and the
// network's record stays as it was.
TEST_F(LessonsFormTest, StepRefusalsSayWhyAndTeachNothing)
{
    // With no network the item waits for one; asked all the same, the step
    // is refused.
    form->RightAnswerEdit->setText("Т");
    EXPECT_FALSE(lessons->StepItem()->isEnabled());
    Guard([this] { lessons->TakeStep(); });
    EXPECT_EQ(errors, QStringList{"Сеть не создана."});

    createZeroWholeNetwork();
    EXPECT_TRUE(lessons->StepItem()->isEnabled());
    const struct {
        const char *answer;
        const char *message;
    } rows[] = {
        {"", "Шаг обучения: не задан правильный ответ."},
        {"W", "Шаг обучения: правильный ответ должен быть одной из 33 русских букв."},
        {"5", "Шаг обучения: правильный ответ должен быть одной из 33 русских букв."},
    };
    for (const auto &row : rows) {
        errors.clear();
        form->RightAnswerEdit->setText(QString::fromUtf8(row.answer));
        lessons->StepItem()->trigger();
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(row.message)}) << row.answer;
    }
    EXPECT_TRUE(sameBits(form->Session().Network().AllWeights(), std::vector<double>(33 * 1024, 0.0)));
    EXPECT_FALSE(form->Session().Record().Unsaved());
    EXPECT_FALSE(lessons->HoldsStep());

    errors.clear();
    Guard([this] { lessons->UndoStep(); });
    EXPECT_EQ(errors, QStringList{"Отменять нечего: шага обучения не было."});
}

// A step shows the change of every moved letter as the teaching rule gives
// it, and the outputs before and after; the record calls the network
// changed, and the undo puts every weight back and the record with them.
TEST_F(LessonsFormTest, StepShowsTheRulesChangeAndUndoRestoresExactly)
{
    createZeroWholeNetwork();
    form->Session().Network().Recognize(DrawnTe());
    const std::vector<double> inputs = form->Session().Network().State().inputs;
    form->RightAnswerEdit->setText("т");
    lessons->StepItem()->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_TRUE(lessons->HoldsStep());
    EXPECT_TRUE(lessons->UndoItem()->isEnabled());
    EXPECT_TRUE(form->Session().Record().Unsaved());
    EXPECT_EQ(form->StatusText()->text(), "Шаг обучения: рисунок выучен как «Т».");

    TNetworkView *view = form->Views().NetworkView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    const TStepView *page = lessons->StepView();
    EXPECT_TRUE(view->Pages()->currentWidget()->isAncestorOf(page));
    // Error ±1/2 at the network's rate: "Т" gains rate/2 of each input, the others lose it.
    const double change = form->Session().WholeNetwork().Rate() / 2;
    ASSERT_EQ(page->Tiles().size(), 33u);
    const int te = LetterToClass(U'Т');
    for (int k = 1; k <= 33; ++k) {
        const TValueMap &map = page->Tiles()[std::size_t(k - 1)]->Map();
        EXPECT_EQ(map.title, LetterText(k) + (k == te ? " ↑" : " ↓"));
        for (std::size_t i = 0; i < 1024; ++i)
            ASSERT_EQ(map.values[i], (k == te ? change : -change) * inputs[i]) << k << ' ' << i;
    }
    const QStringList outputs = page->Outputs()->Text().split(u'\n');
    ASSERT_EQ(outputs.size(), 33);
    EXPECT_TRUE(outputs[te - 1].startsWith("Т: 50,0% → ")) << outputs[te - 1].toStdString();
    EXPECT_FALSE(outputs[te - 1].startsWith("Т: 50,0% → 50,0%"));
    // The sums before the sigmoid, 0 before the step, beside the outputs.
    EXPECT_TRUE(outputs[te - 1].contains("(сумма 0,00 → +")) << outputs[te - 1].toStdString();
    EXPECT_TRUE(outputs[0].contains("(сумма 0,00 → -")) << outputs[0].toStdString();

    QTest::mouseClick(page->UndoButton(), Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(sameBits(form->Session().Network().AllWeights(), std::vector<double>(33 * 1024, 0.0)));
    EXPECT_FALSE(form->Session().Record().Unsaved());
    EXPECT_FALSE(lessons->UndoItem()->isEnabled());
    EXPECT_TRUE(page->Tiles().empty());
}

// Teaching after the step makes its undo a lie: refused, nothing changes.
TEST_F(LessonsFormTest, UndoIsRefusedOnceTheNetworkChangedAgain)
{
    createZeroWholeNetwork();
    form->RightAnswerEdit->setText("Т");
    lessons->TakeStep();
    form->Session().Network().TeachOnce(DrawnTe(), "Г");
    const std::vector<double> taught = form->Session().Network().AllWeights();
    lessons->UndoItem()->trigger();
    EXPECT_EQ(errors, QStringList{"Отменить шаг нельзя: сеть изменилась после него."});
    EXPECT_TRUE(sameBits(form->Session().Network().AllWeights(), taught));
    EXPECT_FALSE(lessons->UndoItem()->isEnabled());
}

// Several steps are undone one by one, back to where stepping began, each
// weight as it was; a run or a new network ends what can be undone.
TEST_F(LessonsFormTest, EveryStepIsUndoneBackToWhereSteppingBegan)
{
    createZeroWholeNetwork();
    std::vector<std::vector<double>> weights{form->Session().Network().AllWeights()};
    for (const char *letter : {"Т", "Г", "П"}) {
        form->RightAnswerEdit->setText(QString::fromUtf8(letter));
        lessons->StepItem()->trigger();
        weights.push_back(form->Session().Network().AllWeights());
    }
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(lessons->Steps(), 3);
    for (int left = 2; left >= 0; --left) {
        lessons->UndoItem()->trigger();
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_EQ(lessons->Steps(), left);
        EXPECT_TRUE(sameBits(form->Session().Network().AllWeights(), weights[std::size_t(left)])) << left;
    }
    EXPECT_FALSE(lessons->UndoItem()->isEnabled());
    EXPECT_FALSE(form->Session().Record().Unsaved());

    lessons->TakeStep();
    lessons->TakeStep();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    EXPECT_EQ(lessons->Steps(), 0);
    EXPECT_FALSE(lessons->UndoItem()->isEnabled());
}

// The page explains the window's glyph, and follows it when it changes.
TEST_F(LessonsFormTest, WhyPageFollowsTheGlyph)
{
    lessons->WhyItem()->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(lessons->WhyView()->findChild<QLabel *>("WhyHeading")->text().startsWith("Сети нет"));

    form->SelectKind(TNetKind::Whole);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    std::vector<double> weights(33 * 1024);
    for (std::size_t n = 0; n < weights.size(); ++n)
        weights[n] = 0.01 * std::sin(double(n) * 0.37);
    form->Session().Network().SetAllWeights(weights);
    form->Views().Flush();
    const QString te = lessons->WhyView()->Text();
    EXPECT_TRUE(te.startsWith("Ответ — ")) << te.toStdString();
    ASSERT_EQ(lessons->WhyView()->Tiles().size(), 4u);
    EXPECT_FALSE(lessons->WhyView()->Tiles()[3]->toolTip().isEmpty());

    TBitmap other(32, 32);
    other.FillRect(0, 0, 32, 32, clWhite);
    other.FillRect(2, 2, 30, 30, clBlack);
    form->Image->setPicture(other);
    form->Views().Flush();
    EXPECT_NE(lessons->WhyView()->Text(), te);
    // What the page says is what the network answers for the glyph.
    const QString answer = form->Session().Network().Recognize(other);
    EXPECT_TRUE(lessons->WhyView()->Text().startsWith("Ответ — " + answer + ":")) << lessons->WhyView()->Text().toStdString();
}

} // namespace

namespace {

// A step that leaves some letters' weights as they were keeps every letter
// at its place in the alphabet: 33 maps, the unchanged ones empty.
TEST_F(LessonsFormTest, StepPageKeepsEveryAlphabetPlace)
{
    createZeroWholeNetwork();
    const int te = LetterToClass(U'Т');
    // "Т" already gives its target, 1, exactly: the step leaves its weights.
    std::vector<double> weights(33 * 1024, 0.0);
    std::fill(weights.begin() + (te - 1) * 1024, weights.begin() + te * 1024, 2.0);
    form->Session().Network().SetAllWeights(weights);
    form->Session().Network().Recognize(DrawnTe());
    form->RightAnswerEdit->setText("Т");
    lessons->StepItem()->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const TStepView *page = lessons->StepView();
    ASSERT_EQ(page->Tiles().size(), 33u);
    for (int k = 1; k <= 33; ++k) {
        SCOPED_TRACE(k);
        const TValueMap &map = page->Tiles()[std::size_t(k - 1)]->Map();
        EXPECT_EQ(map.title, LetterText(k) + (k == te ? " =" : " ↓"));
        const bool still = std::all_of(map.values.begin(), map.values.end(), [](double v) { return v == 0.0; });
        EXPECT_EQ(still, k == te);
    }
}

} // namespace
