#include "controls/integer_text.h"
#include "controls/validating_edit.h"
#include "modal_box.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <random>

namespace {

// Keys as a person types them: one QTest key click per character.
void typeKeys(QWidget *w, const QString &keys)
{
    for (QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == QChar(0x7F))
            QTest::keyClick(w, Qt::Key_Delete);
        else
            QTest::keyClicks(w, QString(c));
    }
}

} // namespace

class TestValidatingEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    TIntegerEdit *m_edit = nullptr;
    QLineEdit *m_other = nullptr;
    std::unique_ptr<QMimeData> m_savedClipboard;

    void focusEdit()
    {
        m_other->setFocus(Qt::OtherFocusReason);
        m_edit->setFocus(Qt::OtherFocusReason);
        QVERIFY(m_edit->hasFocus());
    }

    void leaveEdit()
    {
        QTest::keyClick(m_edit, Qt::Key_Tab);
        QVERIFY(m_other->hasFocus());
    }

    void setUp(const QString &text, int cursor, int selectionLength = 0)
    {
        focusEdit();
        m_edit->setText(text);
        if (selectionLength)
            m_edit->setSelection(cursor, selectionLength);
        else
            m_edit->setCursorPosition(cursor);
    }

private slots:
    void initTestCase()
    {
        // The tests use the real clipboard; give it back as it was.
        auto *current = QGuiApplication::clipboard()->mimeData();
        m_savedClipboard = std::make_unique<QMimeData>();
        if (current)
            for (const QString &format : current->formats())
                m_savedClipboard->setData(format, current->data(format));
    }

    void cleanupTestCase()
    {
        QGuiApplication::clipboard()->setMimeData(m_savedClipboard.release());
    }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_other = new QLineEdit(m_window.get());
        m_edit = new TIntegerEdit(m_window.get());
        layout->addWidget(m_other);
        layout->addWidget(m_edit);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void constructionShowsZero()
    {
        QCOMPARE(m_edit->text(), QString("0"));
        QCOMPARE(m_edit->Value(), 0);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        // \b is backspace, \x7f is the Delete key.
        QTest::addRow("minus into empty") << "" << 0 << 0 << "-" << "-";
        QTest::addRow("sign between digits refused") << "12" << 1 << 0 << "-" << "12";
        QTest::addRow("plus before a digit") << "5" << 0 << 0 << "+" << "+5";
        QTest::addRow("second sign refused") << "-" << 1 << 0 << "-" << "-";
        QTest::addRow("letter space point refused") << "1" << 1 << 0 << "a .x$" << "1";
        QTest::addRow("digit past max refused") << "214748364" << 9 << 0 << "8" << "214748364";
        QTest::addRow("digit to max") << "214748364" << 9 << 0 << "7" << "2147483647";
        QTest::addRow("min typed") << "" << 0 << 0 << "-2147483648" << "-2147483648";
        QTest::addRow("typing replaces a selection") << "600" << 0 << 3 << "12" << "12";
        QTest::addRow("backspace") << "600" << 3 << 0 << "\b" << "60";
        QTest::addRow("backspace at the start") << "12" << 0 << 0 << "\b" << "12";
        QTest::addRow("backspace to a lone sign") << "-5" << 2 << 0 << "\b" << "-";
        QTest::addRow("backspace that breaks hex refused") << "$1F" << 1 << 0 << "\b" << "$1F";
        QTest::addRow("delete") << "600" << 0 << 0 << "\x7f" << "00";
        QTest::addRow("delete at the end") << "600" << 3 << 0 << "\x7f" << "600";
        QTest::addRow("delete that breaks hex refused") << "0x1" << 2 << 0 << "\x7f" << "0x1";
        QTest::addRow("delete a selection") << "1234" << 1 << 2 << "\x7f" << "14";
        QTest::addRow("delete leaving a lone prefix refused") << "$1F" << 1 << 2 << "\x7f" << "$1F";
    }

    void typing()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, selection);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        setUp(start, cursor, selection);
        typeKeys(m_edit, keys);
        QCOMPARE(m_edit->text(), expected);
    }

    void shortcutsThatWouldSkipTheJudgement_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("ctrl+delete") << "$1F" << 1 << int(Qt::Key_Delete) << int(Qt::ControlModifier);
        QTest::addRow("ctrl+backspace") << "$1F" << 3 << int(Qt::Key_Backspace) << int(Qt::ControlModifier);
        QTest::addRow("ctrl+z") << "$1F" << 3 << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::addRow("ctrl+k") << "$1F" << 1 << int(Qt::Key_K) << int(Qt::ControlModifier);
    }

    void shortcutsThatWouldSkipTheJudgement()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        setUp(start, cursor);
        m_edit->insert(QString()); // gives undo something to undo
        QTest::keyClick(m_edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_edit->text(), start);
    }

    void bareEditAcceptsNoTyping()
    {
        auto *bare = new TCommonEdit(m_window.get());
        bare->show();
        bare->setFocus();
        bare->setText("ab");
        bare->setCursorPosition(2);
        QTest::keyClicks(bare, "1x");
        QTest::keyClick(bare, Qt::Key_Backspace);
        QCOMPARE(bare->text(), QString("ab"));
        bare->setCursorPosition(0);
        QTest::keyClick(bare, Qt::Key_Delete);
        QCOMPARE(bare->text(), QString("b"));
    }

    void reformatOnFocusLoss_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addRow("leading zeros") << "007" << "7";
        QTest::addRow("plus") << "+5" << "5";
        QTest::addRow("lone minus reads MinValue") << "-" << "100";
        QTest::addRow("empty reads 0") << "" << "0";
        QTest::addRow("out of range kept without Validate") << "99999" << "99999";
    }

    void reformatOnFocusLoss()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        m_edit->SetMinValue(100);
        m_edit->SetMaxValue(1500);
        setUp("", 0);
        QTest::keyClicks(m_edit, typed);
        QCOMPARE(m_edit->text(), typed); // stays as typed while in the field
        leaveEdit();
        QCOMPARE(m_edit->text(), shown);
        QCOMPARE(m_edit->TextColor(), m_edit->ColorNormal());
    }

    void validatePullsIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("underflows");
        QTest::addColumn<int>("overflows");
        QTest::addRow("empty to the minimum") << "" << "100" << 1 << 0;
        QTest::addRow("below") << "-7" << "100" << 1 << 0;
        QTest::addRow("above") << "2000" << "1500" << 0 << 1;
        QTest::addRow("inside") << "600" << "600" << 0 << 0;
    }

    void validatePullsIntoRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, underflows);
        QFETCH(int, overflows);
        m_edit->SetMinValue(100);
        m_edit->SetMaxValue(1500);
        m_edit->SetValue(600);
        m_edit->SetValidate(true);
        setUp("", 0);
        QTest::keyClicks(m_edit, typed);

        QSignalSpy under(m_edit, &TCommonEdit::OnUnderflow);
        QSignalSpy over(m_edit, &TCommonEdit::OnOverflow);
        // A handler sees the warning colour already set.
        TColor colourInHandler = 1;
        connect(m_edit, &TCommonEdit::OnUnderflow, this, [&](TCommonEdit *e) { colourInHandler = e->TextColor(); });
        leaveEdit();
        QCOMPARE(m_edit->text(), shown);
        QCOMPARE(under.count(), underflows);
        QCOMPARE(over.count(), overflows);
        const bool warned = underflows + overflows > 0;
        QCOMPARE(m_edit->TextColor(), warned ? m_edit->ColorWarning() : m_edit->ColorNormal());
        if (underflows)
            QCOMPARE(colourInHandler, m_edit->ColorWarning());
        if (under.count())
            QCOMPARE(under.first().first().value<TCommonEdit *>(), m_edit);

        // Coming back to the field turns the warning off.
        focusEdit();
        QCOMPARE(m_edit->TextColor(), m_edit->ColorNormal());
    }

    void rangeSettersLeaveTheTextAlone()
    {
        m_edit->SetMinValue(100);
        m_edit->SetMaxValue(1500);
        m_edit->SetValue(600);
        m_edit->SetValidate(true);
        QSignalSpy under(m_edit, &TCommonEdit::OnUnderflow);
        m_edit->SetMinValue(1000);
        m_edit->SetMaxValue(1200);
        QCOMPARE(m_edit->text(), QString("600"));
        QCOMPARE(m_edit->TextColor(), m_edit->ColorNormal());
        QCOMPARE(under.count(), 0);
        // Reading never clamps either.
        QCOMPARE(m_edit->Value(), 600);
    }

    void formatStringRewritesAtOnce()
    {
        m_edit->SetValue(600);
        m_edit->SetFormatString("%5d");
        QCOMPARE(m_edit->text(), QString("  600"));
        QCOMPARE(m_edit->Value(), 600);
        m_edit->SetFormatString("%s");
        QCOMPARE(m_edit->text(), QString("%s"));
    }

    void paste_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");
        QTest::addRow("hex into empty") << "" << 0 << 0 << "$1F" << 0 << "$1F";
        QTest::addRow("digits and a letter refused") << "" << 0 << 0 << "12a" << 0 << "";
        QTest::addRow("into the middle") << "16" << 1 << 0 << "00" << 0 << "1006";
        QTest::addRow("replacing a selection") << "600" << 1 << 1 << "5" << 0 << "650";
        QTest::addRow("that would break the text") << "600" << 3 << 0 << "-" << 0 << "600";
        QTest::addRow("multi-line refused") << "" << 0 << 0 << "1\n2" << 0 << "";
        QTest::addRow("cut to the maximum length") << "" << 0 << 0 << "1234567" << 5 << "12345";
        QTest::addRow("cut leaving only a prefix refused") << "123" << 3 << 0 << "$1F" << 4 << "123";
        // The whole clipboard is judged, not only the part that fits.
        QTest::addRow("digits then a letter, cut to fit, refused") << "600" << 0 << 3 << "12345a" << 5 << "600";
        QTest::addRow("hex past 32 bits, cut to fit, refused") << "600" << 0 << 3 << "$FFFFFFFFF" << 5 << "600";
        QTest::addRow("two hex numbers before the text refused") << "600" << 0 << 0 << "$FFFFFFFF.$FFFFFFFF" << 5 << "600";
        // And so is what the cut leaves.
        QTest::addRow("spaces left by the cut refused") << "" << 0 << 0 << "     7" << 5 << "";
    }

    void paste()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, selection);
        QFETCH(QString, clipboard);
        QFETCH(int, maxLength);
        QFETCH(QString, expected);
        m_edit->SetMaxLength(maxLength);
        setUp(start, cursor, selection);
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_edit->text(), expected);
        if (expected == "$1F")
            QCOMPARE(m_edit->Value(), 31);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // The length limit is for typing: a value written stands whole.
    void valueWritesStandWhole_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed"); // empty: write 123456 as the value instead
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("value");
        QTest::addRow("a value longer than the limit") << 5 << "" << "123456" << 123456;
        QTest::addRow("a reformat longer than the typed text") << 6 << "$FFFFF" << "1048575" << 1048575;
        QTest::addRow("typing stops at the limit") << 3 << "12345" << "123" << 123;
    }

    void valueWritesStandWhole()
    {
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, value);
        m_edit->SetMaxLength(maxLength);
        if (typed.isEmpty()) {
            m_edit->SetValue(123456);
        } else {
            setUp("", 0);
            QGuiApplication::clipboard()->clear();
            if (typed.startsWith('$')) {
                QGuiApplication::clipboard()->setText(typed);
                QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
                QCOMPARE(m_edit->text(), typed);
                m_other->setFocus(Qt::TabFocusReason); // leaving reformats
            } else {
                QTest::keyClicks(m_edit, typed);
            }
        }
        QCOMPARE(m_edit->text(), shown);
        QCOMPARE(m_edit->Value(), value);
    }

    void shiftInsertIsJudgedToo()
    {
        setUp("", 0);
        QGuiApplication::clipboard()->setText("12a");
        QTest::keyClick(m_edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(m_edit->text(), QString());
    }

    void cutAndCopy_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addRow("cut a selection") << "1234" << 1 << 2 << int(Qt::Key_X) << "14" << "23";
        QTest::addRow("cut with no selection") << "1234" << 2 << 0 << int(Qt::Key_X) << "1234" << "before";
        QTest::addRow("cut that would break hex") << "0x1F" << 2 << 2 << int(Qt::Key_X) << "0x1F" << "before";
        QTest::addRow("copy a selection") << "1234" << 0 << 3 << int(Qt::Key_C) << "1234" << "123";
        QTest::addRow("copy with no selection") << "1234" << 0 << 0 << int(Qt::Key_C) << "1234" << "before";
    }

    void cutAndCopy()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, selection);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        setUp(start, cursor, selection);
        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(m_edit, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(m_edit->text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void pasteFromAnEmptyClipboardSaysSo()
    {
        setUp("600", 3);
        QGuiApplication::clipboard()->clear();
        QString shown;
        QTimer::singleShot(0, this, [&] { shown = CloseNextMessageBox(); });
        QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shown, QString("Clipboard is Empty"));
        QCOMPARE(m_edit->text(), QString("600"));
    }

    void tabSelectsAllButAClickDoesNot()
    {
        m_edit->SetValue(600);
        m_other->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(m_other, Qt::Key_Tab);
        QVERIFY(m_edit->hasFocus());
        QCOMPARE(m_edit->selectedText(), QString("600"));

        m_other->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(m_edit->width() - 4, m_edit->height() / 2));
        QVERIFY(m_edit->hasFocus());
        QVERIFY(!m_edit->hasSelectedText());
    }

    void autoSelectOffLeavesTheCaret()
    {
        m_edit->SetAutoSelect(false);
        m_edit->SetValue(600);
        m_other->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(m_other, Qt::Key_Tab);
        QVERIFY(m_edit->hasFocus());
        QVERIFY(!m_edit->hasSelectedText());
    }

    void randomEditingKeepsTheTextAnInteger()
    {
        m_edit->SetMaxLength(5);
        setUp("600", 3);
        std::mt19937 random(8);
        const QString typeable = "0123456789+-$xX aF.";
        const QStringList clips = {"$1F", "12a", "-", "7", "0x", "99999", "+3", " 5", "$FFFFFFFF", "1-2"};
        auto roll = [&](int n) { return int(random() % unsigned(n)); };
        for (int step = 0; step < 4000; ++step) {
            switch (roll(10)) {
            case 0: case 1: case 2:
                QTest::keyClicks(m_edit, QString(typeable[roll(int(typeable.size()))]));
                break;
            case 3:
                QTest::keyClick(m_edit, Qt::Key_Backspace);
                break;
            case 4:
                QTest::keyClick(m_edit, Qt::Key_Delete, roll(4) ? Qt::NoModifier : Qt::ControlModifier);
                break;
            case 5:
                QGuiApplication::clipboard()->setText(clips[roll(int(clips.size()))]);
                QTest::keyClick(m_edit, roll(3) ? Qt::Key_V : Qt::Key_Insert,
                                roll(3) ? Qt::ControlModifier : Qt::ShiftModifier);
                break;
            case 6:
                QTest::keyClick(m_edit, Qt::Key_X, Qt::ControlModifier);
                break;
            case 7: {
                const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
                QTest::keyClick(m_edit, moves[roll(4)], roll(2) ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            }
            case 8: {
                const Qt::Key controls[] = {Qt::Key_Z, Qt::Key_Y, Qt::Key_K, Qt::Key_U, Qt::Key_H, Qt::Key_Backspace};
                QTest::keyClick(m_edit, controls[roll(6)], Qt::ControlModifier);
                break;
            }
            default:
                if (roll(8) == 0) {
                    leaveEdit();
                    focusEdit();
                }
                break;
            }
            const QString text = m_edit->text();
            QVERIFY2(text.isEmpty() || text == "-" || text == "+" || TryStrToInt(text, nullptr),
                     qPrintable(QString("step %1 left \"%2\"").arg(step).arg(text)));
            QVERIFY2(text.size() <= 5, qPrintable(text));
        }
    }
};

QTEST_MAIN(TestValidatingEdit)
#include "test_validating_edit.moc"
