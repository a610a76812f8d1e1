#include "button_pictures.h"

#include "app/application_icon.h"

#include <QApplication>
#include <QBitmap>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kGlyphSize = 16;
constexpr int kScreenScales[] = {1, 2, 3};
const QColor kTransparentGlyphColour(0x80, 0x80, 0x00); // olive

// The arrays keep the names the pictures have, apart from the C
// library's exit() and the like.
namespace pictures {
#include "resources/exit.xpm"
#include "resources/preview.xpm"
#include "resources/print.xpm"
#include "resources/printer-setup.xpm"
} // namespace pictures

const char *const *pictureOf(ButtonPicture picture)
{
    switch (picture) {
    case ButtonPicture::PrinterSetup:
        return pictures::printer_setup;
    case ButtonPicture::Print:
        return pictures::print;
    case ButtonPicture::Preview:
        return pictures::preview;
    case ButtonPicture::Exit:
        break;
    }
    return pictures::exit;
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

QIcon speedButtonIcon(ButtonPicture picture)
{
    const QPixmap both(pictureOf(picture));
    QIcon icon;
    for (const auto &[mode, column] : {std::pair{QIcon::Normal, 0}, std::pair{QIcon::Disabled, 1}}) {
        QPixmap glyph = both.copy(column * kGlyphSize, 0, kGlyphSize, kGlyphSize);
        glyph.setMask(glyph.createMaskFromColor(kTransparentGlyphColour));
        for (int scale : kScreenScales)
            icon.addPixmap(scale == 1 ? glyph : enlargedPixelArt(glyph, scale), mode);
    }
    return icon;
}

namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The window's icon, drawn at a size of the icon theme when it is asked
// for and not kept: the window manager is handed every size once, and the
// window need not hold eight pictures up to 256 pixels square for that.
class DrawnIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // Each size drawn for itself; between them, the next larger one
        // scaled down, as for an icon of pictures.
        int drawn = kIconSizes[std::size(kIconSizes) - 1];
        for (int each : kIconSizes) {
            if (each >= std::max(size.width(), size.height())) {
                drawn = each;
                break;
            }
        }
        QPixmap picture = QPixmap::fromImage(drawApplicationIcon(drawn));
        if (picture.size() != size)
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || mode == QIcon::Active)
            return picture;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap picture = pixmap(rect.size() * scale, mode, state);
        picture.setDevicePixelRatio(scale);
        painter->drawPixmap(rect.topLeft(), picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int each : kIconSizes)
            sizes << QSize(each, each);
        return sizes;
    }

    QIconEngine *clone() const override { return new DrawnIconEngine; }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }
};

} // namespace

QIcon applicationIcon()
{
    return QIcon(new DrawnIconEngine);
}

namespace {

// The standard pictures of dialog buttons, recoloured to the palette's
// button text: Qt's fallbacks are black and vanish on a dark button.
class ReadableIconStyle : public QProxyStyle
{
public:
    // Over the style in use, whichever it is.
    ReadableIconStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        const QIcon icon = QProxyStyle::standardIcon(which, option, widget);
        if (!isDialogButton(which) || icon.isNull() || (!QIcon::themeName().isEmpty() && QIcon::hasThemeIcon(themeName(which))))
            return icon;
        const QPalette palette = widget ? widget->palette() : option ? option->palette : QApplication::palette();
        QIcon readable;
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                             QPalette::ButtonText);
            for (const QSize size : icon.availableSizes().isEmpty() ? QList<QSize>{QSize(16, 16)} : icon.availableSizes()) {
                QPixmap glyph = icon.pixmap(size);
                QPainter painter(&glyph);
                // Keep the glyph's shape, in the text's colour.
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                painter.fillRect(glyph.rect(), ink);
                painter.end();
                readable.addPixmap(glyph, mode);
            }
        }
        return readable;
    }

private:
    static bool isDialogButton(StandardPixmap which)
    {
        return which >= SP_DialogOkButton && which <= SP_DialogNoButton;
    }
    static QString themeName(StandardPixmap which)
    {
        switch (which) {
        case SP_DialogCancelButton:
        case SP_DialogCloseButton:
        case SP_DialogNoButton:
            return QStringLiteral("window-close");
        case SP_DialogOkButton:
        case SP_DialogYesButton:
        case SP_DialogApplyButton:
            return QStringLiteral("dialog-ok");
        default:
            return QStringLiteral("dialog-ok");
        }
    }
};

} // namespace

void useReadableButtonIcons()
{
    if (dynamic_cast<ReadableIconStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new ReadableIconStyle);
}
