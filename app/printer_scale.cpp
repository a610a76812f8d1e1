#include "printer_scale.h"

#include "app/settings.h"

#include <QUrl>

namespace {

// A printer's name may hold what a settings key may not ('/', '\'): one key each, by its encoded name.
QString keyFor(const QString &printer)
{
    return QStringLiteral("measured-scale/") + QString::fromLatin1(QUrl::toPercentEncoding(printer));
}

// Beyond this a printer is not printing at actual size at all: the
// measurement was of something else.
constexpr double kLeastScale = 0.5;
constexpr double kMostScale = 2;

} // namespace

double measuredScale(const QString &printer)
{
    if (printer.isEmpty())
        return 1;
    bool ok = false;
    const double scale = openProgramSettings()->value(keyFor(printer)).toDouble(&ok);
    return ok && scale >= kLeastScale && scale <= kMostScale ? scale : 1;
}

void rememberMeasuredScale(const QString &printer, double scale)
{
    if (printer.isEmpty())
        return;
    const auto settings = openProgramSettings();
    if (scale == 1)
        settings->remove(keyFor(printer));
    else
        settings->setValue(keyFor(printer), scale);
}
