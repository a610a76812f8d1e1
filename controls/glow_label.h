#pragma once

#include "grating/tcolor.h"

#include <QLabel>

// A label that draws its caption with a halo: the caption grown by
// GlowSize pixels every way (at the screen's own resolution) in GlowColor,
// under the text itself. The glow is
// on for good (GlowOn) or while the pointer is over the label (MouseGlow).
class TGlowLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool MouseGlow READ MouseGlow WRITE SetMouseGlow)
    Q_PROPERTY(bool GlowOn READ GlowOn WRITE SetGlowOn)
    Q_PROPERTY(int GlowSize READ GlowSize WRITE SetGlowSize)
    Q_PROPERTY(uint GlowColor READ GlowColor WRITE SetGlowColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)

public:
    explicit TGlowLabel(QWidget *parent = nullptr);

    bool MouseGlow() const { return FMouseGlow; }
    void SetMouseGlow(bool on) { FMouseGlow = on; }
    bool GlowOn() const { return FGlowOn; }
    void SetGlowOn(bool on);
    int GlowSize() const { return FGlowSize; }
    void SetGlowSize(int size) { FGlowSize = size; } // shows at the next paint
    TColor GlowColor() const { return FGlowColor; }
    void SetGlowColor(TColor color);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool on);

    bool Glowing() const { return FGlowing; }

    // Everything the label shows, drawn onto any painter: the screen, an
    // image, a printer.
    void Paint(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void DrawCaption(QPainter &painter, const QRect &r, int flags) const;
    void DrawGlow(QPainter &painter, const QRect &r, int flags, const QString &caption) const;

    bool FGlowing = false;
    int FGlowSize = 1;
    TColor FGlowColor = clWhite;
    bool FMouseGlow = false;
    bool FGlowOn = false;
    bool FTransparent = false;
    bool FShowAccelChar = true;
};
