#include "spin_edit.h"

#include "controls/integer_text.h"
#include "controls/length_limit.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

bool isDigitOrSign(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('+');
}

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    SetValue(0);
    // A screen reader hears the value as shown, typed or stepped.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent changed(this, Value());
        QAccessible::updateAccessibility(&changed);
    });
}

int TSpinEdit::MaxLength() const
{
    return LengthLimit(*lineEdit());
}

void TSpinEdit::SetMaxLength(int length)
{
    SetLengthLimit(*lineEdit(), length);
}

int TSpinEdit::Value() const
{
    int32_t value = 0;
    return TryStrToInt(text(), &value) ? value : FMinValue;
}

void TSpinEdit::SetValue(int value)
{
    lineEdit()->setText(QString::number(CheckValue(value)));
}

int TSpinEdit::CheckValue(int64_t value) const
{
    // Equal bounds mean no range at all.
    if (FMaxValue != FMinValue)
        value = std::clamp<int64_t>(value, FMinValue, FMaxValue);
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TSpinEdit::stepBy(int steps)
{
    SetValue(CheckValue(int64_t(Value()) + int64_t(steps) * FIncrement));
    if (FAutoSelect)
        selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TSpinEdit::validate(QString &input, int &) const
{
    return std::all_of(input.begin(), input.end(), isDigitOrSign) ? QValidator::Acceptable : QValidator::Invalid;
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && !typed.isEmpty() && typed.at(0).isPrint() && !std::all_of(typed.begin(), typed.end(), isDigitOrSign)) {
        QApplication::beep();
        emit KeyRefused();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::focusInEvent(QFocusEvent *event)
{
    if (FAutoSelect) {
        QAbstractSpinBox::focusInEvent(event);
        return;
    }
    // The spin box selects everything on Tab by itself; not when AutoSelect is off.
    QFocusEvent plain(event->type(), Qt::OtherFocusReason);
    QAbstractSpinBox::focusInEvent(&plain);
}

void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const int value = Value();
    if (CheckValue(value) != value)
        SetValue(value);
}
