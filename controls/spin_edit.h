#pragma once

#include <QAbstractSpinBox>

#include <cstdint>

class ValidatingEdit;

// A whole-number box with up and down arrows whose text stays exactly as
// typed until the focus leaves; only then is a value outside minValue ...
// maxValue pulled to the nearer bound. Its value is read from the text.
// Its text is a validating edit: typing, paste from any source, a drop, an
// input method, undo and redo, its context menu and assistive tools all
// pass one check, which takes digits and signs, within maxTypedLength, only
// where they leave a number (or an empty box or a lone sign on the way to
// one), so that the value read is always the number shown.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(bool autoSelect READ autoSelect WRITE setAutoSelect)
    Q_PROPERTY(int maxTypedLength READ maxTypedLength WRITE setMaxTypedLength)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int increment READ increment WRITE setIncrement)
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }
    // Characters the user may type; 0 means no limit. A value the box
    // writes (a step, a bound) is never cut by it.
    int maxTypedLength() const;
    void setMaxTypedLength(int length);
    int minValue() const { return m_minValue; }
    void setMinValue(int value) { m_minValue = value; }
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value) { m_maxValue = value; }
    int increment() const { return m_increment; }
    void setIncrement(int step) { m_increment = step; }
    // The text by the integer conversion rule, or minValue when it does not convert.
    int value() const;
    void setValue(int value);

    // The edit that holds the text, with the box's check.
    ValidatingEdit *textEdit() const;
    // A value an assistive tool sets: pulled into the range as the arrows
    // pull it, then written as an edit the check judges. False, with text
    // and selection as they were, when refused.
    bool editValue(int64_t value);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    // A typed character that the box does not take; it beeps as well.
    void keyRefused();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int checkValue(int64_t value) const;

    bool m_autoSelect = true;
    int m_minValue = 0;
    int m_maxValue = 0;
    int m_increment = 1;
};
