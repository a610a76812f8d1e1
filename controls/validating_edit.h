#pragma once

#include "grating/tcolor.h"

#include <QLineEdit>

#include <vector>

class QMenu;

// A one-line edit that works out the text each change would leave (the
// prospective text) and lets the change through only if IsValidText
// accepts it: typed keys, erasing, cut, paste from the clipboard, the X11
// selection or a drop, input-method commits, undo and redo all pass the
// same check. Subclasses say which characters insert or erase, what text is
// acceptable and how their value is written back.
class TCommonEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(uint ColorNormal READ ColorNormal WRITE SetColorNormal)
    Q_PROPERTY(uint ColorWarning READ ColorWarning WRITE SetColorWarning)
    Q_PROPERTY(QString FormatString READ FormatString WRITE SetFormatString)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool Validate READ Validate WRITE SetValidate)

public:
    enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
    Q_ENUM(TAlignment)
    enum TKeyClass { kcInsert = 0, kcErase = 1, kcReject = 2 };

    explicit TCommonEdit(QWidget *parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool on) { FAutoSelect = on; }
    TColor ColorNormal() const { return FColorNormal; }
    void SetColorNormal(TColor color) { FColorNormal = color; }
    TColor ColorWarning() const { return FColorWarning; }
    void SetColorWarning(TColor color) { FColorWarning = color; }
    QString FormatString() const { return FFormatString; }
    void SetFormatString(const QString &pattern);
    // Characters the user may type; 0 means no limit. Text the program
    // writes (a value, a reformat) is never cut by it.
    int MaxLength() const;
    void SetMaxLength(int length);
    bool Validate() const { return FValidate; }
    void SetValidate(bool on);

    // The colour the text is drawn in now: ColorNormal or ColorWarning.
    TColor TextColor() const { return FTextColor; }
    QString ProspectiveText() const { return FProspectiveText; }

    // The context menu as it pops up now; the caller owns it.
    QMenu *CreateContextMenu();

    // An edit an assistive tool asks for: [start, end) becomes `with`, as if
    // typed (every character one that inserts) and judged whole, never cut
    // to the length limit. False, with text and selection as they were,
    // when the check refuses it.
    bool ReplaceRange(int start, int end, const QString &with);

public slots:
    // Each is judged like the keys that do the same; a refused one leaves
    // text, selection and clipboard as they were.
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void Delete();

signals:
    void OnOverflow(TCommonEdit *sender);
    void OnUnderflow(TCommonEdit *sender);

protected:
    // Whether a typed character may change the text: its class, then the
    // check of the text it would leave.
    virtual bool IsKeyAllowed(QChar key);
    virtual TKeyClass ClassifyKey(QChar key);
    virtual void Reformat();
    virtual bool IsValidText();
    bool IsEmptyOrSign() const;

    void SetTextColor(TColor color);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    QString FProspectiveText;

private:
    friend class TAccessibleCommonEdit; // reads where the caret is drawn

    // What a change leaves: the whole text and where the caret then stands.
    struct TChange {
        QString Text;
        int Cursor = 0;
    };
    // Text, caret and the selection's other end (the caret when none).
    struct TState {
        QString Text;
        int Cursor = 0;
        int Anchor = 0;
    };
    struct TStep {
        TState Before;
        TState After;
    };

    // The keyboard's two stages: keys (copy, paste, cut, Delete, undo),
    // which returns true when it took the key, then the characters it types.
    bool KeyDown(QKeyEvent *event);
    void KeyPress(QChar character);

    // The one check: the text a change would leave, judged by IsValidText
    // and the length limit.
    bool Accepts(const TChange &change);
    // Text that arrives as typed text: every character must be one that inserts.
    bool InsertsOnly(const QString &typed);
    bool JudgeText(const QString &prospective);
    bool FitsLength(const QString &prospective) const;
    // Writes an accepted change as one step that undo takes back.
    void Apply(const TChange &change);
    void Write(const TChange &change);
    TChange Replacing(int start, int length, const QString &with) const;
    TChange TypedChange(QChar key);
    // A paste of `pasted` over [start, start + length), cut to the length
    // limit; false (and nothing) when the check refuses it.
    bool PasteAt(int start, int length, const QString &pasted, bool apply = true);
    TState State() const;
    void Restore(const TState &state);
    void ForgetHistory();
    void ShowPreedit(const QInputMethodEvent *event);
    int SelectionOrCaret() const;

    QString FFormatString;
    bool FValidate = false;
    TAlignment FAlignment = taLeftJustify;
    TColor FColorNormal = clBlack;
    TColor FColorWarning = clRed;
    TColor FTextColor = clBlack;
    bool FAutoSelect = true;
    int FMaxLength = 0;

    std::vector<TStep> m_history;
    size_t m_done = 0; // steps of m_history now in the text
    bool m_writing = false;
    QString m_preedit;
};

// A TCommonEdit holding a 32-bit signed whole number, read from its text.
class TIntegerEdit : public TCommonEdit
{
    Q_OBJECT
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int Value READ Value WRITE SetValue)

public:
    explicit TIntegerEdit(QWidget *parent = nullptr);

    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    // Empty text reads as 0, text that does not convert as MinValue.
    int Value() const;
    void SetValue(int value);

    int ClampValue(int value);

protected:
    TKeyClass ClassifyKey(QChar key) override;
    void Reformat() override;
    bool IsValidText() override;

private:
    int FMinValue = 0;
    int FMaxValue = 0;
};
