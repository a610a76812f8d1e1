#pragma once

#include <QAccessible>

// The spin box as an assistive tool meets it: what Qt's own spin box
// reports (role, name, value, range, step, the text with caret and
// selection), while every edit of its text and every value the tool sets
// passes the box's check, and a refused one changes nothing. A factory for
// QAccessible::installFactory.
QAccessibleInterface *spinEditAccessibility(const QString &className, QObject *object);
