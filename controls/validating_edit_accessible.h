#pragma once

#include <QAccessible>

// The validating edit as an assistive tool meets it: what Qt's own line
// edit reports (role, name, description, text, caret, selection), while
// every edit the tool asks for (insert, delete, replace, setting the text)
// passes the field's check and a refused one changes nothing. A factory for
// QAccessible::installFactory.
QAccessibleInterface *commonEditAccessibility(const QString &className, QObject *object);
