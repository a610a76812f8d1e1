#pragma once

#include <QColor>

#include <QLabel>

// A label that draws its caption with a halo: the caption grown by
// glowSize pixels every way (at the screen's own resolution) in glowColor,
// under the text itself. The glow is
// on for good (glowOn) or while the pointer is over the label (mouseGlow).
class GlowLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool mouseGlow READ mouseGlow WRITE setMouseGlow)
    Q_PROPERTY(bool glowOn READ glowOn WRITE setGlowOn)
    Q_PROPERTY(int glowSize READ glowSize WRITE setGlowSize)
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool showAccelChar READ showAccelChar WRITE setShowAccelChar)

public:
    explicit GlowLabel(QWidget *parent = nullptr);

    bool mouseGlow() const { return m_mouseGlow; }
    void setMouseGlow(bool on) { m_mouseGlow = on; }
    bool glowOn() const { return m_glowOn; }
    void setGlowOn(bool on);
    int glowSize() const { return m_glowSize; }
    void setGlowSize(int size) { m_glowSize = size; } // shows at the next paint
    QColor glowColor() const { return m_glowColor; }
    void setGlowColor(QColor color);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool on);

    bool glowing() const { return m_glowing; }

    // Everything the label shows, drawn onto any painter: the screen, an
    // image, a printer.
    void paint(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void drawCaption(QPainter &painter, const QRect &r, int flags) const;
    void drawGlow(QPainter &painter, const QRect &r, int flags, const QString &caption) const;

    bool m_glowing = false;
    int m_glowSize = 1;
    QColor m_glowColor = Qt::white;
    bool m_mouseGlow = false;
    bool m_glowOn = false;
    bool m_transparent = false;
    bool m_showAccelChar = true;
};
