#include "glow_label.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kCaptionLimit = 255;

} // namespace

TGlowLabel::TGlowLabel(QWidget *parent)
    : QLabel(parent)
{
    // Whatever Qt's label would draw, this one draws itself.
    setTextFormat(Qt::PlainText);
}

void TGlowLabel::SetGlowOn(bool on)
{
    FGlowOn = on;
    FGlowing = on;
    repaint(); // at once, not at the next event loop turn
}

void TGlowLabel::SetGlowColor(TColor color)
{
    if (color == FGlowColor)
        return;
    FGlowColor = color;
    update();
}

void TGlowLabel::SetTransparent(bool on)
{
    if (on == FTransparent)
        return;
    FTransparent = on;
    update();
}

void TGlowLabel::SetShowAccelChar(bool on)
{
    if (on == FShowAccelChar)
        return;
    FShowAccelChar = on;
    update();
}

void TGlowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Paint(painter);
}

void TGlowLabel::Paint(QPainter &painter) const
{
    if (!FTransparent)
        painter.fillRect(rect(), palette().color(backgroundRole()));
    // The caption starts at the top and wraps at word boundaries whatever
    // the label's own vertical alignment and word-wrap settings say.
    const int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextExpandTabs
        | Qt::TextWordWrap;
    DrawCaption(painter, rect(), flags);
}

void TGlowLabel::DrawCaption(QPainter &painter, const QRect &r, int flags) const
{
    const QString caption = text().left(kCaptionLimit);
    if (FShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    painter.setFont(font());
    if (FGlowing && isEnabled() && FGlowSize != 0)
        DrawGlow(painter, r, flags, caption);
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, foregroundRole()) : ColorToQColor(clGrayText));
    painter.drawText(r, flags, caption);
}

void TGlowLabel::DrawGlow(QPainter &painter, const QRect &r, int flags, const QString &caption) const
{
    // The halo is the caption grown by GlowSize pixels every way, counted
    // in the device's own pixels (GlowSize times its pixel ratio) so that it
    // is the same halo on a screen of any scale, fading towards its rim.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const int reach = std::max(1, int(std::lround(std::abs(FGlowSize) * ratio)));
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
    struct TOffset { int dx, dy, weight; };
    std::vector<TOffset> disc;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const double d = std::hypot(dx, dy);
            if (d <= reach + 0.5)
                disc.push_back({dx, dy, int(std::lround(255 * (1 - d / (reach + 1))))});
        }
    }
    const QColor colour = ColorToQColor(FGlowColor);
    QImage halo(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(halo.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            int alpha = 0;
            for (const TOffset &o : disc) {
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

void TGlowLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (!FMouseGlow)
        return;
    FGlowing = true;
    update();
}

void TGlowLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (!FMouseGlow)
        return;
    FGlowing = false;
    update();
}
