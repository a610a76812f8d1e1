/*
 * Presents a SpinEdit to assistive tools as one object that is value, text and editable text at
 * once. The factory at the end creates it, and a tool then asks interface_cast() for the side it
 * needs. Calls about the value go to the box, while caret, selection and partial edits are handed
 * to the interface of the box's inner edit, obtained in the constructor. No text or value is kept
 * here, so answers follow the box as it stands.
 */
#include "spin_edit_accessible.h"

#include "spin_edit.h"
#include "validating_edit.h"
#include "validating_edit_accessible.h"

#include <QAccessibleWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Reading and editing go to the interface of the box's own edit, which
// judges every edit; the value is the box's.
class AccessibleSpinEdit : public QAccessibleWidget,
                            public QAccessibleValueInterface,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleSpinEdit(SpinEdit *box)
        : QAccessibleWidget(box, QAccessible::SpinBox)
        , m_edit(commonEditAccessibility(QStringLiteral("ValidatingEdit"), box->textEdit()))
    {
        // Owned by Qt's cache from here, released with the edit.
        QAccessible::registerAccessibleInterface(m_edit);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The result travels as void*, and each base sits at its own address inside the object.
        // The cast to the exact interface must therefore come before the conversion, or the caller
        // would use the wrong part of the object.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        // The text exactly as shown: a lone "-" is reported as "-", where currentValue() falls
        // back to minValue.
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        // Judged as an edit of the whole text, but not pulled into the range: with bounds 0 and
        // 10, "50" stands until the focus leaves the box.
        if (t == QAccessible::Value)
            box()->textEdit()->replaceRange(0, int(box()->text().size()), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // The value.
    QVariant currentValue() const override { return box()->value(); }
    QVariant maximumValue() const override { return box()->maxValue(); }
    QVariant minimumValue() const override { return box()->minValue(); }
    QVariant minimumStepSize() const override { return box()->increment(); }

    void setCurrentValue(const QVariant &value) override
    {
        // A whole number only: the box holds no other.
        bool ok = false;
        const double v = value.toDouble(&ok);
        // 2.5, NaN, infinities and anything that does not convert leave the box unchanged; -3.0
        // passes.
        if (!ok || !std::isfinite(v) || v != std::floor(v))
            return;
        // Converting a double beyond the int64_t range is undefined, so the value is capped first.
        // Half the maximum becomes 2^62 as a double, which fits, while the maximum itself would
        // round up to 2^63, which does not. 1e300 thus arrives as 2^62 and checkValue() still
        // pulls it to the upper bound.
        constexpr double kMost = double(std::numeric_limits<int64_t>::max() / 2);
        // A refusal is not reported to the tool: with maxTypedLength 3 and "5" in the box, 1000 is
        // too long and "5" stays.
        box()->editValue(int64_t(std::clamp(v, -kMost, kMost)));
    }

    // The text, as the edit reads it.
    QString text(int startOffset, int endOffset) const override { return reading()->text(startOffset, endOffset); }
    // Offsets pass through unchanged, since the box's text is the edit's text.
    int characterCount() const override { return reading()->characterCount(); }
    int cursorPosition() const override { return reading()->cursorPosition(); }
    void setCursorPosition(int position) override { reading()->setCursorPosition(position); }
    int selectionCount() const override { return reading()->selectionCount(); }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        reading()->selection(selectionIndex, startOffset, endOffset);
    }
    void addSelection(int startOffset, int endOffset) override { reading()->addSelection(startOffset, endOffset); }
    void removeSelection(int selectionIndex) override { reading()->removeSelection(selectionIndex); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        reading()->setSelection(selectionIndex, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override
    {
        return reading()->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override
    {
        return reading()->textAfterOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        return reading()->textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        return reading()->attributes(offset, startOffset, endOffset);
    }
    QRect characterRect(int offset) const override { return reading()->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return reading()->offsetAtPoint(point); }
    void scrollToSubstring(int startIndex, int endIndex) override { reading()->scrollToSubstring(startIndex, endIndex); }

    // Editing: each goes through the box's check.
    void deleteText(int startOffset, int endOffset) override { editing()->deleteText(startOffset, endOffset); }
    void insertText(int offset, const QString &text) override { editing()->insertText(offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        editing()->replaceText(startOffset, endOffset, text);
    }

private:
    // The cast holds because the constructor takes nothing but a SpinEdit.
    SpinEdit *box() const { return static_cast<SpinEdit *>(widget()); }
    QAccessibleTextInterface *reading() const { return m_edit->textInterface(); }
    QAccessibleEditableTextInterface *editing() const { return m_edit->editableTextInterface(); }

    // Not in the accessible tree (Qt keeps a spin box's edit out of it):
    // only the box's interface uses it.
    QAccessibleInterface *m_edit;
};

} // namespace

QAccessibleInterface *spinEditAccessibility(const QString &className, QObject *object)
{
    // Null tells Qt that this factory does not serve the class, so the search goes on elsewhere.
    if (className != QLatin1String("SpinEdit"))
        return nullptr;
    auto *box = qobject_cast<SpinEdit *>(object);
    return box ? new AccessibleSpinEdit(box) : nullptr;
}
