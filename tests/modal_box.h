#pragma once

#include <QString>

// Waits for the next modal message box, closes it and returns its text
// (empty when none came), so that no test can hang on one.
QString CloseNextMessageBox(int timeoutMs = 5000);
