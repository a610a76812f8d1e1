#include "button_pictures.h"

#include <QBitmap>
#include <QPixmap>

namespace {

constexpr int kGlyphSize = 16;
constexpr int kScreenScales[] = {1, 2, 3};
const QColor kTransparentGlyphColour(0x80, 0x80, 0x00); // olive

QString resourceOf(TButtonPicture picture)
{
    switch (picture) {
    case TButtonPicture::PrinterSetup:
        return QStringLiteral(":/grating/printer-setup.xpm");
    case TButtonPicture::Print:
        return QStringLiteral(":/grating/print.xpm");
    case TButtonPicture::Preview:
        return QStringLiteral(":/grating/preview.xpm");
    case TButtonPicture::Exit:
        break;
    }
    return QStringLiteral(":/grating/exit.xpm");
}

// `art` enlarged `factor` times with each pixel a square block, marked for
// a screen of that device pixel ratio.
QPixmap enlargedPixelArt(const QPixmap &art, int factor)
{
    QPixmap big = art.scaled(art.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    big.setDevicePixelRatio(factor);
    return big;
}

} // namespace

QIcon SpeedButtonIcon(TButtonPicture picture)
{
    const QPixmap both(resourceOf(picture));
    QIcon icon;
    for (const auto &[mode, column] : {std::pair{QIcon::Normal, 0}, std::pair{QIcon::Disabled, 1}}) {
        QPixmap glyph = both.copy(column * kGlyphSize, 0, kGlyphSize, kGlyphSize);
        glyph.setMask(glyph.createMaskFromColor(kTransparentGlyphColour));
        for (int scale : kScreenScales)
            icon.addPixmap(scale == 1 ? glyph : enlargedPixelArt(glyph, scale), mode);
    }
    return icon;
}

QIcon ApplicationIcon()
{
    const QPixmap art(QStringLiteral(":/grating/diffraction-grating.xpm"));
    QIcon icon;
    // The bands are two pixels wide, so halving keeps every colour.
    icon.addPixmap(art.scaled(art.size() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    for (int factor : {1, 2, 4, 8}) {
        QPixmap size = art.scaled(art.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        icon.addPixmap(size);
    }
    return icon;
}
