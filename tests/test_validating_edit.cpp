/*
 * Drives an integer line edit through key clicks, mouse clicks, its context menu, drops, input
 * method events and the accessibility interface, and checks that a change which would leave a
 * non-integer text is refused. Qt Test builds a fresh window around each data row, holding the
 * field under test and a plain line edit that gives focus somewhere to go. Most tests place a text
 * and a caret or selection with setUp, perform one action, then compare text, selection, clipboard
 * or colour. The system clipboard is shared by all tests, so it is copied before the first and put
 * back after the last, and a test that depends on it fills it itself. The run ends with a long
 * seeded sequence of mixed edits that checks the same rule after each step.
 */
#include "controls/integer_text.h"
#include "controls/validating_edit.h"
#include "controls/validating_edit_accessible.h"
#include "modal_box.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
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
    // A string cannot go to keyClicks in one piece, because backspace and Delete have to arrive as
    // keys and not as text; each character is a click of its own, so the field judges each one
    // against what the previous left.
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

// A slot whose name ends in _data fills the table for the slot of the same name without the
// ending. Qt Test calls init and cleanup around each row, so a limit, range or text set by one row
// does not reach the next; only the clipboard outlives them.
class TestValidatingEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Both edits belong to m_window as child widgets. These pointers are plain views, valid from
    // init until cleanup destroys the window, and must not be deleted here.
    IntegerEdit *m_edit = nullptr;
    QLineEdit *m_other = nullptr;
    // Holds a copy of the user's clipboard for the whole run. Ownership passes back to the
    // clipboard in cleanupTestCase.
    std::unique_ptr<QMimeData> m_savedClipboard;

    // Focus goes to the other edit first so that the field gets a true focus-in event even when it
    // already had the focus; setting focus on a widget that holds it does nothing. A failed
    // QVERIFY marks the test as failed but returns only from this helper.
    void focusEdit()
    {
        m_other->setFocus(Qt::OtherFocusReason);
        m_edit->setFocus(Qt::OtherFocusReason);
        QVERIFY(m_edit->hasFocus());
    }

    // The window has two focusable edits, and the field is the second, so Tab wraps round to the
    // first. A third focusable widget placed after the field would take the focus instead and fail
    // the check.
    void leaveEdit()
    {
        QTest::keyClick(m_edit, Qt::Key_Tab);
        QVERIFY(m_other->hasFocus());
    }

    // The order matters. Gaining focus can select the whole text and setText moves the caret to
    // the end, so the caret or selection is placed last. A selection starts at `cursor` and runs
    // `selectionLength` characters; with length 0 only the caret is set.
    void setUp(const QString &text, int cursor, int selectionLength = 0)
    {
        focusEdit();
        m_edit->setText(text);
        if (selectionLength)
            m_edit->setSelection(cursor, selectionLength);
        else
            m_edit->setCursorPosition(cursor);
    }

    // The menu the field pops up for the context-menu event that a right
    // click makes.
    QMenu *openContextMenu()
    {
        // Four pixels in from the right edge and halfway down lies inside the field but beyond a
        // short left-aligned text.
        const QPoint at(m_edit->width() - 4, m_edit->height() / 2);
        QTest::mouseClick(m_edit, Qt::RightButton, {}, at);
        // The context-menu event is sent explicitly after the click, at the same point given both
        // in the field's own coordinates and in screen coordinates.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, m_edit->mapToGlobal(at));
        QCoreApplication::sendEvent(m_edit, &request);
        // The popup is looked up as soon as sendEvent returns, so the field has to show its menu
        // without waiting for the choice. A menu run in a blocking loop would keep sendEvent from
        // returning.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            qWarning("no context menu");
            return nullptr;
        }
        // The menu must be on screen before an entry is clicked by its geometry. A menu that does
        // not appear in time counts as none, and callers check for null.
        return QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
    }

    // Clicks the menu's entry as a person would; false when it is greyed out.
    static bool chooseFromMenu(QMenu *menu, const char *name)
    {
        // Entries are found by object name, such as "edit-paste", so the test does not depend on
        // the wording shown. A name that is not there gives false just as a greyed entry does.
        QAction *action = menu->findChild<QAction *>(name);
        if (!action || !action->isEnabled()) {
            // An open popup would go on taking mouse and key input, so it is closed before giving
            // up.
            menu->close();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return true;
    }

    // The field's editable text as an assistive tool reaches it.
    QAccessibleEditableTextInterface *assistiveEdit() const
    {
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(m_edit);
        // The interface belongs to Qt's accessibility cache and must not be deleted by the caller.
        // Null comes back when the field has no interface or offers no editable text.
        return field ? field->editableTextInterface() : nullptr;
    }

    // A point in the field where a click puts the caret at `position`.
    QPoint pointAt(int position) const
    {
        // Walks one pixel at a time along the middle of the field and takes the first that maps to
        // the position. In an empty field each point maps to 0, so pointAt(0) gives x = 0 at once.
        for (int x = 0; x < m_edit->width(); ++x) {
            const QPoint p(x, m_edit->height() / 2);
            if (m_edit->cursorPositionAt(p) == position)
                return p;
        }
        // Reached when no pixel maps to the position, for instance when it is scrolled out of
        // view; a point near the right edge stands in.
        return QPoint(m_edit->width() - 2, m_edit->height() / 2);
    }

private slots:
    void initTestCase()
    {
        // The factory has to be in place before the field's interface is first asked for, because
        // Qt keeps the interface it made for an object and would go on returning that one.
        QAccessible::installFactory(commonEditAccessibility);
        // The tests use the real clipboard; give it back as it was.
        auto *current = QGuiApplication::clipboard()->mimeData();
        // The data is copied format by format because the clipboard owns its own object and drops
        // it at the next setText. When there is nothing to read, the saved copy stays empty and
        // the clipboard ends the run empty.
        m_savedClipboard = std::make_unique<QMimeData>();
        if (current)
            for (const QString &format : current->formats())
                m_savedClipboard->setData(format, current->data(format));
    }

    void cleanupTestCase()
    {
        // setMimeData takes ownership, hence release() and not get(); keeping the pointer as well
        // would delete the object twice.
        QGuiApplication::clipboard()->setMimeData(m_savedClipboard.release());
    }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        // Creation order sets the tab order: Tab from the other edit reaches the field, and Tab
        // from the field wraps back. leaveEdit and the tab tests rely on it.
        m_other = new QLineEdit(m_window.get());
        m_edit = new IntegerEdit(m_window.get());
        layout->addWidget(m_other);
        layout->addWidget(m_edit);
        m_window->show();
        m_window->activateWindow();
        // hasFocus() is true only in the active window, so the focus checks would fail if a test
        // began before activation.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Deleting the window deletes both edits and any widget a test added to it, which also ends
    // the signal connections made to the field.
    void cleanup() { m_window.reset(); }

    void constructionShowsZero()
    {
        QCOMPARE(m_edit->text(), QString("0"));
        QCOMPARE(m_edit->value(), 0);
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
        // A minus at caret 1 would make "1-2", which reads as no integer.
        QTest::addRow("sign between digits refused") << "12" << 1 << 0 << "-" << "12";
        QTest::addRow("plus before a digit") << "5" << 0 << 0 << "+" << "+5";
        QTest::addRow("second sign refused") << "-" << 1 << 0 << "-" << "-";
        // Five keys are tried in turn after the "1", and each would leave a wrong text: "1a", "1
        // ", "1.", "1x" and "1$". As each is refused the next meets the same "1".
        QTest::addRow("letter space point refused") << "1" << 1 << 0 << "a .x$" << "1";
        // 2147483648 is one more than the largest 32-bit integer, so the tenth digit is refused;
        // the next row types 7 there and reaches the maximum exactly.
        QTest::addRow("digit past max refused") << "214748364" << 9 << 0 << "8" << "214748364";
        QTest::addRow("digit to max") << "214748364" << 9 << 0 << "7" << "2147483647";
        // Typed key by key, so the lone "-" on the way must be let through, and the last 8 is
        // accepted here although the same digits without the sign are too large.
        QTest::addRow("min typed") << "" << 0 << 0 << "-2147483648" << "-2147483648";
        QTest::addRow("typing replaces a selection") << "600" << 0 << 3 << "12" << "12";
        QTest::addRow("backspace") << "600" << 3 << 0 << "\b" << "60";
        QTest::addRow("backspace at the start") << "12" << 0 << 0 << "\b" << "12";
        QTest::addRow("backspace to a lone sign") << "-5" << 2 << 0 << "\b" << "-";
        // With the caret at 1 backspace would take the "$" and leave "1F", a letter without a hex
        // prefix.
        QTest::addRow("backspace that breaks hex refused") << "$1F" << 1 << 0 << "\b" << "$1F";
        // Leading zeros are allowed while editing, so "00" stands; it is leaving the field that
        // tidies them.
        QTest::addRow("delete") << "600" << 0 << 0 << "\x7f" << "00";
        QTest::addRow("delete at the end") << "600" << 3 << 0 << "\x7f" << "600";
        // Delete at 2 would take the only hex digit and leave "0x". A lone sign may stand as the
        // start of a number, but a lone prefix may not.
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

    // On "$1F", deleting the word after caret 1, the word before caret 3, or everything from caret
    // 1 to the end would each leave only "$". The line edit's own handling of such shortcuts must
    // therefore not reach the text, and the expected result is always the starting text.
    void shortcutsThatWouldSkipTheJudgement_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        // Key and modifiers travel through the table as int and are cast back to Qt's types when
        // the key is clicked.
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

    // Every route that puts text into the field meets the same check: an
    // acceptable text goes in, an unacceptable one changes nothing, and a
    // long one is cut to the limit where a paste would cut it, or stops at
    // the limit where it is typed; an input method's commit and an assistive
    // tool's insert are refused whole.
    void everyRouteIsJudged_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("expected");
        // Only two results differ between routes. Routes that deliver the text whole refuse "12a"
        // and "1-2" outright and leave nothing, while the key routes judge one character at a
        // time: from "1-2" they take 1, refuse the minus and take 2, giving "12".
        const struct {
            const char *route;
            const char *tooLong; // what "1234567" leaves at maxTypedLength 5
            const char *junk;    // what "12a" and "1-2" leave
        } routes[] = {
            {"ctrl+v", "12345", ""},
            {"menu paste", "12345", ""},
            {"middle click", "12345", ""},
            {"drop", "12345", ""},
            {"input method", "", ""},
            {"assistive insert", "", ""},
            {"ctrl+alt keys", "12345", "12"},
            {"ctrl+keypad keys", "12345", "12"},
        };
        // Eight routes by four payloads make 32 rows. A new route needs one line in the array
        // above and a branch in the test below; without the branch it would fall to the last one
        // and be tested as key clicks.
        for (const auto &r : routes) {
            QTest::addRow("%s, acceptable", r.route) << r.route << "9" << "9";
            QTest::addRow("%s, sign between digits", r.route) << r.route << "1-2" << r.junk;
            QTest::addRow("%s, junk", r.route) << r.route << "12a" << r.junk;
            QTest::addRow("%s, too long", r.route) << r.route << "1234567" << r.tooLong;
        }
    }

    void everyRouteIsJudged()
    {
        QFETCH(QString, route);
        QFETCH(QString, payload);
        QFETCH(QString, expected);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (route == "middle click" && !clipboard->supportsSelection())
            QSKIP("this platform has no selection to paste (the X11 run has)");
        // The limit of 5 is what makes "1234567" too long; the payloads "9", "12a" and "1-2" fit
        // within it.
        m_edit->setMaxTypedLength(5);
        setUp("", 0);
        // A known text to compare with at the end, showing that routes which have no business with
        // the clipboard leave it alone.
        clipboard->setText("before");
        const QPoint end = pointAt(0);

        if (route == "ctrl+v") {
            clipboard->setText(payload);
            QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        } else if (route == "menu paste") {
            clipboard->setText(payload);
            QMenu *menu = openContextMenu();
            QVERIFY(menu);
            QVERIFY(chooseFromMenu(menu, "edit-paste"));
        } else if (route == "middle click") {
            clipboard->setText(payload, QClipboard::Selection);
            QTest::mouseClick(m_edit, Qt::MiddleButton, {}, end);
            // Pasting must not claim the selection for the field or empty it.
            QCOMPARE(clipboard->text(QClipboard::Selection), payload);
        } else if (route == "drop") {
            // The events keep only a pointer to this object. It can live on the stack because
            // sendEvent handles each event before it returns.
            QMimeData data;
            data.setText(payload);
            QDragEnterEvent enter(end, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_edit, &enter);
            // Where it would not stand, the drag is told so before the drop.
            QCOMPARE(enter.isAccepted(), !expected.isEmpty());
            // An empty expected text stands for refusal here. "1234567" is accepted, since a drop
            // is cut to "12345" just as a paste is, while "12a" and "1-2" are turned down both on
            // entering and on dropping.
            QDropEvent drop(end, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_edit, &drop);
            QCOMPARE(drop.isAccepted(), !expected.isEmpty());
        } else if (route == "input method") {
            QInputMethodEvent commit;
            // Without a range the commit goes in at the caret. "1234567" is turned down whole
            // here, where a paste would keep its first five characters.
            commit.setCommitString(payload);
            QCoreApplication::sendEvent(m_edit, &commit);
        } else if (route == "assistive insert") {
            QVERIFY(assistiveEdit());
            assistiveEdit()->insertText(0, payload);
        } else {
            // Windows reports AltGr as Ctrl+Alt, and keypad keys carry a modifier of their own.
            // Characters arriving with these modifiers must go through the same check as plain
            // ones.
            const Qt::KeyboardModifiers modifiers = route == "ctrl+alt keys" ? Qt::ControlModifier | Qt::AltModifier
                                                                             : Qt::ControlModifier | Qt::KeypadModifier;
            for (QChar c : payload)
                QTest::keyClick(m_edit, c.toLatin1(), modifiers);
        }
        QCOMPARE(m_edit->text(), expected);
        // The two paste routes replaced "before" with the payload themselves. Drop, input method,
        // assistive and key routes must leave it in place.
        if (route != "middle click" && route != "ctrl+v" && route != "menu paste")
            QCOMPARE(clipboard->text(), QString("before"));
    }

    // A refused change leaves text, selection and clipboard as they were,
    // whatever the route.
    void refusedChangeKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addRow("menu paste") << "menu paste";
        QTest::addRow("middle click") << "middle click";
        QTest::addRow("drop") << "drop";
        QTest::addRow("input method") << "input method";
        QTest::addRow("menu cut") << "menu cut";
        QTest::addRow("menu delete") << "menu delete";
        QTest::addRow("assistive replace") << "assistive replace";
        QTest::addRow("assistive delete") << "assistive delete";
        QTest::addRow("assistive value") << "assistive value";
    }

    void refusedChangeKeepsTheSelection()
    {
        QFETCH(QString, route);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (route == "middle click" && !clipboard->supportsSelection())
            QSKIP("this platform has no selection to paste (the X11 run has)");
        // Taking "1F" away would leave a lone prefix; putting "-" in, junk.
        setUp("0x1F", 2, 2);
        // The "-" serves two ends: it is what menu paste would put in, and for the other routes it
        // is the mark that must survive. A refused cut that had already copied would leave "1F"
        // here.
        clipboard->setText("-");
        // Position 4 is the end of the text and of the selection. Put in there the minus would
        // make "0x1F-", and in place of the selection "0x-"; neither is an integer.
        const QPoint at = pointAt(4);
        if (route.startsWith("menu")) {
            QMenu *menu = openContextMenu();
            QVERIFY(menu);
            // chooseFromMenu must return true, so the entry is enabled even though its change will
            // be refused: the menu looks at whether there is something to act on, and the
            // judgement comes when the command runs.
            QVERIFY(chooseFromMenu(menu, route == "menu paste" ? "edit-paste" : route == "menu cut" ? "edit-cut" : "edit-delete"));
        } else if (route == "middle click") {
            clipboard->setText("-", QClipboard::Selection);
            QTest::mouseClick(m_edit, Qt::MiddleButton, {}, at);
        } else if (route == "drop") {
            QMimeData data;
            data.setText("-");
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_edit, &drop);
        } else if (route == "assistive replace") {
            QVERIFY(assistiveEdit());
            // Offsets run from the first character up to, but not including, the last, so 2 to 4
            // is "1F". Replacing it would give "0x-", and the delete below would give "0x".
            assistiveEdit()->replaceText(2, 4, "-");
        } else if (route == "assistive delete") {
            QVERIFY(assistiveEdit());
            assistiveEdit()->deleteText(2, 4);
        } else if (route == "assistive value") {
            QAccessible::queryAccessibleInterface(m_edit)->setText(QAccessible::Value, "0x-");
        } else {
            QInputMethodEvent commit;
            commit.setCommitString("-");
            QCoreApplication::sendEvent(m_edit, &commit);
        }
        QCOMPARE(m_edit->text(), QString("0x1F"));
        QCOMPARE(m_edit->selectedText(), QString("1F"));
        // The start is checked beside the text so that a selection that was dropped and rebuilt
        // elsewhere does not pass.
        QCOMPARE(m_edit->selectionStart(), 2);
        QCOMPARE(clipboard->text(), QString("-"));
    }

    // The context menu's commands do what their keys do, and offer only
    // what there is to do.
    void contextMenuCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selection");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        // The selection from 1 of length 2 in "1234" is "23": cutting it leaves "14", and pasting
        // "56" over it gives "1564". Where the clipboard column still says "56", the command must
        // not have written to it.
        QTest::addRow("cut") << "edit-cut" << 1 << 2 << true << "14" << "23";
        QTest::addRow("copy") << "edit-copy" << 0 << 3 << true << "1234" << "123";
        QTest::addRow("paste over a selection") << "edit-paste" << 1 << 2 << true << "1564" << "56";
        QTest::addRow("delete") << "edit-delete" << 0 << 2 << true << "34" << "56";
        QTest::addRow("cut without a selection") << "edit-cut" << 2 << 0 << false << "1234" << "56";
        // setText in setUp clears the undo history, so the entry must be greyed.
        QTest::addRow("undo with nothing done") << "edit-undo" << 2 << 0 << false << "1234" << "56";
    }

    void contextMenuCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, cursor);
        QFETCH(int, selection);
        QFETCH(bool, enabled);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        setUp("1234", cursor, selection);
        QGuiApplication::clipboard()->setText("56");
        QMenu *menu = openContextMenu();
        QVERIFY(menu);
        // For a greyed entry the helper returns false and closes the menu, and the checks that
        // follow then show that nothing was changed.
        QCOMPARE(chooseFromMenu(menu, qPrintable(command)), enabled);
        QCOMPARE(m_edit->text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QVERIFY(m_edit->hasFocus()); // a menu is not leaving the field
    }

    // Input methods name a range around the caret that their commit
    // replaces; the text judged is the one that replacement leaves.
    void inputMethodReplacements_data()
    {
        // The range is counted from the caret, not from the start of the text, so a negative
        // `from` reaches back. A maxLength of 0 means no limit.
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        // From caret 3, -3 is the "$" itself; putting "0" in its place would give "01F", so text
        // and caret stay.
        QTest::addRow("replacing the prefix leaves junk") << "$1F" << 3 << 0 << "0" << -3 << 1 << "$1F" << 3;
        QTest::addRow("replacing a digit") << "$1F" << 3 << 0 << "2" << -2 << 1 << "$2F" << 2;
        // The range starts at 1 and asks for five characters where only one is left. It is clipped
        // to the text, so the 2 becomes 3.
        QTest::addRow("a range past the end") << "12" << 2 << 0 << "3" << -1 << 5 << "13" << 2;
        // The field is already full at two characters. The length is measured after the two old
        // ones are gone, so "92" fits, while "923" in the next row is refused whole and not cut to
        // "92".
        QTest::addRow("fits once replaced") << "12" << 2 << 2 << "92" << -2 << 2 << "92" << 2;
        QTest::addRow("too long even replaced") << "12" << 2 << 2 << "923" << -2 << 2 << "12" << 2;
        // An empty commit with a range is a plain deletion, and it is judged as well: taking the 1
        // would leave "0x".
        QTest::addRow("erasing to a lone prefix refused") << "0x1" << 3 << 0 << "" << -1 << 1 << "0x1" << 3;
    }

    void inputMethodReplacements()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, maxLength);
        QFETCH(QString, commit);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        m_edit->setMaxTypedLength(maxLength);
        setUp(start, cursor);
        QInputMethodEvent event;
        event.setCommitString(commit, from, length);
        QCoreApplication::sendEvent(m_edit, &event);
        QCOMPARE(m_edit->text(), expected);
        QCOMPARE(m_edit->cursorPosition(), caret);
        QVERIFY(!m_edit->hasSelectedText());
        // The next key is judged against what the field really holds.
        QTest::keyClicks(m_edit, "-");
        QCOMPARE(m_edit->text(), expected);
    }

    // Qt's edit removes the selection as a composition begins: that too is
    // judged, and where it is refused the commit still replaces the
    // selection it was typed over.
    void compositionOverASelection_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("from"); // two characters selected from here
        QTest::addColumn<QString>("whileComposing");
        QTest::addColumn<QString>("committed");
        // Removing "1F" would leave "0x", so the text keeps it during composition, and the commit
        // then puts the 5 in its place. In the next row removing "12" leaves "5", a proper
        // integer, and the commit adds a 5 in front.
        QTest::addRow("removal refused") << "0x1F" << 2 << "0x1F" << "0x5";
        QTest::addRow("removal accepted") << "125" << 0 << "5" << "55";
    }

    void compositionOverASelection()
    {
        QFETCH(QString, start);
        QFETCH(int, from);
        QFETCH(QString, whileComposing);
        QFETCH(QString, committed);
        setUp(start, from, 2);
        // The first argument is preedit text, which is drawn in the field but is not part of
        // text(). That is why the comparison while composing shows no typed 5.
        QInputMethodEvent composing("5", {});
        QCoreApplication::sendEvent(m_edit, &composing);
        QCOMPARE(m_edit->text(), whileComposing);
        QInputMethodEvent commit;
        commit.setCommitString("5");
        QCoreApplication::sendEvent(m_edit, &commit);
        QCOMPARE(m_edit->text(), committed);
    }

    // Undo and redo pass the check too and bring back the selection of the
    // time, so the next key is judged against the text shown.
    void undoAndRedo_data()
    {
        QTest::addColumn<QString>("steps"); // keys; z = undo, y = redo, h = Shift+Home, a = Ctrl+A, m = limit 2
        QTest::addColumn<QString>("expected");
        // The minus replaces the selected 3 and the 0 follows it. Redo has to bring back "-0" with
        // the caret at its end for the 7 to make "-07".
        QTest::addRow("undo, redo, type") << "3h-0zy7" << "-07";
        // The 5 replaced a selected "12". Undo must return both text and selection, so that the 7
        // replaces it; without the selection the 7 would be added to "12".
        QTest::addRow("undo brings the selection back") << "12h5z7" << "7";
        // Each typed key is an undo step of its own: "123" goes back to "12", then to "1", and the
        // 4 gives "14".
        QTest::addRow("undo twice, type") << "123zz4" << "14";
        QTest::addRow("redo after typing does nothing") << "12z3y" << "13";
        // The limit drops to 2 only after "1234" has been typed and deleted, so undo would restore
        // four characters and is refused. The m after \x7f also ends the escape, since C++ takes
        // every hex digit that follows \x as part of it.
        QTest::addRow("undo past the limit refused") << "1234a\x7fmz" << "";
    }

    void undoAndRedo()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        setUp("", 0);
        // Redo in particular differs between platforms, so the first combination of each standard
        // shortcut is looked up and not written out.
        const QKeyCombination undo = QKeySequence(QKeySequence::Undo)[0];
        const QKeyCombination redo = QKeySequence(QKeySequence::Redo)[0];
        // The command letters are claimed before anything is typed, so z, y, h, a and m cannot
        // serve as typed text in this table. Other characters, Delete included, go through
        // typeKeys.
        for (QChar c : steps) {
            if (c == 'z')
                QTest::keyClick(m_edit, undo.key(), undo.keyboardModifiers());
            else if (c == 'y')
                QTest::keyClick(m_edit, redo.key(), redo.keyboardModifiers());
            else if (c == 'h')
                QTest::keyClick(m_edit, Qt::Key_Home, Qt::ShiftModifier);
            else if (c == 'a')
                QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
            else if (c == 'm')
                m_edit->setMaxTypedLength(2);
            else
                typeKeys(m_edit, QString(c));
        }
        QCOMPARE(m_edit->text(), expected);
    }

    // What an assistive tool asks is judged as typed text, whole: a
    // character the field does not type, a range outside the text and a
    // text past the limit change nothing.
    void assistiveEdits_data()
    {
        // The limit is 5 in all rows. `from` and `to` count from the start of the text with `to`
        // excluded; insert uses only `from`, and setting the value uses neither.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("expected");
        QTest::addRow("delete a digit") << "600" << "delete" << 2 << 3 << "" << "60";
        QTest::addRow("delete leaving a lone prefix refused") << "$1F" << "delete" << 1 << 3 << "" << "$1F";
        QTest::addRow("replace a digit") << "600" << "replace" << 0 << 1 << "9" << "900";
        // "$1F" would be a good integer text and a paste takes it, but "$" is not a character that
        // can be typed, and this route is held to the rule for typing.
        QTest::addRow("a character the field does not type refused") << "600" << "replace" << 0 << 3 << "$1F" << "600";
        // The caret is at 0 while the insert asks for 1, so the offset given by the call decides
        // and not the caret.
        QTest::addRow("a digit after a lone sign") << "-" << "insert" << 1 << 1 << "5" << "-5";
        QTest::addRow("past the end refused") << "600" << "insert" << 4 << 4 << "1" << "600";
        QTest::addRow("reversed range refused") << "600" << "delete" << 2 << 1 << "" << "600";
        QTest::addRow("value set") << "600" << "value" << 0 << 0 << "1200" << "1200";
        // Six characters against a limit of 5: the value is refused, not cut to "12345".
        QTest::addRow("value past the limit refused") << "600" << "value" << 0 << 0 << "123456" << "600";
    }

    void assistiveEdits()
    {
        QFETCH(QString, start);
        QFETCH(QString, call);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, with);
        QFETCH(QString, expected);
        m_edit->setMaxTypedLength(5);
        setUp(start, 0);
        QAccessibleEditableTextInterface *edit = assistiveEdit();
        QVERIFY(edit);
        if (call == "delete")
            edit->deleteText(from, to);
        else if (call == "replace")
            edit->replaceText(from, to, with);
        else if (call == "insert")
            edit->insertText(from, with);
        else
            QAccessible::queryAccessibleInterface(m_edit)->setText(QAccessible::Value, with);
        QCOMPARE(m_edit->text(), expected);
    }

    // An assistive tool's edit is one step that undo takes back.
    void assistiveEditIsUndone()
    {
        setUp("600", 3);
        QVERIFY(assistiveEdit());
        assistiveEdit()->insertText(3, "9");
        QCOMPARE(m_edit->text(), QString("6009"));
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_edit->text(), QString("600"));
    }

    // A screen reader reads the field as it reads Qt's own line edit, and
    // finds each character where it is drawn, whatever the alignment and
    // scrolling.
    void assistiveReadingAsQtsLineEdit_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        // The space splits the text into two words, which gives the word lookup below a boundary
        // to find.
        QTest::addRow("left") << int(ValidatingEdit::LeftJustify) << "1234 5";
        QTest::addRow("right") << int(ValidatingEdit::RightJustify) << "1234 5";
        QTest::addRow("centre") << int(ValidatingEdit::Center) << "1234 5";
        // 82 characters are far wider than the field, so part of the text is scrolled out of view.
        QTest::addRow("scrolled") << int(ValidatingEdit::LeftJustify) << QString(80, '7') + "12";
    }

    void assistiveReadingAsQtsLineEdit()
    {
        QFETCH(int, alignment);
        QFETCH(QString, text);
        m_edit->setTextAlignment(ValidatingEdit::tAlignment(alignment));
        // Both edits get the same name, description, text and selection, so a difference in the
        // answers can come only from the interfaces. The alignment is set on the field alone,
        // which is why positions are checked against the field itself and not against the other
        // edit.
        for (QLineEdit *e : {static_cast<QLineEdit *>(m_edit), m_other}) {
            e->setAccessibleName("Field");
            e->setAccessibleDescription("Says what it holds");
            e->setText(text);
            // A negative length selects backwards: the last two characters are selected and the
            // caret stands before them. In "1234 5" that is 4 to 6 with the caret at 4, so a
            // mix-up of caret and selection end would show.
            e->setSelection(int(text.size()), -2);
            e->repaint(); // the edit scrolls as it paints
        }
        QAccessibleInterface *ours = QAccessible::queryAccessibleInterface(m_edit);
        QAccessibleInterface *qts = QAccessible::queryAccessibleInterface(m_other);
        QVERIFY(ours && qts && ours->textInterface() && qts->textInterface());
        QCOMPARE(ours->role(), qts->role());
        for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            QCOMPARE(ours->text(t), qts->text(t));
        QCOMPARE(ours->state().editable, qts->state().editable);
        QCOMPARE(ours->state().selectableText, qts->state().selectableText);
        QCOMPARE(ours->state().readOnly, qts->state().readOnly);
        QAccessibleTextInterface *reading = ours->textInterface();
        QAccessibleTextInterface *qtReading = qts->textInterface();
        QCOMPARE(reading->characterCount(), qtReading->characterCount());
        QCOMPARE(reading->cursorPosition(), qtReading->cursorPosition());
        int start = 0, end = 0, qtStart = 0, qtEnd = 0;
        reading->selection(0, &start, &end);
        qtReading->selection(0, &qtStart, &qtEnd);
        QCOMPARE(std::pair(start, end), std::pair(qtStart, qtEnd));
        // In the accessibility text interface the offset -2 stands for the caret.
        const QString word = reading->textAtOffset(-2, QAccessible::WordBoundary, &start, &end);
        QCOMPARE(word, qtReading->textAtOffset(-2, QAccessible::WordBoundary, &qtStart, &qtEnd));
        QCOMPARE(std::pair(start, end), std::pair(qtStart, qtEnd));
        // Every character in view: a point just inside its left edge is
        // nearest the caret position before it.
        const QRect view(m_edit->mapToGlobal(QPoint(0, 0)), m_edit->size());
        int seen = 0;
        for (int i = 0; i < text.size(); ++i) {
            const QRect r = reading->characterRect(i);
            if (!view.contains(r))
                continue;
            ++seen;
            QCOMPARE(reading->offsetAtPoint(QPoint(r.left() + 1, r.center().y())), i);
        }
        // Keeps the loop from passing without having checked anything, as it would if each
        // rectangle fell outside the view.
        QVERIFY(seen >= 2);
    }

    void ctrlASelectsAll()
    {
        setUp("1234", 2);
        QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_edit->selectedText(), QString("1234"));
        QTest::keyClicks(m_edit, "7");
        QCOMPARE(m_edit->text(), QString("7"));
    }

    // Without a length limit the whole text is judged: no part of it left
    // unseen lets a wrong text stand.
    void unlimitedLengthJudgesTheWholeText()
    {
        // The text is 302 characters long, and the one digit that gives it a value is the last. A
        // check that read only the beginning would see nothing but zeros.
        const QString hex = "$" + QString(300, '0') + "A"; // 10, read in hexadecimal
        setUp("", 0);
        QGuiApplication::clipboard()->setText(hex);
        QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_edit->text(), hex);
        QCOMPARE(m_edit->value(), 10);
        QTest::keyClick(m_edit, Qt::Key_Home);
        QTest::keyClick(m_edit, Qt::Key_Delete); // would leave decimal digits and a letter
        QCOMPARE(m_edit->text(), hex);
        // The refused text can still be read from the field afterwards: 301 characters, the whole
        // text without its "$". It had been built in full before it was judged.
        QCOMPARE(m_edit->prospectiveText().size(), hex.size() - 1);
    }

    void bareEditAcceptsNoTyping()
    {
        // The window owns the extra edit and deletes it in cleanup. It is not in the layout, so it
        // has to be shown by hand.
        auto *bare = new ValidatingEdit(m_window.get());
        bare->show();
        bare->setFocus();
        bare->setText("ab");
        bare->setCursorPosition(2);
        QTest::keyClicks(bare, "1x");
        QTest::keyClick(bare, Qt::Key_Backspace);
        QCOMPARE(bare->text(), QString("ab"));
        bare->setCursorPosition(0);
        QTest::keyClick(bare, Qt::Key_Delete);
        // The base class lets Delete through although it turned down the typed characters and
        // backspace above; the accepting of typed text comes from IntegerEdit.
        QCOMPARE(bare->text(), QString("b"));
    }

    void reformatOnFocusLoss_data()
    {
        // The range is 100 to 1500 and Validate is left off. So 7, 5 and 0 are shown although they
        // lie below the minimum, and the lone minus is the one row that takes its value from the
        // range.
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
        m_edit->setMinValue(100);
        m_edit->setMaxValue(1500);
        setUp("", 0);
        QTest::keyClicks(m_edit, typed);
        QCOMPARE(m_edit->text(), typed); // stays as typed while in the field
        leaveEdit();
        QCOMPARE(m_edit->text(), shown);
        // Without Validate a value out of range gives no warning colour either, as the "99999" row
        // shows.
        QCOMPARE(m_edit->textColor(), m_edit->colorNormal());
    }

    void validatePullsIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("underflows");
        QTest::addColumn<int>("overflows");
        // Empty text counts as 0, which is below 100, so it is pulled up like any value too small
        // and signals once.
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
        m_edit->setMinValue(100);
        m_edit->setMaxValue(1500);
        m_edit->setValue(600);
        m_edit->setValidate(true);
        setUp("", 0);
        QTest::keyClicks(m_edit, typed);

        // The spies start after the typing, so what they count comes from leaving the field.
        QSignalSpy under(m_edit, &ValidatingEdit::underflowed);
        QSignalSpy over(m_edit, &ValidatingEdit::overflowed);
        // A handler sees the warning colour already set.
        QColor colourInHandler; // none yet
        // The handler stores the colour at the moment of the signal. Checked only afterwards, a
        // colour set after the signal would look the same; if the handler does not run, the stored
        // colour stays invalid.
        connect(m_edit, &ValidatingEdit::underflowed, this, [&](ValidatingEdit *e) { colourInHandler = e->textColor(); });
        leaveEdit();
        QCOMPARE(m_edit->text(), shown);
        QCOMPARE(under.count(), underflows);
        QCOMPARE(over.count(), overflows);
        const bool warned = underflows + overflows > 0;
        QCOMPARE(m_edit->textColor(), warned ? m_edit->colorWarning() : m_edit->colorNormal());
        if (underflows)
            QCOMPARE(colourInHandler, m_edit->colorWarning());
        // The signal carries the edit that sent it, so one handler can serve several fields.
        if (under.count())
            QCOMPARE(under.first().first().value<ValidatingEdit *>(), m_edit);

        // Coming back to the field turns the warning off.
        focusEdit();
        QCOMPARE(m_edit->textColor(), m_edit->colorNormal());
    }

    void rangeSettersLeaveTheTextAlone()
    {
        m_edit->setMinValue(100);
        m_edit->setMaxValue(1500);
        m_edit->setValue(600);
        m_edit->setValidate(true);
        QSignalSpy under(m_edit, &ValidatingEdit::underflowed);
        // 600 now lies below the new minimum with Validate on, yet nothing may change: the range
        // is applied when the field is left, not when it is set.
        m_edit->setMinValue(1000);
        m_edit->setMaxValue(1200);
        QCOMPARE(m_edit->text(), QString("600"));
        QCOMPARE(m_edit->textColor(), m_edit->colorNormal());
        QCOMPARE(under.count(), 0);
        // Reading never clamps either.
        QCOMPARE(m_edit->value(), 600);
    }

    void formatStringRewritesAtOnce()
    {
        m_edit->setValue(600);
        m_edit->setFormatString("%5d");
        // Width 5 pads 600 with two spaces in front, and reading the value has to skip them.
        QCOMPARE(m_edit->text(), QString("  600"));
        QCOMPARE(m_edit->value(), 600);
        m_edit->setFormatString("%s");
        // "%s" asks for a string where the field has an integer, and the format then shows as it
        // was written.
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
        // "00" goes in at caret 1 between the two digits of "16".
        QTest::addRow("into the middle") << "16" << 1 << 0 << "00" << 0 << "1006";
        QTest::addRow("replacing a selection") << "600" << 1 << 1 << "5" << 0 << "650";
        QTest::addRow("that would break the text") << "600" << 3 << 0 << "-" << 0 << "600";
        QTest::addRow("multi-line refused") << "" << 0 << 0 << "1\n2" << 0 << "";
        QTest::addRow("cut to the maximum length") << "" << 0 << 0 << "1234567" << 5 << "12345";
        // With three of four places taken only the "$" would fit, giving "123$".
        QTest::addRow("cut leaving only a prefix refused") << "123" << 3 << 0 << "$1F" << 4 << "123";
        // The whole clipboard is judged, not only the part that fits.
        QTest::addRow("digits then a letter, cut to fit, refused") << "600" << 0 << 3 << "12345a" << 5 << "600";
        // Nine F digits make 36 bits. Cut first, the text would be "$FFFF", a proper 65535, so the
        // judgement has to come before the cut.
        QTest::addRow("hex past 32 bits, cut to fit, refused") << "600" << 0 << 3 << "$FFFFFFFFF" << 5 << "600";
        // There is room for two characters before "600". The cut alone would give "$F600", a valid
        // hex number that nobody had on the clipboard.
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
        m_edit->setMaxTypedLength(maxLength);
        setUp(start, cursor, selection);
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_edit->text(), expected);
        // "$1F" is 1 * 16 + 15 = 31, which shows that the pasted text is read as hexadecimal and
        // not merely let in.
        if (expected == "$1F")
            QCOMPARE(m_edit->value(), 31);
        // Neither a refusal nor a cut to the limit may write back to the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // The length limit is for typing: a value written stands whole.
    void valueWritesStandWhole_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed"); // empty: write 123456 as the value instead
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("value");
        // Six digits are written into a field limited to 5 and must all be there.
        QTest::addRow("a value longer than the limit") << 5 << "" << "123456" << 123456;
        // "$FFFFF" has six characters and just fits, but its decimal form 1048575 has seven.
        // Holding the reformatted text to the limit would turn it into another number.
        QTest::addRow("a reformat longer than the typed text") << 6 << "$FFFFF" << "1048575" << 1048575;
        QTest::addRow("typing stops at the limit") << 3 << "12345" << "123" << 123;
    }

    void valueWritesStandWhole()
    {
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, value);
        m_edit->setMaxTypedLength(maxLength);
        if (typed.isEmpty()) {
            m_edit->setValue(123456);
        } else {
            setUp("", 0);
            QGuiApplication::clipboard()->clear();
            // "$" cannot be typed, so such a text comes in by paste. The other rows are typed and
            // stay in the field without a reformat.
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
        QCOMPARE(m_edit->value(), value);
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
        // With nothing selected, cut and copy must leave the clipboard alone and not empty it.
        QTest::addRow("cut with no selection") << "1234" << 2 << 0 << int(Qt::Key_X) << "1234" << "before";
        // Cutting "1F" would leave "0x". The refusal has to come before the copy, or the clipboard
        // would change while the text did not.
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
        // The timer is set before the key click because the message box holds up keyClick until it
        // is closed; the callback runs in the meantime and writes to `shown`, which is read on
        // return.
        QTimer::singleShot(0, this, [&] { shown = closeNextMessageBox(); });
        QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shown, QString("Clipboard is Empty"));
        QCOMPARE(m_edit->text(), QString("600"));
    }

    void tabSelectsAllButAClickDoesNot()
    {
        m_edit->setValue(600);
        // Focus moves away first so that the Tab below really enters the field from the other
        // edit.
        m_other->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(m_other, Qt::Key_Tab);
        QVERIFY(m_edit->hasFocus());
        QCOMPARE(m_edit->selectedText(), QString("600"));

        // Leaving and coming back by mouse shows that the selection depends on how focus arrives.
        // The click lands beyond the text, near the right edge.
        m_other->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(m_edit->width() - 4, m_edit->height() / 2));
        QVERIFY(m_edit->hasFocus());
        QVERIFY(!m_edit->hasSelectedText());
    }

    void autoSelectOffLeavesTheCaret()
    {
        m_edit->setAutoSelect(false);
        m_edit->setValue(600);
        m_other->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(m_other, Qt::Key_Tab);
        QVERIFY(m_edit->hasFocus());
        QVERIFY(!m_edit->hasSelectedText());
    }

    // Makes 4000 random edits and checks after each that the text is one the field may hold.
    // Because each step starts from what the last one left, it reaches combinations that the
    // tables do not list.
    void randomEditingKeepsTheTextAnInteger()
    {
        m_edit->setMaxTypedLength(5);
        setUp("600", 3);
        // The fixed seed repeats the same sequence on each run of a build, so a failure reported
        // with its step number can be reached again.
        std::mt19937 random(8);
        // Good and bad characters are mixed on purpose: letters, a space and a point have to be
        // tried for their refusal to be tested.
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
                // The clipboard is filled just before the paste, since an earlier step may have
                // cut or copied, and pasting from an empty one opens a message box.
                QGuiApplication::clipboard()->setText(clips[roll(int(clips.size()))]);
                // The key and the modifier are rolled apart, so the four pairs all occur: Ctrl+V
                // about four times in nine, Shift+Insert once, and Shift+V and Ctrl+Insert, which
                // are not pastes, twice each.
                QTest::keyClick(m_edit, roll(3) ? Qt::Key_V : Qt::Key_Insert,
                                roll(3) ? Qt::ControlModifier : Qt::ShiftModifier);
                break;
            case 6:
                QTest::keyClick(m_edit, Qt::Key_X, Qt::ControlModifier);
                break;
            case 7: {
                const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
                // Half of the moves hold Shift, which builds the selections that later cuts,
                // pastes and keys act on.
                QTest::keyClick(m_edit, moves[roll(4)], roll(2) ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            }
            case 8: {
                const Qt::Key controls[] = {Qt::Key_Z, Qt::Key_Y, Qt::Key_K, Qt::Key_U, Qt::Key_H, Qt::Key_Backspace};
                QTest::keyClick(m_edit, controls[roll(6)], Qt::ControlModifier);
                break;
            }
            default:
                // One step in ten gets here and one in eight of those leaves the field, so about
                // 50 of the 4000 steps also test the reformat. Focus must come back, or the next
                // steps would act on a field that has been left.
                if (roll(8) == 0) {
                    leaveEdit();
                    focusEdit();
                }
                break;
            }
            const QString text = m_edit->text();
            // Empty text and a lone sign are the states that may stand without being an integer.
            // Anything else must read as one; the null pointer says that only the answer is
            // wanted, not the number.
            QVERIFY2(text.isEmpty() || text == "-" || text == "+" || tryStrToInt(text, nullptr),
                     qPrintable(QString("step %1 left \"%2\"").arg(step).arg(text)));
            // The limit also has to hold after a reformat. The largest hex number that fits,
            // "$FFFF", becomes "65535", which is five characters as well.
            QVERIFY2(text.size() <= 5, qPrintable(text));
        }
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestValidatingEdit)
#include "test_validating_edit.moc"
