#include "spin_edit.h"

#include "controls/integer_text.h"
#include "controls/validating_edit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <limits>

namespace {

constexpr char16_t kBackspace = 8;

bool isDigitOrSign(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('+');
}

// The box's rule for its text: digits and signs only, and either empty, a
// lone sign or a number by the conversion rule, which is what Value reads.
bool isSpinText(const QString &text)
{
    if (!std::all_of(text.begin(), text.end(), isDigitOrSign))
        return false;
    return text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+") || TryStrToInt(text, nullptr);
}

// The text part of the box: a validating edit that types digits, signs and
// Backspace and judges every change by the box's rule.
class TSpinText : public TCommonEdit
{
public:
    explicit TSpinText(TSpinEdit *box)
        : TCommonEdit(box)
        , m_box(box)
    {
        // Qt's own name for a spin box's edit, which keeps it out of the
        // accessible tree: the box speaks for its text.
        setObjectName(QStringLiteral("qt_spinbox_lineedit"));
        // The box selects on arrival itself, by its own AutoSelect.
        SetAutoSelect(false);
        // The desktop's text colour, as the platform's spin box has it.
        SetColorNormal(clWindowText);
        SetColorWarning(clWindowText);
        SetTextColor(clWindowText);
    }

protected:
    TKeyClass ClassifyKey(QChar key) override
    {
        if (key.unicode() == kBackspace)
            return kcErase;
        return isDigitOrSign(key) ? kcInsert : kcReject;
    }

    bool IsValidText() override { return isSpinText(FProspectiveText); }

    bool IsKeyAllowed(QChar key) override
    {
        if (TCommonEdit::IsKeyAllowed(key))
            return true;
        if (key.isPrint()) {
            QApplication::beep();
            emit m_box->KeyRefused();
        }
        return false;
    }

private:
    TSpinEdit *m_box;
};

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    auto *edit = new TSpinText(this);
    setLineEdit(edit);
    // Qt's spin box takes no drops; this one judges a drop as a paste.
    edit->setAcceptDrops(true);
    SetValue(0);
    // A screen reader hears the value as shown, typed or stepped.
    connect(edit, &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent changed(this, Value());
        QAccessible::updateAccessibility(&changed);
    });
}

TCommonEdit *TSpinEdit::TextEdit() const
{
    return static_cast<TCommonEdit *>(lineEdit());
}

int TSpinEdit::MaxLength() const
{
    return TextEdit()->MaxLength();
}

void TSpinEdit::SetMaxLength(int length)
{
    TextEdit()->SetMaxLength(length);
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

bool TSpinEdit::EditValue(int64_t value)
{
    return TextEdit()->ReplaceRange(0, int(text().size()), QString::number(CheckValue(value)));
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
    return isSpinText(input) ? QValidator::Acceptable : QValidator::Invalid;
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Qt's spin box clears itself on Ctrl+U under X11, past any check;
    // here that is an erase like the others.
    if (event->key() == Qt::Key_U && event->modifiers() == Qt::ControlModifier
        && QGuiApplication::platformName() == QLatin1String("xcb")) {
        TextEdit()->ReplaceRange(0, int(text().size()), {});
        event->accept();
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

void TSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The edit's own menu, whose commands pass the check, and the arrows'.
    QMenu *menu = TextEdit()->CreateContextMenu();
    menu->addSeparator();
    QAction *up = menu->addAction(tr("&Step up"));
    up->setObjectName(QStringLiteral("step-up"));
    connect(up, &QAction::triggered, this, [this] { stepBy(1); });
    QAction *down = menu->addAction(tr("Step &down"));
    down->setObjectName(QStringLiteral("step-down"));
    connect(down, &QAction::triggered, this, [this] { stepBy(-1); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(QPoint(width() / 2, height() / 2));
    menu->popup(at);
    event->accept();
}
