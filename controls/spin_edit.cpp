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
#include <QPalette>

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
    return text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+") || tryStrToInt(text, nullptr);
}

// The text part of the box: a validating edit that types digits, signs and
// Backspace and judges every change by the box's rule.
class SpinText : public ValidatingEdit
{
public:
    explicit SpinText(SpinEdit *box)
        : ValidatingEdit(box)
        , m_box(box)
    {
        // Qt's own name for a spin box's edit, which keeps it out of the
        // accessible tree: the box speaks for its text.
        setObjectName(QStringLiteral("qt_spinbox_lineedit"));
        // The box selects on arrival itself, by its own autoSelect.
        setAutoSelect(false);
        // The desktop's text colour, as the platform's spin box has it.
        setColorNormal(QColor());
        setColorWarning(QColor());
        setTextColor(QColor());
    }

protected:
    tKeyClass classifyKey(QChar key) override
    {
        if (key.unicode() == kBackspace)
            return Erase;
        return isDigitOrSign(key) ? Insert : Reject;
    }

    bool isValidText() override { return isSpinText(m_prospectiveText); }

    bool isKeyAllowed(QChar key) override
    {
        if (ValidatingEdit::isKeyAllowed(key))
            return true;
        if (key.isPrint()) {
            QApplication::beep();
            emit m_box->keyRefused();
        }
        return false;
    }

private:
    SpinEdit *m_box;
};

} // namespace

SpinEdit::SpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    auto *edit = new SpinText(this);
    setLineEdit(edit);
    // Qt's spin box takes no drops; this one judges a drop as a paste.
    edit->setAcceptDrops(true);
    setValue(0);
    // A screen reader hears the value as shown, typed or stepped.
    connect(edit, &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent changed(this, value());
        QAccessible::updateAccessibility(&changed);
    });
}

ValidatingEdit *SpinEdit::textEdit() const
{
    return static_cast<ValidatingEdit *>(lineEdit());
}

int SpinEdit::maxTypedLength() const
{
    return textEdit()->maxTypedLength();
}

void SpinEdit::setMaxTypedLength(int length)
{
    textEdit()->setMaxTypedLength(length);
}

int SpinEdit::value() const
{
    int32_t value = 0;
    return tryStrToInt(text(), &value) ? value : m_minValue;
}

void SpinEdit::setValue(int value)
{
    lineEdit()->setText(QString::number(checkValue(value)));
}

bool SpinEdit::editValue(int64_t value)
{
    return textEdit()->replaceRange(0, int(text().size()), QString::number(checkValue(value)));
}

int SpinEdit::checkValue(int64_t value) const
{
    // Equal bounds mean no range at all.
    if (m_maxValue != m_minValue)
        value = std::clamp<int64_t>(value, m_minValue, m_maxValue);
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SpinEdit::stepBy(int steps)
{
    setValue(checkValue(int64_t(value()) + int64_t(steps) * m_increment));
    if (m_autoSelect)
        selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    return isSpinText(input) ? QValidator::Acceptable : QValidator::Invalid;
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Qt's spin box clears itself on Ctrl+U under X11, past any check;
    // here that is an erase like the others.
    if (event->key() == Qt::Key_U && event->modifiers() == Qt::ControlModifier
        && QGuiApplication::platformName() == QLatin1String("xcb")) {
        textEdit()->replaceRange(0, int(text().size()), {});
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusInEvent(QFocusEvent *event)
{
    if (m_autoSelect) {
        QAbstractSpinBox::focusInEvent(event);
        return;
    }
    // The spin box selects everything on Tab by itself; not when autoSelect is off.
    QFocusEvent plain(event->type(), Qt::OtherFocusReason);
    QAbstractSpinBox::focusInEvent(&plain);
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const int typed = value();
    if (checkValue(typed) != typed)
        setValue(typed);
}

void SpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The edit's own menu, whose commands pass the check, and the arrows'.
    QMenu *menu = textEdit()->createContextMenu();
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
