/*
 * Gives the application its identity and installs its translators. Qt asks the translator
 * installed last first, so the order in loadTranslations ranks the program's own text above the
 * English plural forms, and those above Qt's texts.
 */
#include "startup.h"

#include "version.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void nameProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("diffraction-grating"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRATING_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Tamsorin Systems"));
}

void loadTranslations(QCoreApplication &app)
{
    const QLocale locale;
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // English plural forms beneath, for any language without its own.
    auto *english = new QTranslator(&app);
    if (english->load(QStringLiteral(":/i18n/diffraction-grating_en.qm")))
        QCoreApplication::installTranslator(english);
    auto *own = new QTranslator(&app);
    // English is skipped because its file is already installed above; a translator that fails to
    // load is simply not installed.
    if (locale.language() != QLocale::English
        && own->load(locale, QStringLiteral("diffraction-grating"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(own);
}
