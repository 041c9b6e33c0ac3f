#pragma once

#include <QImage>
#include <QPushButton>

// A push button with an optional picture above its caption, the two centred
// together with 4 pixels between them. The picture's lower-left pixel gives
// the colour drawn as transparent; a disabled button shows the picture
// greyed (embossed).
class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)

public:
    explicit TBitBtn(QWidget *parent = nullptr);

    // A picture built into the program (":/name"); a missing one shows none.
    QString glyph() const { return glyph_; }
    void setGlyph(const QString &path);
    void setGlyphImage(const QImage &image);
    const QImage &glyphImage() const { return picture_; }

    // A free integer for the program's own use (the stop button's request).
    int Tag = 0;

    // The picture as the button draws it: transparent where the picture has
    // its lower-left pixel's colour; greyed when disabled is true.
    QImage glyphToDraw(bool disabled) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString glyph_;
    QImage picture_;
};
