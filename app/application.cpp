#include "application.h"

#include <QMessageBox>

#include <exception>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("diffraction-grating"));
    setApplicationDisplayName(QStringLiteral("Diffraction Grating Printer"));
    setApplicationVersion(QStringLiteral("1.0.0.9"));
    setOrganizationName(QStringLiteral("Tamsorin Systems"));
    setDesktopFileName(QStringLiteral("diffraction-grating"));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentFailure();
    }
    return true;
}

void TApplication::ReportCurrentFailure()
{
    QString message;
    try {
        throw;
    } catch (const std::exception &e) {
        message = QString::fromStdString(e.what());
    } catch (...) {
        message = tr("An unexpected error occurred.");
    }
    QMessageBox::critical(activeWindow(), QString(), message);
}
