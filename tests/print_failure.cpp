/*
 * Turns a thrown PrintError into its message; other exceptions pass through.
 */
#include "print_failure.h"

#include "grating/print_error.h"

QString printFailure(const std::function<void()> &print)
{
    try {
        print();
    } catch (const PrintError &e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}
