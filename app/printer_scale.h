#pragma once

#include <QString>

// The scale a printer was measured to print at: what the test sheet's
// 100 mm ruler measured over 100 mm, kept per printer with the program's
// other settings. 1 where it was never measured. The dots printed never
// change with it; the period and the laser figures said of them do.
double measuredScale(const QString &printer);
void rememberMeasuredScale(const QString &printer, double scale);
