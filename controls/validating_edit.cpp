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

Qt::Alignment alignmentFlags(TCommonEdit::TAlignment a)
{
    switch (a) {
    case TCommonEdit::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TCommonEdit::taCenter:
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

TCommonEdit::TCommonEdit(QWidget *parent)
    : QLineEdit(parent)
{
    SetValidate(false);
    setAlignment(alignmentFlags(FAlignment));
    SetColorNormal(clBlack);
    SetColorWarning(clRed);
    SetTextColor(FColorNormal);
    // Text the program writes starts a new history: undo never reaches
    // back past it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_writing)
            ForgetHistory();
    });
}

void TCommonEdit::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    setAlignment(alignmentFlags(alignment));
}

void TCommonEdit::SetFormatString(const QString &pattern)
{
    FFormatString = pattern;
    Reformat();
}

int TCommonEdit::MaxLength() const
{
    return FMaxLength;
}

void TCommonEdit::SetMaxLength(int length)
{
    // Kept here, not in QLineEdit, whose limit also cuts text set by the
    // program: the limit is for typing, a written value stands whole.
    FMaxLength = std::max(0, length);
}

void TCommonEdit::SetValidate(bool on)
{
    FValidate = on;
    Reformat();
}

void TCommonEdit::SetTextColor(TColor color)
{
    FTextColor = color;
    QPalette p = palette();
    const QColor text = ColorToQColor(color);
    p.setColor(QPalette::Text, text);
    // A fixed text colour (black, as window descriptions set it) would
    // vanish on a dark colour scheme's base: the field then keeps a light
    // one, on which the warning red still stands out.
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    p.setColor(QPalette::Base, ContrastRatio(text, base) < kLeastContrast ? QColor(Qt::white) : base);
    setPalette(p);
}

bool TCommonEdit::IsKeyAllowed(QChar key)
{
    const TKeyClass keyClass = ClassifyKey(key);
    return (keyClass == kcInsert || keyClass == kcErase) && Accepts(TypedChange(key));
}

TCommonEdit::TKeyClass TCommonEdit::ClassifyKey(QChar)
{
    return kcReject;
}

void TCommonEdit::Reformat()
{
}

bool TCommonEdit::IsValidText()
{
    return true;
}

bool TCommonEdit::IsEmptyOrSign() const
{
    return FProspectiveText.isEmpty() || FProspectiveText == QLatin1String("-")
        || FProspectiveText == QLatin1String("+");
}

bool TCommonEdit::JudgeText(const QString &prospective)
{
    // The whole text: a part of it may pass where the whole would not.
    FProspectiveText = prospective;
    return IsValidText();
}

bool TCommonEdit::FitsLength(const QString &prospective) const
{
    // Never more than the line edit can hold, which would cut it unjudged.
    if (prospective.size() > maxLength())
        return false;
    // A text the program wrote longer than the limit may still be shortened.
    return FMaxLength <= 0 || prospective.size() <= FMaxLength || prospective.size() <= text().size();
}

bool TCommonEdit::Accepts(const TChange &change)
{
    return !isReadOnly() && JudgeText(change.Text) && FitsLength(change.Text);
}

bool TCommonEdit::InsertsOnly(const QString &typed)
{
    return std::all_of(typed.begin(), typed.end(), [this](QChar c) { return ClassifyKey(c) == kcInsert; });
}

int TCommonEdit::SelectionOrCaret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

TCommonEdit::TChange TCommonEdit::Replacing(int start, int length, const QString &with) const
{
    return {text().left(start) + with + text().mid(start + length), start + int(with.size())};
}

TCommonEdit::TChange TCommonEdit::TypedChange(QChar key)
{
    const int start = SelectionOrCaret();
    const int selected = int(selectedText().size());
    if (ClassifyKey(key) != kcErase)
        return Replacing(start, selected, QString(key));
    // Backspace erases the selection, or else the character before the caret.
    if (selected > 0)
        return Replacing(start, selected, {});
    return start > 0 ? Replacing(start - 1, 1, {}) : TChange{text(), start};
}

TCommonEdit::TState TCommonEdit::State() const
{
    const int cursor = cursorPosition();
    int anchor = cursor;
    if (hasSelectedText())
        anchor = cursor == selectionStart() ? selectionEnd() : selectionStart();
    return {text(), cursor, anchor};
}

void TCommonEdit::Restore(const TState &state)
{
    Write({state.Text, state.Cursor});
    if (state.Anchor != state.Cursor)
        setSelection(state.Anchor, state.Cursor - state.Anchor);
}

void TCommonEdit::Write(const TChange &change)
{
    const QString old = text();
    const QString &now = change.Text;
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
    setCursorPosition(change.Cursor);
}

void TCommonEdit::Apply(const TChange &change)
{
    if (change.Text == text()) {
        setCursorPosition(change.Cursor);
        return;
    }
    const TState before = State();
    Write(change);
    m_history.resize(m_done);
    m_history.push_back({before, State()});
    m_done = m_history.size();
}

void TCommonEdit::ForgetHistory()
{
    m_history.clear();
    m_done = 0;
}

void TCommonEdit::Undo()
{
    if (m_done == 0)
        return;
    const TState &before = m_history[m_done - 1].Before;
    if (!Accepts({before.Text, before.Cursor}))
        return;
    Restore(before);
    --m_done;
}

void TCommonEdit::Redo()
{
    if (m_done == m_history.size())
        return;
    const TState &after = m_history[m_done].After;
    if (!Accepts({after.Text, after.Cursor}))
        return;
    Restore(after);
    ++m_done;
}

void TCommonEdit::keyPressEvent(QKeyEvent *event)
{
    if (KeyDown(event))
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
        KeyPress(c);
}

bool TCommonEdit::KeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->matches(QKeySequence::Undo)) {
        Undo();
        return true;
    }
    if (event->matches(QKeySequence::Redo)) {
        Redo();
        return true;
    }
    if (ctrl && (key == Qt::Key_C || key == Qt::Key_Insert)) {
        Copy();
        return true;
    }
    if ((ctrl && key == Qt::Key_V) || (shift && !ctrl && key == Qt::Key_Insert) || event->matches(QKeySequence::Paste)) {
        if (clipboardHasText(QClipboard::Clipboard))
            Paste();
        else
            QMessageBox::information(this, tr("Information"), tr("Clipboard is Empty"));
        return true;
    }
    if ((ctrl && key == Qt::Key_X) || event->matches(QKeySequence::Cut)) {
        Cut();
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Qt's Ctrl+Delete removes a word unjudged; it does nothing here.
        if (!ctrl)
            Delete();
        return true;
    }
    return isWordOrLineDelete(event);
}

void TCommonEdit::KeyPress(QChar character)
{
    if (IsKeyAllowed(character))
        Apply(TypedChange(character));
}

void TCommonEdit::Copy()
{
    // An empty selection leaves the clipboard as it was.
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TCommonEdit::Cut()
{
    if (!hasSelectedText())
        return;
    const TChange change = Replacing(selectionStart(), int(selectedText().size()), {});
    if (!Accepts(change))
        return;
    QGuiApplication::clipboard()->setText(selectedText());
    Apply(change);
}

void TCommonEdit::Delete()
{
    // Delete removes the selection, or else the character after the caret.
    const int start = SelectionOrCaret();
    const int length = hasSelectedText() ? int(selectedText().size()) : (start < text().size() ? 1 : 0);
    const TChange change = Replacing(start, length, {});
    if (Accepts(change))
        Apply(change);
}

void TCommonEdit::Paste()
{
    if (clipboardHasText(QClipboard::Clipboard))
        PasteAt(SelectionOrCaret(), int(selectedText().size()), QGuiApplication::clipboard()->text());
}

bool TCommonEdit::PasteAt(int start, int length, const QString &pasted, bool apply)
{
    const int room = FMaxLength > 0 ? std::max(0, FMaxLength - int(text().size()) + length) : int(pasted.size());
    if (pasted.size() > room) {
        // The whole paste must be acceptable, not only the part that fits:
        // junk whose first characters happen to fit is still junk.
        if (!JudgeText(Replacing(start, length, pasted).Text))
            return false;
    }
    // And so must what really stands once the length limit has cut it.
    const TChange change = Replacing(start, length, pasted.left(room));
    if (!Accepts(change))
        return false;
    if (apply)
        Apply(change);
    return true;
}

bool TCommonEdit::ReplaceRange(int start, int end, const QString &with)
{
    if (start < 0 || start > end || end > text().size())
        return false;
    const TChange change = Replacing(start, end - start, with);
    if (!InsertsOnly(with) || !Accepts(change))
        return false;
    Apply(change);
    return true;
}

void TCommonEdit::focusInEvent(QFocusEvent *event)
{
    const bool byMouse = event->reason() == Qt::MouseFocusReason;
    // Coming back from a menu is not arriving: the selection its command
    // works on stays.
    const bool fromMenu = event->reason() == Qt::PopupFocusReason;
    if (FAutoSelect && !byMouse && !fromMenu)
        selectAll();
    SetTextColor(FColorNormal);
    if (FAutoSelect || byMouse) {
        QLineEdit::focusInEvent(event);
    } else {
        // Qt's edit selects everything on Tab by itself; not when AutoSelect is off.
        QFocusEvent plain(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
    }
}

void TCommonEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a menu is not leaving the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Reformat();
}

void TCommonEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        // As Qt's edit does it: the selection goes first, then the range the
        // event names around the caret (within the text), then the commit
        // takes its place. Committed text is typed text: every character
        // must insert.
        QString rest = text();
        int caret = SelectionOrCaret();
        rest.remove(caret, selectedText().size());
        const int from = std::clamp(caret + event->replacementStart(), 0, int(rest.size()));
        const int to = std::clamp(from + event->replacementLength(), from, int(rest.size()));
        const TChange change{rest.left(from) + commit + rest.mid(to), from + int(commit.size())};
        if (InsertsOnly(commit) && Accepts(change))
            Apply(change);
    }
    ShowPreedit(event);
}

void TCommonEdit::ShowPreedit(const QInputMethodEvent *event)
{
    // The text being composed is shown but is not yet part of the text.
    // Qt's edit removes the selection when a composition begins: that is
    // a change like any other.
    if (event->preeditString() != m_preedit && hasSelectedText()) {
        const TChange change = Replacing(selectionStart(), int(selectedText().size()), {});
        if (!Accepts(change))
            return;
        Apply(change);
    }
    QInputMethodEvent shown(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&shown);
    m_preedit = event->preeditString();
}

QMenu *TCommonEdit::CreateContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("EditMenu"));
    const bool editable = !isReadOnly();
    auto add = [&](const QString &caption, QKeySequence::StandardKey keys, const char *name, bool enabled,
                   void (TCommonEdit::*slot)()) {
        const QString shortcut = QKeySequence(keys).toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(shortcut.isEmpty() ? caption : caption + QLatin1Char('\t') + shortcut);
        action->setObjectName(QLatin1String(name));
        action->setIcon(QIcon::fromTheme(QLatin1String(name)));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("&Undo"), QKeySequence::Undo, "edit-undo", editable && m_done > 0, &TCommonEdit::Undo);
    add(tr("&Redo"), QKeySequence::Redo, "edit-redo", editable && m_done < m_history.size(), &TCommonEdit::Redo);
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, "edit-cut", editable && hasSelectedText(), &TCommonEdit::Cut);
    add(tr("&Copy"), QKeySequence::Copy, "edit-copy", hasSelectedText(), &TCommonEdit::Copy);
    add(tr("&Paste"), QKeySequence::Paste, "edit-paste", editable && clipboardHasText(QClipboard::Clipboard),
        &TCommonEdit::Paste);
    add(tr("&Delete"), QKeySequence::Delete, "edit-delete", editable && hasSelectedText(), &TCommonEdit::Delete);
    menu->addSeparator();
    add(tr("Select &All"), QKeySequence::SelectAll, "edit-select-all",
        !text().isEmpty() && selectedText() != text(), &TCommonEdit::selectAll);
    return menu;
}

void TCommonEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TCommonEdit::mousePressEvent(QMouseEvent *event)
{
    // The middle button pastes where it is released; pressing it moves no
    // caret, so a refused paste leaves the selection as it was.
    if (event->button() == Qt::MiddleButton)
        return;
    QLineEdit::mousePressEvent(event);
}

void TCommonEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    if (QGuiApplication::clipboard()->supportsSelection() && clipboardHasText(QClipboard::Selection))
        PasteAt(cursorPositionAt(event->position().toPoint()), 0,
                QGuiApplication::clipboard()->text(QClipboard::Selection));
}

void TCommonEdit::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TCommonEdit::dragMoveEvent(QDragMoveEvent *event)
{
    // Only where the dropped text would stand; the caret and the selection
    // stay as they are while the drag passes over.
    const int at = cursorPositionAt(event->position().toPoint());
    if (event->mimeData()->hasText() && PasteAt(at, 0, event->mimeData()->text(), false))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCommonEdit::dropEvent(QDropEvent *event)
{
    // A drop inserts where it lands, as a paste there would.
    const int at = cursorPositionAt(event->position().toPoint());
    if (event->mimeData()->hasText() && PasteAt(at, 0, event->mimeData()->text()))
        event->acceptProposedAction();
    else
        event->ignore();
}

TIntegerEdit::TIntegerEdit(QWidget *parent)
    : TCommonEdit(parent)
{
    SetMinValue(0);
    SetMaxValue(0);
    SetFormatString(QStringLiteral("%d"));
    Reformat();
}

int TIntegerEdit::Value() const
{
    if (text().isEmpty())
        return 0;
    int32_t value = 0;
    return TryStrToInt(text(), &value) ? value : FMinValue;
}

void TIntegerEdit::SetValue(int value)
{
    setText(FormatInteger(FormatString(), ClampValue(value)));
}

int TIntegerEdit::ClampValue(int value)
{
    SetTextColor(ColorNormal());
    if (!Validate())
        return value;
    if (value < FMinValue) {
        SetTextColor(ColorWarning());
        emit OnUnderflow(this);
        return FMinValue;
    }
    if (value > FMaxValue) {
        SetTextColor(ColorWarning());
        emit OnOverflow(this);
        return FMaxValue;
    }
    return value;
}

TCommonEdit::TKeyClass TIntegerEdit::ClassifyKey(QChar key)
{
    const char16_t c = key.unicode();
    if (c == kBackspace)
        return kcErase;
    if (c == '+' || c == '-' || (c >= '0' && c <= '9'))
        return kcInsert;
    return kcReject;
}

void TIntegerEdit::Reformat()
{
    setText(FormatInteger(FormatString(), ClampValue(Value())));
}

bool TIntegerEdit::IsValidText()
{
    return IsEmptyOrSign() || TryStrToInt(FProspectiveText, nullptr);
}
