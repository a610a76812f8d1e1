#include "cups_messages.h"

#include "printing/cups_connection.h"

#include <QCoreApplication>

#include "printing/cups_library.h"

namespace {

struct TCupsWords {
    Q_DECLARE_TR_FUNCTIONS(TCupsMessages)
};

TFailureWords g_words = TFailureWords::Window;

} // namespace

void SetFailureWords(TFailureWords words)
{
    g_words = words;
}

TFailureWords FailureWords()
{
    return g_words;
}

TCupsCause ClassifyCupsFailure(const TCupsFailure &failure, bool reachable, bool printerExists)
{
    if (failure.TimedOut)
        return TCupsCause::TimedOut;
    if (!reachable)
        return TCupsCause::Unreachable;
    const int status = failure.IppStatus;
    const int httpStatus = failure.HttpStatus;
    if (status == IPP_STATUS_ERROR_NOT_FOUND || !printerExists)
        return TCupsCause::NoSuchPrinter;
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        return TCupsCause::NotAccepting;
    if (httpStatus == HTTP_STATUS_REQUEST_TOO_LARGE || status == IPP_STATUS_ERROR_REQUEST_ENTITY
        || status == IPP_STATUS_ERROR_TOO_MANY_JOBS || status == IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS
        || (failure.DuringDocument
            && (status == IPP_STATUS_ERROR_BAD_REQUEST || status == IPP_STATUS_ERROR_REQUEST_VALUE)))
        return TCupsCause::SpoolFull;
    if (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHORIZED
        || status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED)
        return TCupsCause::Forbidden;
    return TCupsCause::Other;
}

namespace {

QString detailOfLastError()
{
    const ipp_status_t status = Cups().cupsLastError();
    const QString said = QString::fromLocal8Bit(Cups().cupsLastErrorString()).trimmed();
    // CUPS falls back to the status name ("client-error-not-found") or to an
    // HTTP reason phrase ("Request Entity Too Large") when it has nothing
    // better; neither is for people.
    if (said.isEmpty() || said == QLatin1String(Cups().ippErrorString(status)) || !said.contains(QLatin1Char(' ')))
        return {};
    for (int code = 100; code < 600; ++code) {
        const char *phrase = Cups().httpStatus(http_status_t(code));
        if (phrase && said.compare(QLatin1String(phrase), Qt::CaseInsensitive) == 0)
            return {};
    }
    return said;
}

} // namespace

TCupsFailure CaptureCupsFailure(bool timedOut, int httpStatus)
{
    TCupsFailure failure;
    failure.IppStatus = Cups().cupsLastError();
    failure.HttpStatus = httpStatus;
    failure.TimedOut = timedOut;
    failure.Detail = detailOfLastError();
    return failure;
}


namespace {

// The command line's own words: what happened, and what to give instead.
QString describeForCommandLine(TCupsCause cause, const QString &printer, const QString &detail)
{
    switch (cause) {
    case TCupsCause::NoSuchPrinter:
        return TCupsWords::tr("The printer \"%1\" no longer exists.").arg(printer);
    case TCupsCause::UnknownPrinter:
        return TCupsWords::tr("There is no printer \"%1\". diffraction-grating --list-printers lists the printers "
                              "there are.")
            .arg(printer);
    case TCupsCause::NotAccepting:
        return TCupsWords::tr("The printer \"%1\" is not accepting jobs at the moment (cupsaccept lets it accept "
                              "them again).")
            .arg(printer);
    case TCupsCause::Forbidden:
        return TCupsWords::tr("The printing service does not let you print to \"%1\".").arg(printer);
    case TCupsCause::Other:
        if (detail.isEmpty())
            return TCupsWords::tr("The printing service did not take the job for \"%1\" and gave no reason.")
                .arg(printer);
        break;
    default:
        break;
    }
    return {};
}

} // namespace

QString DescribeCupsFailure(TCupsCause cause, const QString &printer, const QString &detail, int waitedMs,
                            TCupsWait during)
{
    const int seconds = ((waitedMs >= 0 ? waitedMs : TCupsConnection::WaitLimitMs()) + 500) / 1000;
    if (cause == TCupsCause::TimedOut && during == TCupsWait::Description)
        return TCupsWords::tr("The printing service (CUPS) did not answer within %n seconds. It was being asked "
                              "about the printer \"%1\"; it may be busy or stuck: wait a moment, or restart it, then "
                              "print again.",
                              nullptr, seconds)
            .arg(printer);
    if (cause == TCupsCause::TimedOut && during == TCupsWait::Copy)
        return TCupsWords::tr("The printing service (CUPS) did not answer within %n seconds. A copy was being sent "
                              "to \"%1\"; it may be busy or stuck: wait a moment, or restart it, then print again.",
                              nullptr, seconds)
            .arg(printer);
    if (g_words == TFailureWords::CommandLine) {
        const QString own = describeForCommandLine(cause, printer, detail);
        if (!own.isEmpty())
            return own;
    }
    switch (cause) {
    case TCupsCause::Unreachable:
        return TCupsWords::tr("The printing service (CUPS) cannot be reached. Check that it is running, then print "
                              "again.");
    case TCupsCause::TimedOut:
        return TCupsWords::tr("The printing service (CUPS) did not answer within %n seconds. It may be busy or "
                              "stuck: wait a moment, or restart it, then print again.",
                              nullptr, ((waitedMs >= 0 ? waitedMs : TCupsConnection::WaitLimitMs()) + 500) / 1000);
    case TCupsCause::NoSuchPrinter:
    case TCupsCause::UnknownPrinter:
        return TCupsWords::tr("The printer \"%1\" no longer exists. Choose another printer in printer setup.")
            .arg(printer);
    case TCupsCause::NotAccepting:
        return TCupsWords::tr("The printer \"%1\" is not accepting jobs at the moment. Ask its administrator to let "
                              "it accept jobs again, or choose another printer in printer setup.")
            .arg(printer);
    case TCupsCause::SpoolFull:
        return TCupsWords::tr("The printing service could not keep the job for \"%1\": there is no room left in its "
                              "spool folder. Free some disk space on the computer that runs it, then print again.")
            .arg(printer);
    case TCupsCause::Forbidden:
        return TCupsWords::tr("The printing service does not let you print to \"%1\". Ask its administrator for "
                              "permission, or choose another printer in printer setup.")
            .arg(printer);
    case TCupsCause::Other:
        break;
    }
    return detail.isEmpty()
        ? TCupsWords::tr("The printing service did not take the job for \"%1\" and gave no reason. Print again, or "
                         "choose another printer in printer setup.")
              .arg(printer)
        : TCupsWords::tr("The printing service did not take the job for \"%1\": %2").arg(printer, detail);
}
