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
    } catch (const std::exception &e) {
        ShowFailure(QString::fromStdString(e.what()));
    } catch (...) {
        ShowFailure(tr("An unexpected error occurred."));
    }
    return true;
}

void TApplication::ShowFailure(const QString &message)
{
    QMessageBox::critical(activeWindow(), QString(), message);
}
