#include "validating_edit.h"

#include "controls/integer_text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>

#include <algorithm>

namespace {

// The part after the selection that a judgement sees.
constexpr int kAfterCap = 255;
constexpr char16_t kBackspace = 8;
constexpr char16_t kCtrlBackspace = 127; // what Ctrl+Backspace types on Windows
constexpr char16_t kReturn = 13;
constexpr char16_t kEscape = 27;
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

// The character a key event types, as the keyboard would deliver it to an
// edit: Ctrl+letter types a control character, Ctrl with anything else
// types nothing.
QChar typedCharacter(const QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Backspace)
        return QChar(ctrl ? kCtrlBackspace : kBackspace);
    if (ctrl) {
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return QChar(char16_t(event->key() - Qt::Key_A + 1));
        return {};
    }
    return event->text().isEmpty() ? QChar() : event->text().at(0);
}

// Editing keys of Qt's line edit that have no typed character; they would
// change the text without being judged.
bool isUnjudgedEditingKey(const QKeyEvent *event)
{
    for (auto key : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Paste,
                     QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
                     QKeySequence::DeleteCompleteLine}) {
        if (event->matches(key))
            return true;
    }
    return false;
}

} // namespace

TCommonEdit::TCommonEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Dropped text would bypass the judgement.
    setAcceptDrops(false);
    SetValidate(false);
    setAlignment(alignmentFlags(FAlignment));
    SetColorNormal(clBlack);
    SetColorWarning(clRed);
    SetTextColor(FColorNormal);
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

bool TCommonEdit::HasRoomFor(int characters) const
{
    return FMaxLength <= 0 || text().size() - selectedText().size() + characters <= FMaxLength;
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
    switch (ClassifyKey(key)) {
    case kcInsert:
        FProspectiveText = Before() + key + After();
        return IsValidText();
    case kcErase:
        if (hasSelectedText()) {
            FProspectiveText = Before() + After();
        } else {
            const int s = cursorPosition();
            FProspectiveText = text().left(std::max(0, s - 1)) + text().mid(s, kAfterCap);
        }
        return IsValidText();
    default:
        return false;
    }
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

QString TCommonEdit::Before() const
{
    return text().left(hasSelectedText() ? selectionStart() : cursorPosition());
}

QString TCommonEdit::After(int skip) const
{
    const int start = hasSelectedText() ? selectionEnd() : cursorPosition();
    return text().mid(start + skip, kAfterCap);
}

void TCommonEdit::keyPressEvent(QKeyEvent *event)
{
    if (KeyDown(event->key(), event->modifiers()))
        return;
    // Delete went through the judgement and changes the text itself.
    if (event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed.size() > 1 && !(event->modifiers() & Qt::ControlModifier)) {
        // Several characters at once (a compose sequence): judge each.
        for (QChar c : typed) {
            QKeyEvent single(QEvent::KeyPress, 0, event->modifiers(), QString(c));
            KeyPress(&single, c);
        }
        return;
    }
    KeyPress(event, typedCharacter(event));
}

bool TCommonEdit::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (ctrl && (key == Qt::Key_C || key == Qt::Key_Insert)) {
        // An empty selection leaves the clipboard as it was.
        if (hasSelectedText())
            QGuiApplication::clipboard()->setText(selectedText());
        return true;
    }
    if ((ctrl && key == Qt::Key_V) || (shift && !ctrl && key == Qt::Key_Insert)) {
        JudgedPaste();
        return true;
    }
    if (ctrl && key == Qt::Key_X) {
        JudgedCut();
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Qt's Ctrl+Delete removes a word unjudged; it does nothing here.
        if (ctrl)
            return true;
        return !JudgeDelete();
    }
    return false;
}

void TCommonEdit::KeyPress(QKeyEvent *event, QChar character)
{
    if (character.isNull()) {
        if (!isUnjudgedEditingKey(event))
            QLineEdit::keyPressEvent(event); // moving, selecting
        return;
    }
    // Return and Escape change no text; the dialog around may want them.
    if (character == QChar(kReturn) || character == QChar(kEscape)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!IsKeyAllowed(character))
        return;
    // Past the length limit a typed character goes nowhere, as in any edit.
    if (ClassifyKey(character) == kcInsert && !HasRoomFor(1))
        return;
    if (character == QChar(kBackspace) && event->key() != Qt::Key_Backspace) {
        // Ctrl+H erases like backspace.
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&backspace);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TCommonEdit::JudgeDelete()
{
    // Delete removes the selection, or else the character after the caret.
    FProspectiveText = Before() + After(hasSelectedText() ? 0 : 1);
    return IsValidText();
}

void TCommonEdit::JudgedPaste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) {
        QMessageBox::information(this, tr("Information"), tr("Clipboard is Empty"));
        return;
    }
    QString pasted = QGuiApplication::clipboard()->text();
    // The whole paste must be acceptable, not only the part that fits: junk
    // whose first characters happen to fit is still junk.
    FProspectiveText = Before() + pasted + After();
    if (!IsValidText())
        return;
    // And so must what really stands once the length limit has cut it.
    if (!HasRoomFor(int(pasted.size()))) {
        pasted.truncate(std::max(0, FMaxLength - int(text().size() - selectedText().size())));
        FProspectiveText = Before() + pasted + After();
        if (!IsValidText())
            return;
    }
    insert(pasted);
}

void TCommonEdit::JudgedCut()
{
    if (!hasSelectedText())
        return;
    FProspectiveText = Before() + After();
    if (!IsValidText())
        return;
    QGuiApplication::clipboard()->setText(selectedText());
    JudgedDelete();
}

void TCommonEdit::JudgedDelete()
{
    if (KeyDown(Qt::Key_Delete, Qt::NoModifier))
        return;
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QLineEdit::keyPressEvent(&del);
}

void TCommonEdit::focusInEvent(QFocusEvent *event)
{
    const bool byMouse = event->reason() == Qt::MouseFocusReason;
    if (FAutoSelect && !byMouse)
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
    if (commit.isEmpty() && event->preeditString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Text from an input method is typed text: every character must insert
    // and the result must pass.
    FProspectiveText = Before() + commit + After();
    const bool allInsert = std::all_of(commit.begin(), commit.end(),
                                       [this](QChar c) { return ClassifyKey(c) == kcInsert; });
    if (event->preeditString().isEmpty() && allInsert && IsValidText() && HasRoomFor(int(commit.size())))
        QLineEdit::inputMethodEvent(event);
    else
        event->ignore();
}

void TCommonEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's editing commands go through the same judgement as the keys.
    for (QAction *action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste")
            || name == QLatin1String("edit-delete")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            if (name == QLatin1String("edit-cut"))
                connect(action, &QAction::triggered, this, &TCommonEdit::JudgedCut);
            else if (name == QLatin1String("edit-paste"))
                connect(action, &QAction::triggered, this, &TCommonEdit::JudgedPaste);
            else
                connect(action, &QAction::triggered, this, &TCommonEdit::JudgedDelete);
        } else if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            action->setEnabled(false);
        }
    }
    menu->popup(event->globalPos());
}

void TCommonEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection without any judgement.
    if (event->button() == Qt::MiddleButton)
        return;
    QLineEdit::mouseReleaseEvent(event);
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
