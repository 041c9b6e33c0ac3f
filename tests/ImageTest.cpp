#include "platform/widgets/Image.h"

#include <QPalette>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct ShowCase {
    const char *name;
    TPicture picture;
    bool stretch;
    QRgb atCorner; // what the screen shows at (4, 4) and at (20, 20)
    QRgb atMiddle;
};

void PrintTo(const ShowCase &c, std::ostream *out)
{
    *out << c.name;
}

TBitmap blueBitmap(int side)
{
    TBitmap bitmap(side, side);
    bitmap.FillRect(0, 0, side, side, 0xFF0000);
    return bitmap;
}

TIcon transparentIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return TIcon{image};
}

const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);

// An image control of side by side pixels at the corner of a red 40 by 40
// window.
struct OnRedParent {
    explicit OnRedParent(int side)
    {
        parent.resize(40, 40);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, Qt::red);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        image.setGeometry(0, 0, side, side);
    }
    // What the screen shows after the control repaints itself through the
    // window's backing store, as it does between two samples of a run.
    QImage shown()
    {
        if (!parent.isVisible()) {
            parent.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
        }
        image.repaint();
        return parent.screen()->grabWindow(parent.winId()).toImage();
    }

    QWidget parent;
    TImage image{&parent};
};

class ImageShowTest : public testing::TestWithParam<ShowCase> {};

// The control sits on a red parent. It first shows a picture that covers it,
// then the case's picture: wherever that one does not cover the control with
// opaque pixels, the parent must show again.
TEST_P(ImageShowTest, ThePartsThePictureLeavesShowTheParent)
{
    const ShowCase &c = GetParam();
    OnRedParent screen(32);
    screen.image.setPicture(blueBitmap(32));
    ASSERT_EQ(screen.shown().pixel(20, 20), Blue);
    screen.image.setStretch(c.stretch);
    screen.image.setPicture(c.picture);
    const QImage shown = screen.shown();
    EXPECT_EQ(shown.pixel(4, 4), c.atCorner);
    EXPECT_EQ(shown.pixel(20, 20), c.atMiddle);
    EXPECT_EQ(shown.pixel(36, 36), Red);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ImageShowTest,
    testing::Values(ShowCase{"CoveringBitmap", blueBitmap(32), false, Blue, Blue},
                    ShowCase{"SmallerBitmap", blueBitmap(8), false, Blue, Red},
                    ShowCase{"SmallerBitmapStretched", blueBitmap(8), true, Blue, Blue},
                    ShowCase{"TransparentIcon", TPicture(transparentIcon()), false, Red, Red},
                    ShowCase{"TransparentIconStretched", TPicture(transparentIcon()), true, Red, Red},
                    ShowCase{"EmptyBitmap", TBitmap(), true, Red, Red},
                    ShowCase{"NoPicture", TPicture(), false, Red, Red}),
    [](const auto &info) { return std::string(info.param.name); });

// Growing the control past its picture uncovers the parent there.
TEST(ImageShow, GrowingPastThePictureShowsTheParent)
{
    OnRedParent screen(16);
    screen.image.setPicture(blueBitmap(16));
    screen.image.resize(32, 32);
    const QImage shown = screen.shown();
    EXPECT_EQ(shown.pixel(8, 8), Blue);
    EXPECT_EQ(shown.pixel(20, 20), Red);
}

} // namespace
