#pragma once

#include <QString>

#include <functional>

// The message of the print failure that `print` ends in; empty when it
// prints without one.
QString printFailure(const std::function<void()> &print);
