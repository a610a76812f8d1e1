#pragma once

#include <QAbstractSpinBox>

// A whole-number box with up and down arrows whose text stays exactly as
// typed until the focus leaves; only then is a value outside MinValue ...
// MaxValue pulled to the nearer bound. Its value is read from the text.
class TSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    // The names Qt's accessibility reads a spin box's value and range by.
    Q_PROPERTY(int value READ Value WRITE SetValue DESIGNABLE false STORED false)
    Q_PROPERTY(int minimum READ MinValue DESIGNABLE false STORED false)
    Q_PROPERTY(int maximum READ MaxValue DESIGNABLE false STORED false)
    Q_PROPERTY(int stepSize READ Increment DESIGNABLE false STORED false)

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool on) { FAutoSelect = on; }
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

private:
    int CheckValue(int64_t value) const;

    bool FAutoSelect = true;
    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
};
