/*
 * Turns a TColor into a QColor, through the current application palette when a clSystemColor bit
 * is set, else by unpacking its bytes.
 */
#include "tcolor.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

QColor ColorToQColor(TColor color)
{
    if (color & clSystemColor) {
        const QPalette palette = QGuiApplication::palette();
        switch (color) {
        case clGrayText:
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        case clBtnFace:
            return palette.color(QPalette::Button);
        default: // clWindowText and any other: the text colour
            return palette.color(QPalette::WindowText);
        }
    }
    // Red sits in the lowest byte: 0x0000FF gives pure red.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
