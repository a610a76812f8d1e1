/*
 * Relates a printed grating's period, a laser's wavelength and the distance to a wall to the spots
 * the light makes there, both forwards and back from a measured spot. laserGratings works out
 * which gratings a sheet holds at a given resolution, in the form setGratings takes. A change to
 * an input ends in updateFigures, which rewrites the result labels from the widgets, m_gratings
 * and m_scale. The ruler's scale is the one value sent outward, through scaleMeasured;
 * setMeasuredScale brings one in without sending it back.
 */
#include "laser_check_panel.h"

#include "grating/laser_figures.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QStringList>

#include <cmath>

namespace {

// What pointers and light there are: ultraviolet to near infrared.
constexpr int kLeastNanometres = 300;
constexpr int kMostNanometres = 1100;
constexpr double kLeastWallMetres = 0.1;
constexpr double kMostWallMetres = 100;
// 100 m, as far as the farthest wall: a spot that far out on that wall lies at 45 degrees.
constexpr double kMostSpotMillimetres = 100000;
// The test sheet's ruler, and how far from it a printer at actual size can be.
constexpr double kRulerMillimetres = 100;
// These limits keep a scale typed in the ruler box between 0.9 and 1.1.
constexpr double kLeastRulerMillimetres = 90;
constexpr double kMostRulerMillimetres = 110;

struct Pointer {
    const char *name;
    double nanometres;
};
// The names are only marked for translation here; tr() looks them up when the laser box is filled,
// so the context must stay the class's name.
const Pointer kPointers[] = {
    {QT_TRANSLATE_NOOP("LaserCheckPanel", "Red"), kRedNanometres},
    {QT_TRANSLATE_NOOP("LaserCheckPanel", "Green"), kGreenNanometres},
    {QT_TRANSLATE_NOOP("LaserCheckPanel", "Violet"), kVioletNanometres},
};

// Fixed decimals with the user's own separator: 7.874 to two places is 7.87 in an English locale
// and 7,87 in a German one.
QString figure(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

} // namespace

// A test sheet ignores lpi and lists its standard rulings, then the finer ones for this dpi. The
// list is empty when dpi is not positive or too coarse for the rulings asked.
QList<LaserGrating> laserGratings(SheetKind kind, LpiChoice lpi, int dpi, double scale)
{
    std::vector<int> lpis{static_cast<int>(lpi)};
    if (kind == SheetKind::TestSheet) {
        lpis = {100, 150, 200};
        for (int finer : finerTestLpis(dpi))
            lpis.push_back(finer);
    }
    QList<LaserGrating> gratings;
    for (int lines : lpis) {
        // The step the ruling plan takes: the lines per inch asked, truncated to whole dots.
        const int step = dpi > 0 ? dpi / lines : 0;
        // A period needs at least one dot of line and one of gap. At 300 dpi, 100 LPI gives 3 dots
        // and 150 gives 2, but 200 gives 1 and is left out.
        if (step >= 2)
            gratings.push_back({LaserCheckPanel::tr("%1 LPI").arg(lines), printedPeriodMicrons(step, dpi, scale)});
    }
    return gratings;
}

LaserCheckPanel::LaserCheckPanel(QWidget *parent)
    : QGroupBox(tr("Laser check"), parent)
    , m_grating(new QComboBox(this))
    , m_gratingLabel(new QLabel(tr("&Grating:"), this))
    , m_period(new QLabel(this))
    , m_laser(new QComboBox(this))
    , m_wavelength(new QSpinBox(this))
    , m_wall(new QDoubleSpinBox(this))
    , m_orders(new QLabel(this))
    , m_spot(new QDoubleSpinBox(this))
    , m_inverse(new QLabel(this))
    , m_rulerLabel(new QLabel(tr("100 mm &ruler measured:"), this))
    , m_ruler(new QDoubleSpinBox(this))
{
    setObjectName(QStringLiteral("LaserCheckPanel"));
    m_grating->setObjectName(QStringLiteral("LaserGratingBox"));
    m_period->setObjectName(QStringLiteral("LaserPeriodLabel"));
    m_laser->setObjectName(QStringLiteral("LaserBox"));
    m_wavelength->setObjectName(QStringLiteral("WavelengthSpin"));
    m_wall->setObjectName(QStringLiteral("WallDistanceSpin"));
    m_orders->setObjectName(QStringLiteral("LaserOrdersLabel"));
    m_spot->setObjectName(QStringLiteral("MeasuredSpotSpin"));
    m_inverse->setObjectName(QStringLiteral("LaserInverseLabel"));
    m_ruler->setObjectName(QStringLiteral("MeasuredRulerSpin"));
    m_ruler->setRange(kLeastRulerMillimetres, kMostRulerMillimetres);
    m_ruler->setDecimals(1);
    m_ruler->setSingleStep(0.1);
    m_ruler->setSuffix(tr(" mm"));
    m_ruler->setValue(kRulerMillimetres);
    m_ruler->setToolTip(tr("What the test sheet's 100 mm ruler measures on this printer's print: the period and the "
                           "laser figures then use this printer's own scale. The dots printed stay the same."));
    m_rulerLabel->setBuddy(m_ruler);

    for (const Pointer &pointer : kPointers)
        m_laser->addItem(tr("%1 (%2 nm)").arg(tr(pointer.name)).arg(pointer.nanometres), pointer.nanometres);
    // Must stay the last item, because the wavelength handler picks it by position. Its 0 is below
    // the spin box's range, so no typed wavelength can match it.
    m_laser->addItem(tr("Other"), 0.0);
    m_wavelength->setRange(kLeastNanometres, kMostNanometres);
    m_wavelength->setSuffix(tr(" nm"));
    m_wavelength->setValue(int(kRedNanometres));
    m_wavelength->setAccessibleName(tr("Wavelength"));
    m_wall->setRange(kLeastWallMetres, kMostWallMetres);
    m_wall->setDecimals(2);
    m_wall->setSingleStep(0.5);
    m_wall->setSuffix(tr(" m"));
    m_wall->setValue(kWallMillimetres / 1000);
    // Zero: nothing measured yet.
    m_spot->setRange(0, kMostSpotMillimetres);
    m_spot->setDecimals(1);
    m_spot->setSuffix(tr(" mm"));
    // Qt shows this text in place of the number at the minimum, so the range has to start at 0.
    m_spot->setSpecialValueText(tr("not measured"));
    for (QLabel *words : {m_period, m_orders, m_inverse}) {
        words->setTextInteractionFlags(Qt::TextSelectableByMouse);
        words->setWordWrap(true);
    }

    // Made without a parent; addRow hands it to the form layout, which then owns it.
    auto *light = new QHBoxLayout;
    light->addWidget(m_laser);
    light->addWidget(m_wavelength);
    auto *form = new QFormLayout(this);
    form->addRow(m_gratingLabel, m_grating);
    m_gratingLabel->setBuddy(m_grating);
    form->addRow(tr("Period:"), m_period);
    auto *laserLabel = new QLabel(tr("&Laser:"), this);
    laserLabel->setBuddy(m_laser);
    form->addRow(laserLabel, light);
    auto *wallLabel = new QLabel(tr("&Wall at:"), this);
    wallLabel->setBuddy(m_wall);
    form->addRow(wallLabel, m_wall);
    form->addRow(tr("Spots from the middle:"), m_orders);
    auto *spotLabel = new QLabel(tr("First order &measured at:"), this);
    spotLabel->setBuddy(m_spot);
    form->addRow(spotLabel, m_spot);
    form->addRow(QString(), m_inverse);
    form->addRow(m_rulerLabel, m_ruler);
    // Only for a printer, once it is asked for; a file has no printer to measure.
    m_rulerLabel->setEnabled(false);
    m_ruler->setEnabled(false);

    // Connected after the starting values are set, so filling the widgets neither computes figures
    // early nor emits scaleMeasured.
    connect(m_grating, &QComboBox::currentIndexChanged, this, &LaserCheckPanel::updateFigures);
    // This handler and the wavelength's set each other's widget. The exchange ends because Qt
    // emits no change signal when the value or index set is the one already there.
    connect(m_laser, &QComboBox::currentIndexChanged, this, [this] {
        const double nanometres = m_laser->currentData().toDouble();
        // "Other" keeps the wavelength shown, for the person to type over.
        if (nanometres > 0)
            m_wavelength->setValue(int(nanometres));
        updateFigures();
    });
    connect(m_wavelength, &QSpinBox::valueChanged, this, [this](int nanometres) {
        // A typed wavelength that is no pointer's is "Other".
        const int match = m_laser->findData(double(nanometres));
        // Falls back to the last item, "Other"; typing a listed pointer's wavelength selects that
        // pointer.
        m_laser->setCurrentIndex(match >= 0 ? match : m_laser->count() - 1);
        updateFigures();
    });
    connect(m_wall, &QDoubleSpinBox::valueChanged, this, &LaserCheckPanel::updateFigures);
    connect(m_spot, &QDoubleSpinBox::valueChanged, this, &LaserCheckPanel::updateFigures);
    connect(m_ruler, &QDoubleSpinBox::valueChanged, this, [this](double millimetres) {
        const double scale = millimetres / kRulerMillimetres;
        if (scale == m_scale)
            return;
        // Stored before the signal goes out, so the panel already shows the new scale when
        // listeners run. A ruler read as 98.5 mm gives 0.985.
        m_scale = scale;
        updateFigures();
        emit scaleMeasured(scale);
    });
    // Puts the labels in their "no grating" state until a real list arrives.
    setGratings({});
}

// Takes a scale known from elsewhere and opens the ruler box for use.
void LaserCheckPanel::setMeasuredScale(double scale)
{
    m_rulerLabel->setEnabled(true);
    m_ruler->setEnabled(true);
    m_scale = scale;
    // The box rounds to 0.1 mm. Unblocked, a scale of 0.98765 would come back through the handler
    // as 0.988, replace the exact one and be emitted as a new measurement.
    const QSignalBlocker quiet(m_ruler);
    m_ruler->setValue(scale * kRulerMillimetres);
    updateFigures();
}

void LaserCheckPanel::setGratings(const QList<LaserGrating> &gratings)
{
    m_gratings = gratings;
    // Clearing and refilling would otherwise run updateFigures on a half-filled box. Afterwards
    // the first grating is selected, whichever was chosen before.
    const QSignalBlocker quiet(m_grating);
    m_grating->clear();
    for (const LaserGrating &grating : gratings)
        m_grating->addItem(grating.name);
    // With one grating or none there is nothing to choose, so the row's widgets are hidden.
    m_grating->setVisible(gratings.size() > 1);
    m_gratingLabel->setVisible(gratings.size() > 1);
    updateFigures();
}

double LaserCheckPanel::wavelengthNanometres() const
{
    return m_wavelength->value();
}

double LaserCheckPanel::wallMillimetres() const
{
    return m_wall->value() * 1000;
}

void LaserCheckPanel::updateFigures()
{
    // An empty box has index -1; taken as 0 it fails the size test below, and the period becomes
    // 0.
    const int index = std::max(0, m_grating->currentIndex());
    const double period = index < m_gratings.size() ? m_gratings[index].periodMicrons * m_scale : 0;
    // Returning here also keeps 1000 / period from dividing by zero.
    if (period <= 0) {
        m_period->setText(tr("no grating on this sheet"));
        m_orders->clear();
        m_inverse->clear();
        return;
    }
    // Whole micrometres as the sheet's labels write them.
    const bool whole = std::abs(period - std::round(period)) < 0.05;
    QString periodWords = tr("%1 µm, %2 lines/mm").arg(figure(period, whole ? 0 : 1), figure(1000 / period, 2));
    // An exact comparison is enough: a ruler at 100.0 mm divides to exactly 1.
    if (m_scale != 1)
        periodWords = tr("%1, %2").arg(periodWords, measuredScaleWords(m_scale));
    m_period->setText(periodWords);

    const double nanometres = wavelengthNanometres();
    QStringList orders;
    for (const DiffractionOrder &order : diffractionOrders(period, nanometres, wallMillimetres()))
        orders << orderWords(order);
    m_orders->setText(orders.join(QLatin1Char('\n')));

    const double spot = m_spot->value();
    // Each inverse holds the other quantity at its current value: the period assumes the
    // wavelength shown, the wavelength assumes the scaled period. By the grating equation, 650 nm
    // light with a spot 10.2 mm out on a wall at 2 m implies about 127.5 µm.
    const std::optional<double> impliedPeriod = periodFromSpot(spot, wallMillimetres(), nanometres);
    const std::optional<double> impliedLight = wavelengthFromSpot(spot, wallMillimetres(), period);
    // Both results are needed for the sentence; if either is absent, the label asks for a
    // measurement instead.
    m_inverse->setText(impliedPeriod && impliedLight
                           ? tr("With %1 nm light, a period of %2 µm; with this grating, light of %3 nm.")
                                 .arg(nanometres)
                                 .arg(figure(*impliedPeriod, 1), figure(*impliedLight, 0))
                           : tr("Measure the first-order spot from the middle spot to see the period and the "
                                "wavelength it implies."));
}
