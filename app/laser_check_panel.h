#pragma once

#include "grating/sheet.h"

#include <QGroupBox>
#include <QList>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// A grating the laser check can be asked about: its name and the period
// actually printed.
struct LaserGrating {
    QString name;         // "200 LPI"
    double periodMicrons = 0;
};

// The gratings a sheet of `kind` rules at `dpi`, their periods times
// `scale`: the one chosen, or every strip of the test sheet that is not blank.
QList<LaserGrating> laserGratings(SheetKind kind, LpiChoice lpi, int dpi, double scale = 1);

// What a laser pointer should show through the grating: where its first,
// second and third orders land on a wall, and the other way round, the
// period and the wavelength a spot measured on the wall implies.
class LaserCheckPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit LaserCheckPanel(QWidget *parent = nullptr);

    // The gratings on the sheet, at the printer's nominal size; a choice
    // among them appears where there is more than one.
    void setGratings(const QList<LaserGrating> &gratings);
    // Offers the printer's own scale, to be measured on the test sheet's
    // 100 mm ruler; the periods and figures then use it.
    void setMeasuredScale(double scale);
    double measuredScale() const { return m_scale; }

    double wavelengthNanometres() const;
    double wallMillimetres() const;

signals:
    // The person typed what the ruler measured.
    void scaleMeasured(double scale);

private:
    void updateFigures();

    QList<LaserGrating> m_gratings;
    double m_scale = 1;
    QComboBox *m_grating;
    QLabel *m_gratingLabel;
    QLabel *m_period;
    QComboBox *m_laser;
    QSpinBox *m_wavelength;
    QDoubleSpinBox *m_wall;
    QLabel *m_orders;
    QDoubleSpinBox *m_spot;
    QLabel *m_inverse;
    QLabel *m_rulerLabel;
    QDoubleSpinBox *m_ruler;
};
