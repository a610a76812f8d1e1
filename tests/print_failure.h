#pragma once

#include <QString>

#include <functional>

// The message of the print failure that `print` ends in; empty when it
// prints without one.
QString PrintFailure(const std::function<void()> &print);
