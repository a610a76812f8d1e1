#include "glow_label.h"

#include <QPainter>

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
    if (FGlowing && isEnabled()) {
        const int g = FGlowSize;
        painter.setPen(ColorToQColor(FGlowColor));
        for (const QPoint offset : {QPoint(g, g), QPoint(-g, -g), QPoint(-g, g), QPoint(g, -g)})
            painter.drawText(r.translated(offset), flags, caption);
    }
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, foregroundRole()) : ColorToQColor(clGrayText));
    painter.drawText(r, flags, caption);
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
