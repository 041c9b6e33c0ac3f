/*
 * Checks the about window that stands beside the main form: how it opens, hides and reopens, its
 * fixed layout, and the address its contact link opens. The menu item N4 shows it, while its
 * button and the window's own close only hide it, so one object serves throughout. Links opened
 * are read from openedUrls and failures from errors.
 */
#include "MainFormFixture.h"

#include "platform/widgets/BitBtn.h"
#include "platform/widgets/LinkLabel.h"

#include <QLabel>
#include <QTest>

TEST_F(MainFormTest, AboutIsCreatedHiddenAndShownAsOneWindow)
{
    form->show();
    EXPECT_FALSE(about->isVisible());
    form->N4->trigger();
    EXPECT_TRUE(about->isVisible());
    form->N4->trigger();
    EXPECT_TRUE(about->isVisible());
    // A second trigger that built another window would leave the first one visible too, so visible
    // windows are counted by class name: one window gives 1, a duplicate would give 2.
    int shown = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        shown += window->isVisible() && window->inherits("TAboutForm");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainFormTest, AboutHidesOnOkAndComesBackWhereItWasLeft)
{
    form->N4->trigger();
    about->move(100, 120);
    about->resize(400, 380);
    // Read back after the move and resize, so that the comparisons below use the place the window
    // really took.
    const QRect placed = about->geometry();
    QTest::mouseClick(about->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    form->N4->trigger();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->geometry(), placed);

    // Closing the window must hide it without deleting it or losing its place, just as OK does,
    // since about is used again below.
    about->close();
    EXPECT_FALSE(about->isVisible());
    form->N4->trigger();
    EXPECT_EQ(about->geometry(), placed);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainFormTest, AboutHasItsLayout)
{
    EXPECT_EQ(about->windowTitle(), "О программе Velmik OCR");
    EXPECT_EQ(about->pos(), QPoint(428, 292));
    // Closing this window must not count towards Qt's quitting when the last window closes.
    EXPECT_FALSE(about->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(about->Image1->geometry(), QRect(0, 0, 273, 41));
    EXPECT_EQ(about->BitBtn1->geometry(), QRect(184, 272, 75, 25));
    EXPECT_EQ(about->BitBtn1->text(), "OK");
    EXPECT_FALSE(about->BitBtn1->isDefault());
    const QList<std::pair<QLabel *, const char *>> texts{
        {about->Label1, "Программа Velmik OCR"},       {about->Label2, "разработанна для демонстрации"},
        {about->Label3, "принцыпов распознавания образов."}, {about->Label8, "Разработчики:"},
        {about->Label9, "Программа используется"},      {about->Label10, "вместе с презентацией"},
        {about->Label11, "и обсалютна бесплатна."}};
    for (const auto &[label, text] : texts)
        EXPECT_EQ(label->text(), QString::fromUtf8(text)) << label->objectName().toStdString();
    EXPECT_TRUE(about->Label7->font().underline());
    EXPECT_EQ(about->Label7->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainFormTest, ContactLinkOpensAMailtoUrlWithAPercentEncodedUtf8Subject)
{
    about->show();
    QTest::mouseClick(about->Label7, Qt::LeftButton);
    ASSERT_EQ(openedUrls.size(), 1);
    const QUrl url = openedUrls.first();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_TRUE(url.path().endsWith("@example.org")) << url.path().toStdString();
    // The encoded form shows the bytes themselves: В is D0 92 in UTF-8, hence %D0%92, and a space
    // is %20, not a plus sign.
    const QByteArray encoded = url.toEncoded();
    EXPECT_TRUE(encoded.contains("?subject=%D0%92%D0%BE%D0%BF%D1%80%D0%BE%D1%81%D1%8B%20%D0%B8%20"))
        << encoded.toStdString();
    EXPECT_EQ(url.query(QUrl::FullyDecoded), "subject=Вопросы и предложения по программе Velmik OCR");

    // Clicks elsewhere do nothing.
    QTest::mouseClick(about->Label1, Qt::LeftButton);
    QTest::mouseClick(about->Image1, Qt::LeftButton);
    EXPECT_EQ(openedUrls.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
}
