#include "controls/colour_contrast.h"
#include "validating_edit.h"

#include "controls/integer_text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>

#include <algorithm>

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kCtrlBackspace = 127; // what Ctrl+Backspace types on Windows
// WCAG's least contrast for body text.
constexpr double kLeastContrast = 4.5;

Qt::Alignment alignmentFlags(ValidatingEdit::tAlignment a)
{
    switch (a) {
    case ValidatingEdit::RightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ValidatingEdit::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The characters a key event types. Ctrl+letter types a control character,
// as the keyboard delivers it to an edit on Windows; Ctrl or Ctrl+Shift
// with any other key types nothing, as in any Qt edit; every other
// combination types the text it carries (Ctrl+Alt standing for AltGr, Ctrl
// with a keypad key).
QString typedText(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (event->key() == Qt::Key_Backspace)
        return QString(QChar(ctrl ? kCtrlBackspace : kBackspace));
    if (ctrl && !(modifiers & (Qt::AltModifier | Qt::MetaModifier)) && event->key() >= Qt::Key_A
        && event->key() <= Qt::Key_Z)
        return QString(QChar(char16_t(event->key() - Qt::Key_A + 1)));
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return {};
    return event->text();
}

// Keys of Qt's line edit that delete words or lines; here they do nothing.
bool isWordOrLineDelete(const QKeyEvent *event)
{
    for (auto key : {QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
                     QKeySequence::DeleteCompleteLine}) {
        if (event->matches(key))
            return true;
    }
    return false;
}

bool clipboardHasText(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && data->hasText();
}

} // namespace

ValidatingEdit::ValidatingEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidate(false);
    setAlignment(alignmentFlags(m_textAlignment));
    setColorNormal(QColor(Qt::black));
    setColorWarning(QColor(Qt::red));
    setTextColor(m_colorNormal);
    // Text the program writes starts a new history: undo never reaches
    // back past it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_writing)
            forgetHistory();
    });
}

void ValidatingEdit::setTextAlignment(tAlignment alignment)
{
    if (alignment == m_textAlignment)
        return;
    m_textAlignment = alignment;
    setAlignment(alignmentFlags(alignment));
}

void ValidatingEdit::setFormatString(const QString &pattern)
{
    m_formatString = pattern;
    reformat();
}

int ValidatingEdit::maxTypedLength() const
{
    return m_maxTypedLength;
}

void ValidatingEdit::setMaxTypedLength(int length)
{
    // Kept here, not in QLineEdit, whose limit also cuts text set by the
    // program: the limit is for typing, a written value stands whole.
    m_maxTypedLength = std::max(0, length);
}

void ValidatingEdit::setValidate(bool on)
{
    m_validate = on;
    reformat();
}

void ValidatingEdit::setTextColor(QColor color)
{
    m_textColor = color;
    QPalette p = palette();
    const QColor text = color.isValid() ? color : QGuiApplication::palette().color(QPalette::WindowText);
    p.setColor(QPalette::Text, text);
    // A fixed text colour (black, as window descriptions set it) would
    // vanish on a dark colour scheme's base: the field then keeps a light
    // one, on which the warning red still stands out.
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    p.setColor(QPalette::Base, contrastRatio(text, base) < kLeastContrast ? QColor(Qt::white) : base);
    setPalette(p);
}

bool ValidatingEdit::isKeyAllowed(QChar key)
{
    const tKeyClass keyClass = classifyKey(key);
    return (keyClass == Insert || keyClass == Erase) && accepts(typedChange(key));
}

ValidatingEdit::tKeyClass ValidatingEdit::classifyKey(QChar)
{
    return Reject;
}

void ValidatingEdit::reformat()
{
}

bool ValidatingEdit::isValidText()
{
    return true;
}

bool ValidatingEdit::isEmptyOrSign() const
{
    return m_prospectiveText.isEmpty() || m_prospectiveText == QLatin1String("-")
        || m_prospectiveText == QLatin1String("+");
}

bool ValidatingEdit::judgeText(const QString &prospective)
{
    // The whole text: a part of it may pass where the whole would not.
    m_prospectiveText = prospective;
    return isValidText();
}

bool ValidatingEdit::fitsLength(const QString &prospective) const
{
    // Never more than the line edit can hold, which would cut it unjudged.
    if (prospective.size() > maxLength())
        return false;
    // A text the program wrote longer than the limit may still be shortened.
    return m_maxTypedLength <= 0 || prospective.size() <= m_maxTypedLength || prospective.size() <= text().size();
}

bool ValidatingEdit::accepts(const Change &change)
{
    return !isReadOnly() && judgeText(change.text) && fitsLength(change.text);
}

bool ValidatingEdit::insertsOnly(const QString &typed)
{
    return std::all_of(typed.begin(), typed.end(), [this](QChar c) { return classifyKey(c) == Insert; });
}

int ValidatingEdit::selectionOrCaret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

ValidatingEdit::Change ValidatingEdit::replacing(int start, int length, const QString &with) const
{
    return {text().left(start) + with + text().mid(start + length), start + int(with.size())};
}

ValidatingEdit::Change ValidatingEdit::typedChange(QChar key)
{
    const int start = selectionOrCaret();
    const int selected = int(selectedText().size());
    if (classifyKey(key) != Erase)
        return replacing(start, selected, QString(key));
    // Backspace erases the selection, or else the character before the caret.
    if (selected > 0)
        return replacing(start, selected, {});
    return start > 0 ? replacing(start - 1, 1, {}) : Change{text(), start};
}

ValidatingEdit::State ValidatingEdit::state() const
{
    const int cursor = cursorPosition();
    int anchor = cursor;
    if (hasSelectedText())
        anchor = cursor == selectionStart() ? selectionEnd() : selectionStart();
    return {text(), cursor, anchor};
}

void ValidatingEdit::restore(const State &state)
{
    write({state.text, state.cursor});
    if (state.anchor != state.cursor)
        setSelection(state.anchor, state.cursor - state.anchor);
}

void ValidatingEdit::write(const Change &change)
{
    const QString old = text();
    const QString &now = change.text;
    if (now != old) {
        // Only the span that differs is replaced, through the edit's own
        // insert: the change is an edit like a typed one, and the view
        // scrolls as usual.
        const int shorter = int(std::min(old.size(), now.size()));
        int prefix = 0;
        while (prefix < shorter && old[prefix] == now[prefix])
            ++prefix;
        int suffix = 0;
        while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
            ++suffix;
        m_writing = true;
        setSelection(prefix, int(old.size()) - prefix - suffix);
        insert(now.mid(prefix, now.size() - prefix - suffix));
        m_writing = false;
    }
    setCursorPosition(change.cursor);
}

void ValidatingEdit::apply(const Change &change)
{
    if (change.text == text()) {
        setCursorPosition(change.cursor);
        return;
    }
    const State before = state();
    write(change);
    m_history.resize(m_done);
    m_history.push_back({before, state()});
    m_done = m_history.size();
}

void ValidatingEdit::forgetHistory()
{
    m_history.clear();
    m_done = 0;
}

void ValidatingEdit::undo()
{
    if (m_done == 0)
        return;
    const State &before = m_history[m_done - 1].before;
    if (!accepts({before.text, before.cursor}))
        return;
    restore(before);
    --m_done;
}

void ValidatingEdit::redo()
{
    if (m_done == m_history.size())
        return;
    const State &after = m_history[m_done].after;
    if (!accepts({after.text, after.cursor}))
        return;
    restore(after);
    ++m_done;
}

void ValidatingEdit::keyPressEvent(QKeyEvent *event)
{
    if (keyDown(event))
        return;
    const int key = event->key();
    // Return and Escape change no text; the dialog around may want them.
    // Select All is this platform's way in a line edit.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
        || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = typedText(event);
    if (typed.isEmpty()) {
        // Moving and selecting: every key that edits was taken above.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Several characters at once (a compose sequence): each is judged.
    for (QChar c : typed)
        keyPress(c);
}

bool ValidatingEdit::keyDown(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return true;
    }
    if (ctrl && (key == Qt::Key_C || key == Qt::Key_Insert)) {
        copy();
        return true;
    }
    if ((ctrl && key == Qt::Key_V) || (shift && !ctrl && key == Qt::Key_Insert) || event->matches(QKeySequence::Paste)) {
        if (clipboardHasText(QClipboard::Clipboard))
            paste();
        else
            QMessageBox::information(this, tr("Information"), tr("Clipboard is Empty"));
        return true;
    }
    if ((ctrl && key == Qt::Key_X) || event->matches(QKeySequence::Cut)) {
        cut();
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Qt's Ctrl+Delete removes a word unjudged; it does nothing here.
        if (!ctrl)
            del();
        return true;
    }
    return isWordOrLineDelete(event);
}

void ValidatingEdit::keyPress(QChar character)
{
    if (isKeyAllowed(character))
        apply(typedChange(character));
}

void ValidatingEdit::copy()
{
    // An empty selection leaves the clipboard as it was.
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void ValidatingEdit::cut()
{
    if (!hasSelectedText())
        return;
    const Change change = replacing(selectionStart(), int(selectedText().size()), {});
    if (!accepts(change))
        return;
    QGuiApplication::clipboard()->setText(selectedText());
    apply(change);
}

void ValidatingEdit::del()
{
    // Delete removes the selection, or else the character after the caret.
    const int start = selectionOrCaret();
    const int length = hasSelectedText() ? int(selectedText().size()) : (start < text().size() ? 1 : 0);
    const Change change = replacing(start, length, {});
    if (accepts(change))
        apply(change);
}

void ValidatingEdit::paste()
{
    if (clipboardHasText(QClipboard::Clipboard))
        pasteAt(selectionOrCaret(), int(selectedText().size()), QGuiApplication::clipboard()->text());
}

bool ValidatingEdit::pasteAt(int start, int length, const QString &pasted, bool commit)
{
    const int room = m_maxTypedLength > 0 ? std::max(0, m_maxTypedLength - int(text().size()) + length) : int(pasted.size());
    if (pasted.size() > room) {
        // The whole paste must be acceptable, not only the part that fits:
        // junk whose first characters happen to fit is still junk.
        if (!judgeText(replacing(start, length, pasted).text))
            return false;
    }
    // And so must what really stands once the length limit has cut it.
    const Change change = replacing(start, length, pasted.left(room));
    if (!accepts(change))
        return false;
    if (commit)
        apply(change);
    return true;
}

bool ValidatingEdit::replaceRange(int start, int end, const QString &with)
{
    if (start < 0 || start > end || end > text().size())
        return false;
    const Change change = replacing(start, end - start, with);
    if (!insertsOnly(with) || !accepts(change))
        return false;
    apply(change);
    return true;
}

void ValidatingEdit::focusInEvent(QFocusEvent *event)
{
    const bool byMouse = event->reason() == Qt::MouseFocusReason;
    // Coming back from a menu is not arriving: the selection its command
    // works on stays.
    const bool fromMenu = event->reason() == Qt::PopupFocusReason;
    if (m_autoSelect && !byMouse && !fromMenu)
        selectAll();
    setTextColor(m_colorNormal);
    if (m_autoSelect || byMouse) {
        QLineEdit::focusInEvent(event);
    } else {
        // Qt's edit selects everything on Tab by itself; not when autoSelect is off.
        QFocusEvent plain(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
    }
}

void ValidatingEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a menu is not leaving the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        reformat();
}

void ValidatingEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        // As Qt's edit does it: the selection goes first, then the range the
        // event names around the caret (within the text), then the commit
        // takes its place. Committed text is typed text: every character
        // must insert.
        QString rest = text();
        int caret = selectionOrCaret();
        rest.remove(caret, selectedText().size());
        const int from = std::clamp(caret + event->replacementStart(), 0, int(rest.size()));
        const int to = std::clamp(from + event->replacementLength(), from, int(rest.size()));
        const Change change{rest.left(from) + commit + rest.mid(to), from + int(commit.size())};
        if (insertsOnly(commit) && accepts(change))
            apply(change);
    }
    showPreedit(event);
}

void ValidatingEdit::showPreedit(const QInputMethodEvent *event)
{
    // The text being composed is shown but is not yet part of the text.
    // Qt's edit removes the selection when a composition begins: that is
    // a change like any other.
    if (event->preeditString() != m_preedit && hasSelectedText()) {
        const Change change = replacing(selectionStart(), int(selectedText().size()), {});
        if (!accepts(change))
            return;
        apply(change);
    }
    QInputMethodEvent shown(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&shown);
    m_preedit = event->preeditString();
}

QMenu *ValidatingEdit::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("EditMenu"));
    const bool editable = !isReadOnly();
    auto add = [&](const QString &caption, QKeySequence::StandardKey keys, const char *name, bool enabled,
                   void (ValidatingEdit::*slot)()) {
        const QString shortcut = QKeySequence(keys).toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(shortcut.isEmpty() ? caption : caption + QLatin1Char('\t') + shortcut);
        action->setObjectName(QLatin1String(name));
        action->setIcon(QIcon::fromTheme(QLatin1String(name)));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("&Undo"), QKeySequence::Undo, "edit-undo", editable && m_done > 0, &ValidatingEdit::undo);
    add(tr("&Redo"), QKeySequence::Redo, "edit-redo", editable && m_done < m_history.size(), &ValidatingEdit::redo);
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, "edit-cut", editable && hasSelectedText(), &ValidatingEdit::cut);
    add(tr("&Copy"), QKeySequence::Copy, "edit-copy", hasSelectedText(), &ValidatingEdit::copy);
    add(tr("&Paste"), QKeySequence::Paste, "edit-paste", editable && clipboardHasText(QClipboard::Clipboard),
        &ValidatingEdit::paste);
    add(tr("&Delete"), QKeySequence::Delete, "edit-delete", editable && hasSelectedText(), &ValidatingEdit::del);
    menu->addSeparator();
    add(tr("Select &All"), QKeySequence::SelectAll, "edit-select-all",
        !text().isEmpty() && selectedText() != text(), &ValidatingEdit::selectAll);
    return menu;
}

void ValidatingEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ValidatingEdit::mousePressEvent(QMouseEvent *event)
{
    // The middle button pastes where it is released; pressing it moves no
    // caret, so a refused paste leaves the selection as it was.
    if (event->button() == Qt::MiddleButton)
        return;
    QLineEdit::mousePressEvent(event);
}

void ValidatingEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    if (QGuiApplication::clipboard()->supportsSelection() && clipboardHasText(QClipboard::Selection))
        pasteAt(cursorPositionAt(event->position().toPoint()), 0,
                QGuiApplication::clipboard()->text(QClipboard::Selection));
}

void ValidatingEdit::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void ValidatingEdit::dragMoveEvent(QDragMoveEvent *event)
{
    // Only where the dropped text would stand; the caret and the selection
    // stay as they are while the drag passes over.
    const int at = cursorPositionAt(event->position().toPoint());
    if (event->mimeData()->hasText() && pasteAt(at, 0, event->mimeData()->text(), false))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ValidatingEdit::dropEvent(QDropEvent *event)
{
    // A drop inserts where it lands, as a paste there would.
    const int at = cursorPositionAt(event->position().toPoint());
    if (event->mimeData()->hasText() && pasteAt(at, 0, event->mimeData()->text()))
        event->acceptProposedAction();
    else
        event->ignore();
}

IntegerEdit::IntegerEdit(QWidget *parent)
    : ValidatingEdit(parent)
{
    setMinValue(0);
    setMaxValue(0);
    setFormatString(QStringLiteral("%d"));
    reformat();
}

int IntegerEdit::value() const
{
    if (text().isEmpty())
        return 0;
    int32_t value = 0;
    return tryStrToInt(text(), &value) ? value : m_minValue;
}

void IntegerEdit::setValue(int value)
{
    setText(formatInteger(formatString(), clampValue(value)));
}

int IntegerEdit::clampValue(int value)
{
    setTextColor(colorNormal());
    if (!validate())
        return value;
    if (value < m_minValue) {
        setTextColor(colorWarning());
        emit underflowed(this);
        return m_minValue;
    }
    if (value > m_maxValue) {
        setTextColor(colorWarning());
        emit overflowed(this);
        return m_maxValue;
    }
    return value;
}

ValidatingEdit::tKeyClass IntegerEdit::classifyKey(QChar key)
{
    const char16_t c = key.unicode();
    if (c == kBackspace)
        return Erase;
    if (c == '+' || c == '-' || (c >= '0' && c <= '9'))
        return Insert;
    return Reject;
}

void IntegerEdit::reformat()
{
    setText(formatInteger(formatString(), clampValue(value())));
}

bool IntegerEdit::isValidText()
{
    return isEmptyOrSign() || tryStrToInt(m_prospectiveText, nullptr);
}
