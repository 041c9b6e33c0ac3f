/*
 * Checks how a button turns its glyph image into the picture it draws, enabled or disabled. The
 * colour of the lower left pixel is the key that becomes transparent; the rest keeps its colours
 * or, when disabled, turns grey. A glyph that cannot be loaded gives a null image.
 */
#include "platform/widgets/BitBtn.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
// A white picture with a dark red square and a pale blue corner patch.
QImage picture()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 2; y < 5; ++y)
        for (int x = 2; x < 5; ++x)
            image.setPixel(x, y, qRgb(128, 0, 0));
    image.setPixel(8, 1, qRgb(220, 230, 255));
    return image;
}
}

TEST(BitBtnTest, LowerLeftPixelsColourIsTransparent)
{
    TBitBtn button;
    button.setGlyphImage(picture());
    const QImage drawn = button.glyphToDraw(false);
    EXPECT_EQ(qAlpha(drawn.pixel(0, 9)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(9, 0)), 0);
    EXPECT_EQ(drawn.pixel(3, 3), qRgb(128, 0, 0));
    EXPECT_EQ(drawn.pixel(8, 1), qRgb(220, 230, 255));

    QImage framed = picture();
    // White is then an ordinary colour: (3, 3) in the square vanishes and the white (5, 5) stays
    // opaque, which also shows that the second glyph replaced the first.
    framed.setPixel(0, 9, qRgb(128, 0, 0)); // now the dark red is the key
    button.setGlyphImage(framed);
    EXPECT_EQ(qAlpha(button.glyphToDraw(false).pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(button.glyphToDraw(false).pixel(5, 5)), 255);
}

TEST(BitBtnTest, DisabledPictureIsGreyedWithoutItsColours)
{
    TBitBtn button;
    button.setGlyphImage(picture());
    const QImage drawn = button.glyphToDraw(true);
    EXPECT_EQ(qAlpha(drawn.pixel(0, 9)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(3, 3)), 255);
    EXPECT_EQ(drawn.pixel(3, 3), button.palette().color(QPalette::Dark).rgb());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // Transparent pixels are skipped because their colour does not show; the pale blue
            // patch is what would betray a hue that was kept.
            const QRgb c = drawn.pixel(x, y);
            if (qAlpha(c)) {
                EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << x << "," << y;
            }
        }
}

TEST(BitBtnTest, NoPictureDrawsNothing)
{
    TBitBtn button;
    button.setGlyph(":/no-such-picture.bmp");
    EXPECT_TRUE(button.glyphImage().isNull());
    EXPECT_TRUE(button.glyphToDraw(true).isNull());
}
