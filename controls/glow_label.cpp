#include "glow_label.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kCaptionLimit = 255;

} // namespace

GlowLabel::GlowLabel(QWidget *parent)
    : QLabel(parent)
{
    // Whatever Qt's label would draw, this one draws itself.
    setTextFormat(Qt::PlainText);
}

void GlowLabel::setGlowOn(bool on)
{
    m_glowOn = on;
    m_glowing = on;
    repaint(); // at once, not at the next event loop turn
}

void GlowLabel::setGlowColor(QColor color)
{
    if (color == m_glowColor)
        return;
    m_glowColor = color;
    update();
}

void GlowLabel::setTransparent(bool on)
{
    if (on == m_transparent)
        return;
    m_transparent = on;
    update();
}

void GlowLabel::setShowAccelChar(bool on)
{
    if (on == m_showAccelChar)
        return;
    m_showAccelChar = on;
    update();
}

void GlowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter);
}

void GlowLabel::paint(QPainter &painter) const
{
    if (!m_transparent)
        painter.fillRect(rect(), palette().color(backgroundRole()));
    // The caption starts at the top and wraps at word boundaries whatever
    // the label's own vertical alignment and word-wrap settings say.
    const int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextExpandTabs
        | Qt::TextWordWrap;
    drawCaption(painter, rect(), flags);
}

void GlowLabel::drawCaption(QPainter &painter, const QRect &r, int flags) const
{
    const QString caption = text().left(kCaptionLimit);
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    painter.setFont(font());
    if (m_glowing && isEnabled() && m_glowSize != 0)
        drawGlow(painter, r, flags, caption);
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, foregroundRole()) : QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(r, flags, caption);
}

void GlowLabel::drawGlow(QPainter &painter, const QRect &r, int flags, const QString &caption) const
{
    // The halo is the caption grown by glowSize pixels every way, counted
    // in the device's own pixels (glowSize times its pixel ratio) so that it
    // is the same halo on a screen of any scale, fading towards its rim.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const int reach = std::max(1, int(std::lround(std::abs(m_glowSize) * ratio)));
    const QSize pixels = (QSizeF(r.size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    QImage text(pixels, QImage::Format_ARGB32_Premultiplied);
    text.setDevicePixelRatio(ratio);
    text.fill(Qt::transparent);
    {
        QPainter p(&text);
        p.setFont(font());
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), r.size()), flags, caption);
    }
    // Each pixel takes the strongest of the caption's pixels around it,
    // weighed by how far away they are.
    struct Offset { int dx, dy, weight; };
    std::vector<Offset> disc;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const double d = std::hypot(dx, dy);
            if (d <= reach + 0.5)
                disc.push_back({dx, dy, int(std::lround(255 * (1 - d / (reach + 1))))});
        }
    }
    const QColor colour = m_glowColor;
    QImage halo(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(halo.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            int alpha = 0;
            for (const Offset &o : disc) {
                const int sx = x + o.dx, sy = y + o.dy;
                if (sx < 0 || sy < 0 || sx >= pixels.width() || sy >= pixels.height())
                    continue;
                const int a = qAlpha(reinterpret_cast<const QRgb *>(text.constScanLine(sy))[sx]) * o.weight / 255;
                alpha = std::max(alpha, a);
            }
            out[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
        }
    }
    halo.setDevicePixelRatio(ratio);
    painter.drawImage(r.topLeft(), halo);
}

void GlowLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (!m_mouseGlow)
        return;
    m_glowing = true;
    update();
}

void GlowLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (!m_mouseGlow)
        return;
    m_glowing = false;
    update();
}
