#pragma once

#include <QColor>

#include <QLineEdit>

#include <vector>

class QMenu;

// A one-line edit that works out the text each change would leave (the
// prospective text) and lets the change through only if isValidText
// accepts it: typed keys, erasing, cut, paste from the clipboard, the X11
// selection or a drop, input-method commits, undo and redo all pass the
// same check. Subclasses say which characters insert or erase, what text is
// acceptable and how their value is written back.
class ValidatingEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(tAlignment textAlignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(bool autoSelect READ autoSelect WRITE setAutoSelect)
    Q_PROPERTY(QColor colorNormal READ colorNormal WRITE setColorNormal)
    Q_PROPERTY(QColor colorWarning READ colorWarning WRITE setColorWarning)
    Q_PROPERTY(QString formatString READ formatString WRITE setFormatString)
    Q_PROPERTY(int maxTypedLength READ maxTypedLength WRITE setMaxTypedLength)
    Q_PROPERTY(bool validate READ validate WRITE setValidate)

public:
    enum tAlignment { LeftJustify = 0, RightJustify = 1, Center = 2 };
    Q_ENUM(tAlignment)
    enum tKeyClass { Insert = 0, Erase = 1, Reject = 2 };

    explicit ValidatingEdit(QWidget *parent = nullptr);

    tAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(tAlignment alignment);
    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }
    // An invalid colour is the desktop's text colour, looked up each time.
    QColor colorNormal() const { return m_colorNormal; }
    void setColorNormal(QColor color) { m_colorNormal = color; }
    QColor colorWarning() const { return m_colorWarning; }
    void setColorWarning(QColor color) { m_colorWarning = color; }
    QString formatString() const { return m_formatString; }
    void setFormatString(const QString &pattern);
    // Characters the user may type; 0 means no limit. Text the program
    // writes (a value, a reformat) is never cut by it.
    int maxTypedLength() const;
    void setMaxTypedLength(int length);
    bool validate() const { return m_validate; }
    void setValidate(bool on);

    // The colour the text is drawn in now: colorNormal or colorWarning.
    QColor textColor() const { return m_textColor; }
    QString prospectiveText() const { return m_prospectiveText; }

    // The context menu as it pops up now; the caller owns it.
    QMenu *createContextMenu();

    // An edit an assistive tool asks for: [start, end) becomes `with`, as if
    // typed (every character one that inserts) and judged whole, never cut
    // to the length limit. False, with text and selection as they were,
    // when the check refuses it.
    bool replaceRange(int start, int end, const QString &with);

public slots:
    // Each is judged like the keys that do the same; a refused one leaves
    // text, selection and clipboard as they were.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void del();

signals:
    void overflowed(ValidatingEdit *sender);
    void underflowed(ValidatingEdit *sender);

protected:
    // Whether a typed character may change the text: its class, then the
    // check of the text it would leave.
    virtual bool isKeyAllowed(QChar key);
    virtual tKeyClass classifyKey(QChar key);
    virtual void reformat();
    virtual bool isValidText();
    bool isEmptyOrSign() const;

    void setTextColor(QColor color);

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

    QString m_prospectiveText;

private:
    friend class AccessibleValidatingEdit; // reads where the caret is drawn

    // What a change leaves: the whole text and where the caret then stands.
    struct Change {
        QString text;
        int cursor = 0;
    };
    // Text, caret and the selection's other end (the caret when none).
    struct State {
        QString text;
        int cursor = 0;
        int anchor = 0;
    };
    struct Step {
        State before;
        State after;
    };

    // The keyboard's two stages: keys (copy, paste, cut, Delete, undo),
    // which returns true when it took the key, then the characters it types.
    bool keyDown(QKeyEvent *event);
    void keyPress(QChar character);

    // The one check: the text a change would leave, judged by isValidText
    // and the length limit.
    bool accepts(const Change &change);
    // Text that arrives as typed text: every character must be one that inserts.
    bool insertsOnly(const QString &typed);
    bool judgeText(const QString &prospective);
    bool fitsLength(const QString &prospective) const;
    // Writes an accepted change as one step that undo takes back.
    void apply(const Change &change);
    void write(const Change &change);
    Change replacing(int start, int length, const QString &with) const;
    Change typedChange(QChar key);
    // A paste of `pasted` over [start, start + length), cut to the length
    // limit; false (and nothing) when the check refuses it.
    bool pasteAt(int start, int length, const QString &pasted, bool commit = true);
    State state() const;
    void restore(const State &state);
    void forgetHistory();
    void showPreedit(const QInputMethodEvent *event);
    int selectionOrCaret() const;

    QString m_formatString;
    bool m_validate = false;
    tAlignment m_textAlignment = LeftJustify;
    QColor m_colorNormal = Qt::black;
    QColor m_colorWarning = Qt::red;
    QColor m_textColor = Qt::black;
    bool m_autoSelect = true;
    int m_maxTypedLength = 0;

    std::vector<Step> m_history;
    size_t m_done = 0; // steps of m_history now in the text
    bool m_writing = false;
    QString m_preedit;
};

// A ValidatingEdit holding a 32-bit signed whole number, read from its text.
class IntegerEdit : public ValidatingEdit
{
    Q_OBJECT
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    explicit IntegerEdit(QWidget *parent = nullptr);

    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value) { m_maxValue = value; }
    int minValue() const { return m_minValue; }
    void setMinValue(int value) { m_minValue = value; }
    // Empty text reads as 0, text that does not convert as minValue.
    int value() const;
    void setValue(int value);

    int clampValue(int value);

protected:
    tKeyClass classifyKey(QChar key) override;
    void reformat() override;
    bool isValidText() override;

private:
    int m_minValue = 0;
    int m_maxValue = 0;
};
