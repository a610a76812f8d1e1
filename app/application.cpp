#include "application.h"

#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <exception>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("diffraction-grating"));
    setApplicationVersion(QStringLiteral("1.0.0.9"));
    setOrganizationName(QStringLiteral("Tamsorin Systems"));
    setDesktopFileName(QStringLiteral("org.tamsorin.DiffractionGrating"));
}

void TApplication::LoadTranslations()
{
    const QLocale locale;
    auto *qt = new QTranslator(this);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qt);
    auto *own = new QTranslator(this);
    if (own->load(locale, QStringLiteral("diffraction-grating"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        installTranslator(own);
    setApplicationDisplayName(tr("Diffraction Grating Printer"));
}

void TApplication::ProcessCommandLine()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Prints diffraction gratings: pages of evenly spaced vertical lines, one printer dot wide, at 100, 150 "
           "or 200 lines per inch."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(*this);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(tr("%1 takes no arguments; try --help.").arg(applicationName())));
        std::exit(1);
    }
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
    ReportFailure(message);
}

void TApplication::ReportFailure(const QString &message)
{
    QMessageBox::critical(activeWindow(), QString(), message);
}
