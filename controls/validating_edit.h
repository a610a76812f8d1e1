#pragma once

#include "grating/tcolor.h"

#include <QLineEdit>

// A one-line edit that works out the text each keyboard change would leave
// (the prospective text) and lets the change through only if IsValidText
// accepts it. Subclasses say which characters insert or erase, what text is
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

signals:
    void OnOverflow(TCommonEdit *sender);
    void OnUnderflow(TCommonEdit *sender);

protected:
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
    void mouseReleaseEvent(QMouseEvent *event) override;

    QString FProspectiveText;

private:
    // The keyboard's two stages: keys (copy, paste, cut, Delete), which
    // returns true when it consumed the key, and then the character the key
    // types.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyPress(QKeyEvent *event, QChar character);
    void JudgedPaste();
    void JudgedCut();
    void JudgedDelete();
    bool JudgeDelete();
    bool HasRoomFor(int characters) const;
    QString Before() const;
    QString After(int skip = 0) const;

    QString FFormatString;
    bool FValidate = false;
    TAlignment FAlignment = taLeftJustify;
    TColor FColorNormal = clBlack;
    TColor FColorWarning = clRed;
    TColor FTextColor = clBlack;
    bool FAutoSelect = true;
    int FMaxLength = 0;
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
