#pragma once

#include <QAbstractSpinBox>

#include <cstdint>

class TCommonEdit;

// A whole-number box with up and down arrows whose text stays exactly as
// typed until the focus leaves; only then is a value outside MinValue ...
// MaxValue pulled to the nearer bound. Its value is read from the text.
// Its text is a validating edit: typing, paste from any source, a drop, an
// input method, undo and redo, its context menu and assistive tools all
// pass one check, which takes digits and signs, within MaxLength, only
// where they leave a number (or an empty box or a lone sign on the way to
// one), so that the value read is always the number shown.
class TSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(int Value READ Value WRITE SetValue)

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool on) { FAutoSelect = on; }
    // Characters the user may type; 0 means no limit. A value the box
    // writes (a step, a bound) is never cut by it.
    int MaxLength() const;
    void SetMaxLength(int length);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int step) { FIncrement = step; }
    // The text by the integer conversion rule, or MinValue when it does not convert.
    int Value() const;
    void SetValue(int value);

    // The edit that holds the text, with the box's check.
    TCommonEdit *TextEdit() const;
    // A value an assistive tool sets: pulled into the range as the arrows
    // pull it, then written as an edit the check judges. False, with text
    // and selection as they were, when refused.
    bool EditValue(int64_t value);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    // A typed character that the box does not take; it beeps as well.
    void KeyRefused();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int CheckValue(int64_t value) const;

    bool FAutoSelect = true;
    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
};
