/*
 * Lets assistive tools read and edit a ValidatingEdit through Qt's accessibility interfaces. The
 * factory at the end wraps the widget in an adapter that keeps no copy of the text, so answers
 * follow the live edit. Reads of characters depend on shown(), which withholds them when the echo
 * mode is not Normal, while changes to the text go through replaceRange and may be refused.
 * Offsets count QChars, and a range stops just before its end offset.
 */
#include "validating_edit_accessible.h"

#include "validating_edit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

// Qt's own interface for line edits is not public, so its behaviour is
// followed here over QLineEdit's public calls; only the edits differ.
class AccessibleValidatingEdit : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleValidatingEdit(ValidatingEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        // Objects connected to a controlling signal are reported to the tool as controlled by this
        // edit.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The result travels as void*, so each cast must name the exact base: with several bases,
        // their parts of the object lie at different addresses.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        QString str;
        if (t == QAccessible::Value && shown())
            str = edit()->text();
        if (str.isEmpty())
            str = QAccessibleWidget::text(t);
        // The placeholder serves as the description only when the base class has none.
        if (str.isEmpty() && t == QAccessible::Description)
            str = edit()->placeholderText();
        return str;
    }

    // Setting the value is an edit like the others.
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            edit()->replaceRange(0, int(edit()->text().size()), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        // This is the opposite of shown(), so an edit reported as a password is exactly one whose
        // characters are withheld.
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // Reading.
    QString text(int startOffset, int endOffset) const override
    {
        // A reversed range must stop here: text(3, 2) would pass mid a length of -1, which means
        // everything to the end.
        if (startOffset > endOffset || !shown())
            return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return int(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Zeros are already stored, so an unknown index or no selection reads as an empty range.
        // With "cd" selected in "abcdef" the result is 2 and 4.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }

    // A line edit has a single selection, so adding one replaces whatever was selected.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The caret ends up at endOffset. A reversed range works too: 5 to 2 gives length -3,
        // selecting backwards from 5.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override
    {
        if (!shown())
            return nothing(startOffset, endOffset);
        // The base class finds the boundaries using text() and characterCount() of this class. It
        // does not know -2, so caretIfAsked replaces that first; other offsets pass unchanged.
        return QAccessibleTextInterface::textBeforeOffset(caretIfAsked(offset), boundaryType, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override
    {
        if (!shown())
            return nothing(startOffset, endOffset);
        return QAccessibleTextInterface::textAfterOffset(caretIfAsked(offset), boundaryType, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        if (!shown())
            return nothing(startOffset, endOffset);
        return QAccessibleTextInterface::textAtOffset(caretIfAsked(offset), boundaryType, startOffset, endOffset);
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset; // a line edit's text has none
        return {};
    }

    QRect characterRect(int offset) const override
    {
        // text() is empty past the end and for a hidden echo, so both give a null rectangle.
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty())
            return {};
        // Measured from the caret, which Qt draws in the middle of the
        // rectangle it gives for it: that takes the frame, the alignment and
        // the scrolling into account.
        const QRect caret = edit()->cursorRect();
        const QFontMetrics metrics(edit()->font());
        const QString all = edit()->text();
        // Whole prefixes are measured, not single characters, so kerning counts. With 8-pixel
        // characters, the caret centred at 30 and standing at position 3, offset 5 gives 30 + 40 -
        // 24 = 46, and offset 1 gives 30 + 8 - 24 = 14.
        const int x = caret.left() + caret.width() / 2 + metrics.horizontalAdvance(all.left(offset))
            - metrics.horizontalAdvance(all.left(edit()->cursorPosition()));
        const QRect r(x, caret.top(), metrics.horizontalAdvance(ch), metrics.height());
        // Assistive tools work in screen coordinates, while cursorRect is relative to the widget.
        return r.translated(edit()->mapToGlobal(QPoint(0, 0)));
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Each caret move scrolls its position into view. The start comes last, so it wins when
        // the range is wider than the field; the caret stays there and any selection is dropped.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    // Editing: each goes through the field's check.
    void deleteText(int startOffset, int endOffset) override { edit()->replaceRange(startOffset, endOffset, {}); }

    // An empty range at offset makes this a pure insertion.
    void insertText(int offset, const QString &text) override { edit()->replaceRange(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edit()->replaceRange(startOffset, endOffset, text);
    }

private:
    ValidatingEdit *edit() const { return static_cast<ValidatingEdit *>(widget()); }

    // A password's characters are not read out.
    bool shown() const { return edit()->echoMode() == QLineEdit::Normal; }

    // -2 asks for the text around the caret.
    int caretIfAsked(int offset) const { return offset == -2 ? edit()->cursorPosition() : offset; }

    // Marks "no text" with offsets of -1, which differs from an empty range at 0.
    static QString nothing(int *startOffset, int *endOffset)
    {
        *startOffset = *endOffset = -1;
        return {};
    }
};

QAccessibleInterface *commonEditAccessibility(const QString &className, QObject *object)
{
    // Asked once per class from the most derived up: every subclass gets it.
    if (className != QLatin1String("ValidatingEdit"))
        return nullptr;
    // For an IntegerEdit, the call with its own class name gets null, and the one with its base's
    // name arrives here. QAccessible takes ownership of the returned interface.
    auto *edit = qobject_cast<ValidatingEdit *>(object);
    return edit ? new AccessibleValidatingEdit(edit) : nullptr;
}
