#include "print_failure.h"

#include "grating/print_error.h"

QString PrintFailure(const std::function<void()> &print)
{
    try {
        print();
    } catch (const EPrintError &e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}
