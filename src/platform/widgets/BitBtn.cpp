/*
 * Paints a push button with its picture above the caption. Both setters end in storing the picture
 * unaltered and requesting a repaint; each paint then derives the transparent or embossed copy
 * afresh through glyphToDraw, so it follows the current enabled state and palette. Without a
 * picture, QPushButton paints itself.
 */
#include "platform/widgets/BitBtn.h"

#include "platform/widgets/Image.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int Spacing = 4;

QImage transparentFrom(const QImage &picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque here and in the comparison below, so only red, green and blue
    // decide a match. The picture must not be null, as this pixel is read unconditionally.
    const QRgb key = image.pixel(0, image.height() - 1) | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
    }
    return image;
}

// The classic disabled picture: the dark parts of the picture embossed,
// a highlight line one pixel down and right under a shadow-coloured copy.
QImage embossed(const QImage &transparent, const QPalette &palette)
{
    QImage mask(transparent.size(), QImage::Format_ARGB32);
    mask.fill(0);
    for (int y = 0; y < transparent.height(); ++y)
        for (int x = 0; x < transparent.width(); ++x) {
            const QRgb c = transparent.pixel(x, y);
            if (qAlpha(c) != 0 && qGray(c) < 192)
                mask.setPixel(x, y, 0xFF000000u);
        }
    QImage out(transparent.width() + 1, transparent.height() + 1, QImage::Format_ARGB32);
    out.fill(0);
    QPainter painter(&out);
    auto tinted = [&](const QColor &colour) {
        QImage layer = mask;
        QPainter p(&layer);
        // SourceIn keeps the mask's alpha and replaces its black with colour, so only masked
        // pixels are tinted.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(layer.rect(), colour);
        return layer;
    };
    // The highlight goes first so that the shadow copy covers it where they overlap.
    painter.drawImage(1, 1, tinted(palette.color(QPalette::Light)));
    painter.drawImage(0, 0, tinted(palette.color(QPalette::Dark)));
    painter.end();
    return out.copy(0, 0, transparent.width(), transparent.height());
}
}

TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent) {}

void TBitBtn::setGlyph(const QString &path)
{
    glyph_ = path;
    setGlyphImage(LoadResourcePicture(path).toQImage());
}

void TBitBtn::setGlyphImage(const QImage &image)
{
    picture_ = image;
    update();
}

QImage TBitBtn::glyphToDraw(bool disabled) const
{
    if (picture_.isNull())
        return {};
    const QImage transparent = transparentFrom(picture_);
    return disabled ? embossed(transparent, palette()) : transparent;
}

void TBitBtn::paintEvent(QPaintEvent *event)
{
    if (picture_.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the button itself; both parts are placed
    // by hand below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QImage picture = glyphToDraw(!isEnabled());
    const QFontMetrics metrics = fontMetrics();
    const int textHeight = metrics.height();
    const int total = picture.height() + Spacing + textHeight;
    // Height 60, picture 24 and text 16 give total 44 and top 8, with the text at 36; pressed,
    // these become 9 and 37.
    int top = (height() - total) / 2;
    if (isDown())
        top += 1;
    const int shift = isDown() ? 1 : 0;
    painter.drawImage((width() - picture.width()) / 2 + shift, top, picture);
    const QRect textRect(shift, top + picture.height() + Spacing, width(), textHeight);
    style()->drawItemText(&painter, textRect, Qt::AlignHCenter | Qt::AlignTop, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
}
