/*
 * Gives assistive tools a fuller account of some of the window's parts than Qt's stock interfaces
 * do. Qt calls the installed factories when an object's interface is first wanted; windowParts
 * chooses one from the class name, the object name and the widget's properties at that moment, or
 * returns null to leave the object to others. The interfaces keep no copy of a widget's text or
 * state, but read the live widget at each call. A heading and its radio buttons report the same
 * link from opposite ends, and both rest on groupOf, so a change to what counts as a group reaches
 * both.
 */
#include "accessibility.h"

#include "controls/spin_edit_accessible.h"
#include "controls/validating_edit_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace {

// The radio buttons that share a parent form one group, as they do on screen.
QList<QRadioButton *> groupOf(const QRadioButton *radio)
{
    // The button must have a parent, which is used here untested: headingOf checks it, and so does
    // windowParts before it makes a heading. The result includes the button itself and takes in
    // direct children only, not buttons nested deeper.
    QList<QRadioButton *> group;
    for (QObject *sibling : radio->parent()->children()) {
        if (auto *other = qobject_cast<QRadioButton *>(sibling))
            group << other;
    }
    return group;
}

// The caption that is the buddy of one radio button of the group.
QLabel *headingOf(const QRadioButton *radio)
{
    if (!radio->parent())
        return nullptr;
    const QList<QRadioButton *> group = groupOf(radio);
    for (QObject *sibling : radio->parent()->children()) {
        auto *label = qobject_cast<QLabel *>(sibling);
        // A label with no buddy, or with one that is not a radio button, casts to null, which the
        // group never contains, so it is passed over. If several labels match, the first in child
        // order wins.
        if (label && group.contains(qobject_cast<QRadioButton *>(label->buddy())))
            return label;
    }
    return nullptr;
}

// A radio button as Qt presents it, labelled by its group's heading.
class AccessibleGroupedRadio : public QAccessibleWidget
{
public:
    AccessibleGroupedRadio(QRadioButton *radio, QLabel *heading)
        : QAccessibleWidget(radio, QAccessible::RadioButton)
        , m_heading(heading)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The base class answers first, so an accessible name set on the widget wins. The button's
        // own caption only fills an empty name, without its mnemonic mark: "&Portrait" is read as
        // "Portrait".
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = radio()->text().remove(QLatin1Char('&')).trimmed();
        return text;
    }

    QAccessible::State state() const override
    {
        // The generic widget state knows nothing of check marks, so both flags are added here;
        // without them a screen reader could not tell which button of the group is chosen.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = radio()->isChecked();
        return state;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        // Each button must name the heading once. With three buttons and the first as buddy, the
        // first returns Qt's pair alone, while the second and third get the pair appended below.
        // Nothing is added either when labels were not asked for or the heading has been
        // destroyed.
        if (!(match & QAccessible::Label) || !m_heading || m_heading->buddy() == radio())
            return found; // a buddy is already found by Qt itself
        found.append({QAccessible::queryAccessibleInterface(m_heading.data()), QAccessible::Label});
        return found;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (radio()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Deferred, as a press from the keyboard is, so the caller hears back at once.
        if (action == toggleAction() || action == pressAction()) {
            // A disabled button swallows the request: it neither clicks nor passes the action on
            // to the base class. This matches actionNames, which offers the toggle only while the
            // button is enabled.
            if (radio()->isEnabled())
                radio()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton *radio() const { return static_cast<QRadioButton *>(widget()); }

    // A guarded pointer, because the label may be destroyed before the button; it then turns null
    // and relations leaves the heading out.
    QPointer<QLabel> m_heading;
};

// A heading above a group of radio buttons labels every one of them, as
// each of them says it is labelled by the heading.
class AccessibleGroupHeading : public QAccessibleWidget
{
public:
    explicit AccessibleGroupHeading(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = label()->text().remove(QLatin1Char('&')).trimmed();
        return text;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        // Starts empty instead of from the base class's list, and collects the group anew at each
        // call, so buttons added to the parent later are included.
        QList<QPair<QAccessibleInterface *, QAccessible::Relation>> found;
        if (match & QAccessible::Labelled) {
            for (QRadioButton *radio : groupOf(static_cast<QRadioButton *>(label()->buddy())))
                found.append({QAccessible::queryAccessibleInterface(radio), QAccessible::Labelled});
        }
        return found;
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

// A read-only line edit, which Qt reports as editable as well: text a
// screen reader reads and can select in, and nothing more.
class AccessibleReadOnlyField : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleReadOnlyField(QLineEdit *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the object has two bases, and a void pointer carries no type, so it
        // must already point at the text interface part when the caller casts it back.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        // The role given to the constructor is that of an editable text, so these two flags are
        // what tells a reader that the content cannot be changed.
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so index 0 is the only valid one; any other, or
        // no selection, leaves 0 and 0. The end is exclusive: "cd" selected in "abcdef" gives 2
        // and 4.
        if (selectionIndex == 0 && field()->hasSelectedText()) {
            *startOffset = field()->selectionStart();
            *endOffset = *startOffset + field()->selectedText().size();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    // With room for a single selection, adding one replaces whatever was selected.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { field()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        // The interface speaks of start and end, the line edit of start and length: offsets 2 and
        // 5 become a start of 2 and a length of 3.
        field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics(field()->font());
        const QString text = field()->text();
        const int x = metrics.horizontalAdvance(text.left(offset));
        const QRect inside = field()->rect();
        return QRect(field()->mapToGlobal(QPoint(inside.left() + x, inside.top())),
                     QSize(metrics.horizontalAdvance(text.mid(offset, 1)), inside.height()));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // The point comes in screen coordinates, while the field looks up positions in its own,
        // hence the mapping first.
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }
};

// The window's status: a notification, which a screen reader speaks as it
// comes into view, named by what it says.
class AccessibleStatus : public QAccessibleWidget
{
public:
    explicit AccessibleStatus(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // As with the other captions, a name set on the widget comes first; but the label's text
        // is used as it stands, with any ampersand kept.
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = static_cast<QLabel *>(widget())->text();
        return text;
    }
};

QAccessibleInterface *windowParts(const QString &className, QObject *object)
{
    // The casts below are unchecked, so anything that is not a widget has to be turned away here.
    // Qt asks with the object's own class name and then with those of its base classes, so a
    // subclass of QLabel also arrives as "QLabel".
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // The main window is a plain widget, which Qt presents as a filler.
    if (className == QLatin1String("MainWindow") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    // The strip of speed buttons along the window's top.
    if (className == QLatin1String("QFrame") && widget->objectName() == QLatin1String("toolbarPanel"))
        return new QAccessibleWidget(widget, QAccessible::ToolBar);
    // Must come before the general label case, so that the status is recognised by its own and its
    // parent's object names whatever its buddy is.
    if (className == QLatin1String("QLabel") && widget->objectName() == QLatin1String("StatusLabel")
        && widget->parentWidget() && widget->parentWidget()->objectName() == QLatin1String("mainWindow"))
        return new AccessibleStatus(static_cast<QLabel *>(widget));
    if (className == QLatin1String("QLabel")) {
        auto *label = static_cast<QLabel *>(widget);
        // Other labels fall through to null and keep Qt's own interface. The parent is required
        // because the heading's relations search its children through groupOf.
        if (qobject_cast<QRadioButton *>(label->buddy()) && label->buddy()->parent())
            return new AccessibleGroupHeading(label);
    }
    // Decided when the interface is made: Qt keeps it for the widget's life, so a field should be
    // made read-only before anything first queries it.
    if (className == QLatin1String("QLineEdit") && static_cast<QLineEdit *>(widget)->isReadOnly())
        return new AccessibleReadOnlyField(static_cast<QLineEdit *>(widget));
    if (className == QLatin1String("QRadioButton")) {
        auto *radio = static_cast<QRadioButton *>(widget);
        // A button whose group has no heading gains nothing from the special interface and is left
        // to Qt.
        if (QLabel *heading = headingOf(radio))
            return new AccessibleGroupedRadio(radio, heading);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Qt tries the factory installed last first, so for any class name the spin edit's and the
    // common edit's factories are asked before windowParts. Reordering these lines changes who
    // gets the first say over a widget that more than one would accept.
    QAccessible::installFactory(windowParts);
    QAccessible::installFactory(commonEditAccessibility);
    QAccessible::installFactory(spinEditAccessibility);
}
