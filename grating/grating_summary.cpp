#include "grating_summary.h"

#include "grating/print_command.h"

QString DescribeGrating(TLpiChoice lpi, int32_t dpi, TOrientation orientation)
{
    const TRulingPlan plan = MakeRulingPlan(lpi, dpi, orientation);
    try {
        CheckRulingPlan(plan, lpi, dpi);
    } catch (const EPrintError &e) {
        return QString::fromStdString(e.what());
    }
    const int asked = static_cast<int>(lpi);
    const double achieved = double(dpi) / plan.Step;
    const double inches = double(LineX(plan, plan.LastLine)) / dpi;
    const QString rate = int64_t(plan.Step) * asked == dpi
        ? QStringLiteral("exactly %1 lines per inch").arg(asked)
        : QStringLiteral("%1 lines per inch (not %2)").arg(QString::number(achieved, 'f', 1)).arg(asked);
    return QStringLiteral("%1 DPI, %2 LPI: lines every %3 dots, %4, %5 lines over %6 in")
        .arg(dpi)
        .arg(asked)
        .arg(plan.Step)
        .arg(rate)
        .arg(int64_t(plan.LastLine) + 1)
        .arg(QString::number(inches, 'f', 2));
}
