#include "accessibility.h"

#include "controls/spin_edit_accessible.h"
#include "controls/validating_edit_accessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace {

// The radio buttons that share a parent form one group, as they do on screen.
QList<QRadioButton *> groupOf(const QRadioButton *radio)
{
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
        if (label && group.contains(qobject_cast<QRadioButton *>(label->buddy())))
            return label;
    }
    return nullptr;
}

// A radio button as Qt presents it, labelled by its group's heading.
class TAccessibleGroupedRadio : public QAccessibleWidget
{
public:
    TAccessibleGroupedRadio(QRadioButton *radio, QLabel *heading)
        : QAccessibleWidget(radio, QAccessible::RadioButton)
        , m_heading(heading)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = radio()->text().remove(QLatin1Char('&')).trimmed();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = radio()->isChecked();
        return state;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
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
            if (radio()->isEnabled())
                radio()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton *radio() const { return static_cast<QRadioButton *>(widget()); }

    QPointer<QLabel> m_heading;
};

QAccessibleInterface *windowParts(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // The main window is a plain widget, which Qt presents as a filler.
    if (className == QLatin1String("TForm1") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    // The strip of speed buttons along the window's top.
    if (className == QLatin1String("QFrame") && widget->objectName() == QLatin1String("Panel1"))
        return new QAccessibleWidget(widget, QAccessible::ToolBar);
    if (className == QLatin1String("QRadioButton")) {
        auto *radio = static_cast<QRadioButton *>(widget);
        if (QLabel *heading = headingOf(radio))
            return new TAccessibleGroupedRadio(radio, heading);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(windowParts);
    QAccessible::installFactory(CommonEditAccessibility);
    QAccessible::installFactory(SpinEditAccessibility);
}
