/*
 * Drives a SpinEdit holding 1 to 20, at most two characters long, through keys, clipboard, mouse,
 * drop, input method and accessibility, and compares its text and value with what each route
 * should leave. A fresh window is built before each test function or data row and destroyed after
 * it, while the accessibility factories and the saved clipboard last for the whole run. Tests
 * first call setUp for focus, text and caret, then send one route's events, then compare. Routes
 * are picked by the strings in the data rows, so a renamed row needs its branch renamed too.
 */
#include "controls/spin_edit.h"
#include "controls/spin_edit_accessible.h"
#include "controls/validating_edit.h"
#include "controls/validating_edit_accessible.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

// The copies box as the window has it: every route into its text passes the
// box's one check, so that what it shows is what its Value reads.
class TestSpinEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Both widgets are children of m_window and are deleted with it, so these pointers hold only
    // between init and cleanup.
    SpinEdit *m_box = nullptr;
    QLineEdit *m_other = nullptr;
    // Filled in initTestCase and handed back to the clipboard in cleanupTestCase, since the tests
    // overwrite the user's clipboard.
    std::unique_ptr<QMimeData> m_savedClipboard;

    // Mouse, drop and context menu events go to this inner edit, while keys, wheel and input
    // method events are sent to the box itself.
    ValidatingEdit *edit() const { return m_box->textEdit(); }

    // Focus goes to the other field first, so the box receives it anew even if it already had it.
    // The text is put into the edit directly instead of through setValue, which is how rows can
    // start from 25 or 0, outside the range. The caret comes last, once the text it counts in is
    // there.
    void setUp(const QString &text, int cursor)
    {
        m_other->setFocus(Qt::OtherFocusReason);
        m_box->setFocus(Qt::OtherFocusReason);
        QVERIFY(m_box->hasFocus());
        edit()->setText(text);
        edit()->setCursorPosition(cursor);
    }

    // A point in the box's text where a click puts the caret at `position`.
    QPoint pointAt(int position) const
    {
        // Tries each pixel from the left at mid height and takes the first that maps to the
        // position. If none does, the point near the right edge serves, which lies past a short
        // text.
        for (int x = 0; x < edit()->width(); ++x) {
            const QPoint p(x, edit()->height() / 2);
            if (edit()->cursorPositionAt(p) == position)
                return p;
        }
        return QPoint(edit()->width() - 2, edit()->height() / 2);
    }

    // The menu a right click on the box's text pops up.
    QMenu *openContextMenu()
    {
        const QPoint at = pointAt(int(edit()->text().size()));
        QTest::mouseClick(edit(), Qt::RightButton, {}, at);
        // When the click alone has opened no popup, the context menu request is sent by hand at
        // the same point.
        if (!QApplication::activePopupWidget()) {
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, edit()->mapToGlobal(at));
            QCoreApplication::sendEvent(edit(), &request);
        }
        // The cast gives null when no popup is open or the popup is no menu, so callers must check
        // the result before using it.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu && QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
    }

    // Finds the action by object name, which does not change with the language of the menu. A
    // missing or disabled action closes the menu, so that no popup stays open to take the next
    // events. True means only that the click was sent; the caller checks its effect.
    static bool chooseFromMenu(QMenu *menu, const char *name)
    {
        QAction *action = menu->findChild<QAction *>(name);
        if (!action || !action->isEnabled()) {
            menu->close();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return true;
    }

    // Asked for anew at each use, because the box changes with every test. The interface belongs
    // to Qt's cache and must not be deleted by the caller.
    QAccessibleInterface *assistive() const { return QAccessible::queryAccessibleInterface(m_box); }

private slots:
    void initTestCase()
    {
        // Qt asks the factory installed last first, so the spin box factory gets its say before
        // the common one.
        QAccessible::installFactory(commonEditAccessibility);
        QAccessible::installFactory(spinEditAccessibility);
        // The clipboard owns this object and may drop it at the next setText, so the data is
        // copied format by format instead of keeping the pointer.
        auto *current = QGuiApplication::clipboard()->mimeData();
        m_savedClipboard = std::make_unique<QMimeData>();
        if (current)
            for (const QString &format : current->formats())
                m_savedClipboard->setData(format, current->data(format));
    }

    // setMimeData takes ownership, hence release() and not get().
    void cleanupTestCase() { QGuiApplication::clipboard()->setMimeData(m_savedClipboard.release()); }

    // The range and length set here are what the expected values in the data rows rest on: 20 is
    // the upper end that 25 is pulled to, and a third digit is one too many. The window must be
    // active before a test starts, or the focus check in setUp fails.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_other = new QLineEdit(m_window.get());
        m_box = new SpinEdit(m_window.get());
        m_box->setAutoSelect(false);
        m_box->setMaxTypedLength(2);
        m_box->setMinValue(1);
        m_box->setMaxValue(20);
        m_box->setValue(1);
        layout->addWidget(m_other);
        layout->addWidget(m_box);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    // "1" with the caret after it; the payload arrives by each route.
    void everyRouteIsJudged_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("expected");
        // Typing is judged key by key: from "1", "2a" takes the 2 and refuses the a, leaving "12",
        // and "-2" refuses only the sign. The other routes deliver the payload in one piece, so
        // one bad character refuses it all and "1" stays. With "23", typing stops at two
        // characters and a paste is cut to "12", while the input method and assistive routes
        // refuse it whole.
        const struct {
            const char *route;
            const char *junk;    // what "2a" and "-2" leave
            const char *tooLong; // what "23" leaves at maxTypedLength 2
        } routes[] = {
            {"typing", "12", "12"},
            {"ctrl+alt keys", "12", "12"},
            {"ctrl+v", "1", "12"},
            {"menu paste", "1", "12"},
            {"middle click", "1", "12"},
            {"drop", "1", "12"},
            {"input method", "1", "1"},
            {"assistive insert", "1", "1"},
            {"assistive value", "1", "1"},
        };
        for (const auto &r : routes) {
            QTest::addRow("%s, acceptable", r.route) << r.route << "2" << "12";
            QTest::addRow("%s, letter", r.route) << r.route << "2a" << r.junk;
            QTest::addRow("%s, sign after a digit", r.route) << r.route << "-2" << r.junk;
            QTest::addRow("%s, too long", r.route) << r.route << "23" << r.tooLong;
            // The second character of tooLong is the terminating zero exactly where that route
            // leaves "1". The other routes get "19", the first nine being taken and the rest not
            // fitting; the test itself lowers this to "1" for pasting and dropping.
            QTest::addRow("%s, past 32 bits", r.route) << r.route << "99999999999" << (r.tooLong[1] ? "19" : "1");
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
        if (payload == "99999999999" && route != "typing" && route != "ctrl+alt keys")
            expected = "1"; // a paste is judged whole before the length limit cuts it
        setUp("1", 1);
        // A known marker, so the last check can tell whether a route that has no business with the
        // clipboard changed it.
        clipboard->setText("before");
        const QPoint end = pointAt(1);

        if (route == "typing") {
            QTest::keyClicks(m_box, payload);
        } else if (route == "ctrl+alt keys") {
            // Ctrl and Alt together is how AltGr reaches a program on Windows, so these keys have
            // to count as typed text and not as shortcuts.
            for (QChar c : payload)
                QTest::keyClick(m_box, c.toLatin1(), Qt::ControlModifier | Qt::AltModifier);
        } else if (route == "ctrl+v") {
            clipboard->setText(payload);
            QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
        } else if (route == "menu paste") {
            clipboard->setText(payload);
            QMenu *menu = openContextMenu();
            QVERIFY(menu);
            QVERIFY(chooseFromMenu(menu, "edit-paste"));
        } else if (route == "middle click") {
            // This fills the selection buffer, not the clipboard, so "before" must still be there
            // at the end.
            clipboard->setText(payload, QClipboard::Selection);
            QTest::mouseClick(edit(), Qt::MiddleButton, {}, end);
        } else if (route == "drop") {
            QMimeData data;
            data.setText(payload);
            // A real drag enters before it drops, so the edit is sent both events in that order.
            QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(edit(), &enter);
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(edit(), &drop);
            // A drop must be accepted exactly when it changes the text; a refused one leaves "1".
            QCOMPARE(drop.isAccepted(), expected != "1");
        } else if (route == "input method") {
            // The commit string arrives as a single event, so it is taken or refused as a whole.
            QInputMethodEvent commit;
            commit.setCommitString(payload);
            QCoreApplication::sendEvent(m_box, &commit);
        } else if (route == "assistive insert") {
            QVERIFY(assistive() && assistive()->editableTextInterface());
            // Offset 1 is just after the digit, the same place the caret has for the other routes.
            assistive()->editableTextInterface()->insertText(1, payload);
        } else {
            QVERIFY(assistive());
            // This route replaces the whole text, so the old digit is put in front: payload "2"
            // sends "12", and "23" sends "123".
            assistive()->setText(QAccessible::Value, "1" + payload);
        }
        QCOMPARE(m_box->text(), expected);
        QCOMPARE(m_box->value(), expected.toInt());
        // These two routes put their payload on the clipboard themselves, so the marker is gone by
        // design.
        if (route != "ctrl+v" && route != "menu paste")
            QCOMPARE(clipboard->text(), QString("before"));
    }

    // A refused change leaves text and selection as they were.
    void refusedChangeKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addRow("menu paste") << "menu paste";
        QTest::addRow("drop") << "drop";
        QTest::addRow("input method") << "input method";
        QTest::addRow("assistive replace") << "assistive replace";
        QTest::addRow("assistive value") << "assistive value";
        QTest::addRow("typed sign") << "typed sign";
    }

    // Starts from "12" with the "2" selected, so an accepted change would replace that digit and
    // show at once. Each route then offers something the box must refuse.
    void refusedChangeKeepsTheSelection()
    {
        QFETCH(QString, route);
        setUp("12", 0);
        edit()->setSelection(1, 1);
        QGuiApplication::clipboard()->setText("-");
        if (route == "menu paste") {
            QMenu *menu = openContextMenu();
            QVERIFY(menu);
            QVERIFY(chooseFromMenu(menu, "edit-paste"));
        } else if (route == "drop") {
            QMimeData data;
            data.setText("-");
            // The point is after the last digit, outside any place the selection starts, so a
            // moved caret would show too.
            QDropEvent drop(pointAt(2), Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(edit(), &drop);
        } else if (route == "input method") {
            QInputMethodEvent commit;
            commit.setCommitString("-");
            QCoreApplication::sendEvent(m_box, &commit);
        } else if (route == "assistive replace") {
            assistive()->editableTextInterface()->replaceText(1, 2, "-");
        } else if (route == "assistive value") {
            // 2.5 is refused because the box holds whole numbers; it is not rounded to 2 or 3.
            assistive()->valueInterface()->setCurrentValue(2.5);
        } else {
            QTest::keyClicks(m_box, "-");
        }
        QCOMPARE(m_box->text(), QString("12"));
        QCOMPARE(edit()->selectedText(), QString("2"));
        QCOMPARE(edit()->selectionStart(), 1);
    }

    // Undo and redo, the arrows, the wheel and a value an assistive tool
    // sets: each leaves a number the box reads as shown.
    void otherRoutes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("expected");
        QTest::addRow("undo a typed digit") << "1" << "type 2, undo" << "1";
        QTest::addRow("redo it") << "1" << "type 2, undo, redo" << "12";
        QTest::addRow("undo a paste") << "1" << "paste 5, undo" << "1";
        QTest::addRow("ctrl+u clears, undo brings it back") << "12" << "ctrl+u, undo" << "12";
        // One step up from 25 would be 26 and one down from 0 would be -1; both end at the nearest
        // limit, 20 and 1. A page step is 10, so 5 becomes 15.
        QTest::addRow("wheel up from 25 pulls to 20") << "25" << "wheel up" << "20";
        QTest::addRow("wheel down from 0 pulls to 1") << "0" << "wheel down" << "1";
        QTest::addRow("page up from 5") << "5" << "page up" << "15";
        QTest::addRow("menu step up") << "4" << "menu step up" << "5";
        QTest::addRow("assistive value 7") << "1" << "value 7" << "7";
        QTest::addRow("assistive value 25 pulled to 20") << "1" << "value 25" << "20";
    }

    void otherRoutes()
    {
        QFETCH(QString, start);
        QFETCH(QString, route);
        QFETCH(QString, expected);
        setUp(start, int(start.size()));
        const QPoint middle = m_box->rect().center();
        if (route.startsWith("type 2")) {
            QTest::keyClicks(m_box, "2");
            QTest::keyClick(m_box, Qt::Key_Z, Qt::ControlModifier);
            if (route.endsWith("redo"))
                QTest::keyClick(m_box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (route == "paste 5, undo") {
            QGuiApplication::clipboard()->setText("5");
            QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
            // Checked before undoing, since an ignored paste would also leave "1" and let the row
            // pass for nothing.
            QCOMPARE(m_box->text(), QString("15"));
            QTest::keyClick(m_box, Qt::Key_Z, Qt::ControlModifier);
        } else if (route == "ctrl+u, undo") {
            if (QGuiApplication::platformName() != QLatin1String("xcb"))
                QSKIP("Ctrl+U clears only under X11 (the X11 run has it)");
            QTest::keyClick(m_box, Qt::Key_U, Qt::ControlModifier);
            QCOMPARE(m_box->text(), QString());
            QTest::keyClick(m_box, Qt::Key_Z, Qt::ControlModifier);
        } else if (route.startsWith("wheel")) {
            // 120 is one notch of an ordinary wheel in Qt's units, positive for up.
            QWheelEvent wheel(middle, m_box->mapToGlobal(middle), {}, QPoint(0, route.endsWith("up") ? 120 : -120),
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_box, &wheel);
        } else if (route == "page up") {
            QTest::keyClick(m_box, Qt::Key_PageUp);
        } else if (route == "menu step up") {
            QMenu *menu = openContextMenu();
            QVERIFY(menu);
            QVERIFY(chooseFromMenu(menu, "step-up"));
        } else {
            // Cuts off the six characters of "value ", so "value 25" sets 25.
            assistive()->valueInterface()->setCurrentValue(route.mid(6).toInt());
        }
        QCOMPARE(m_box->text(), expected);
        QCOMPARE(m_box->value(), expected.toInt());
    }

    // What an assistive tool reads: Qt's role, the value and range, and
    // the text with its selection.
    void assistiveReading()
    {
        setUp("12", 0);
        edit()->setSelection(0, 1);
        QAccessibleInterface *node = assistive();
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::SpinBox);
        QCOMPARE(node->text(QAccessible::Value), QString("12"));
        QCOMPARE(node->valueInterface()->currentValue().toInt(), 12);
        QCOMPARE(node->valueInterface()->minimumValue().toInt(), 1);
        QCOMPARE(node->valueInterface()->maximumValue().toInt(), 20);
        QCOMPARE(node->textInterface()->text(0, 2), QString("12"));
        int start = -1, end = -1;
        // The end offset is exclusive: one selected character from the start reads as 0 and 1.
        node->textInterface()->selection(0, &start, &end);
        QCOMPARE(qMakePair(start, end), qMakePair(0, 1));
        // The inner edit must not appear as a child, or a reader would meet the same text twice.
        QCOMPARE(node->childCount(), 0);
    }
};

QTEST_MAIN(TestSpinEdit)
#include "test_spin_edit.moc"
