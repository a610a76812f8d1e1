/*
 * Turns what libcups reports after a failed call into a cause, and the cause into a sentence for
 * the user. A caller captures the failure at once, asks again whether the service and the queue
 * are there, classifies with those answers, then has the cause described. The wording also depends
 * on one process-wide setting, read at the time of describing, which picks between the window's
 * advice and the command line's.
 */
#include "cups_messages.h"

#include "printing/cups_connection.h"

#include <QCoreApplication>

#include "printing/cups_library.h"

namespace {

// Gives the free functions here a tr() whose texts are looked up under the context "CupsMessages";
// renaming that context would detach the existing translations.
struct CupsWords {
    Q_DECLARE_TR_FUNCTIONS(CupsMessages)
};

// A plain global without a lock, so it has to be set before other threads describe failures.
FailureWords g_words = FailureWords::Window;

} // namespace

void setFailureWords(FailureWords words)
{
    g_words = words;
}

FailureWords failureWords()
{
    return g_words;
}

// The first match wins, so the order is part of the result. A timeout comes before everything
// else, and an unreachable service before a missing printer, because nothing can be said of a
// queue when nobody answers. UnknownPrinter is not returned from here: a caller that knows the
// name was wrong from the start has to choose it.
CupsCause classifyCupsFailure(const CupsFailure &failure, bool reachable, bool printerExists)
{
    if (failure.timedOut)
        return CupsCause::TimedOut;
    if (!reachable)
        return CupsCause::Unreachable;
    const int status = failure.ippStatus;
    const int httpStatus = failure.httpStatus;
    if (status == IPP_STATUS_ERROR_NOT_FOUND || !printerExists)
        return CupsCause::NoSuchPrinter;
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        return CupsCause::NotAccepting;
    // Bad-request and request-value errors count as a full spool only while the document was being
    // handed over. The same bad-request status with `duringDocument` false goes on to Other.
    if (httpStatus == HTTP_STATUS_REQUEST_TOO_LARGE || status == IPP_STATUS_ERROR_REQUEST_ENTITY
        || status == IPP_STATUS_ERROR_TOO_MANY_JOBS || status == IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS
        || (failure.duringDocument
            && (status == IPP_STATUS_ERROR_BAD_REQUEST || status == IPP_STATUS_ERROR_REQUEST_VALUE)))
        return CupsCause::SpoolFull;
    if (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHORIZED
        || status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED)
        return CupsCause::Forbidden;
    return CupsCause::Other;
}

namespace {

QString detailOfLastError()
{
    const ipp_status_t status = cups().cupsLastError();
    const QString said = QString::fromLocal8Bit(cups().cupsLastErrorString()).trimmed();
    // CUPS falls back to the status name ("client-error-not-found") or to an
    // HTTP reason phrase ("Request Entity Too Large") when it has nothing
    // better; neither is for people.
    if (said.isEmpty() || said == QLatin1String(cups().ippErrorString(status)) || !said.contains(QLatin1Char(' ')))
        return {};
    // The test above drops texts without a space, such as "client-error-not-found", but "Request
    // Entity Too Large" passes it. So the text is compared with the phrase libcups has for each
    // code from 100 to 599, and a match is dropped as well.
    for (int code = 100; code < 600; ++code) {
        const char *phrase = cups().httpStatus(http_status_t(code));
        if (phrase && said.compare(QLatin1String(phrase), Qt::CaseInsensitive) == 0)
            return {};
    }
    return said;
}

} // namespace

// Reads libcups's last error, which is kept per thread and overwritten by later requests: call it
// on the thread that made the failed request, before making another. `duringDocument` stays false
// here; the caller sets it, as sendWholeJob does.
CupsFailure captureCupsFailure(bool timedOut, int httpStatus)
{
    CupsFailure failure;
    failure.ippStatus = cups().cupsLastError();
    failure.httpStatus = httpStatus;
    failure.timedOut = timedOut;
    failure.detail = detailOfLastError();
    return failure;
}


namespace {

// The command line's own words: what happened, and what to give instead.
QString describeForCommandLine(CupsCause cause, const QString &printer, const QString &detail)
{
    switch (cause) {
    case CupsCause::NoSuchPrinter:
        return CupsWords::tr("The printer \"%1\" no longer exists.").arg(printer);
    case CupsCause::UnknownPrinter:
        return CupsWords::tr("There is no printer \"%1\". diffraction-grating --list-printers lists the printers "
                              "there are.")
            .arg(printer);
    case CupsCause::NotAccepting:
        return CupsWords::tr("The printer \"%1\" is not accepting jobs at the moment (cupsaccept lets it accept "
                              "them again).")
            .arg(printer);
    case CupsCause::Forbidden:
        return CupsWords::tr("The printing service does not let you print to \"%1\".").arg(printer);
    case CupsCause::Other:
        if (detail.isEmpty())
            return CupsWords::tr("The printing service did not take the job for \"%1\" and gave no reason.")
                .arg(printer);
        break;
    // An empty result means that the command line has no wording of its own for this cause, and
    // describeCupsFailure goes on to the shared sentences.
    default:
        break;
    }
    return {};
}

} // namespace

QString describeCupsFailure(CupsCause cause, const QString &printer, const QString &detail, int waitedMs,
                            CupsWait during)
{
    // Rounds to the nearest second: 1499 ms gives 1999 / 1000 = 1, and 1500 ms gives 2000 / 1000 =
    // 2. A negative wait stands for the connection's time limit.
    const int seconds = ((waitedMs >= 0 ? waitedMs : CupsConnection::waitLimitMs()) + 500) / 1000;
    // These two timeouts are handled before the choice of words, so the window and the command
    // line get the same text. tr() puts the seconds in for %n, and arg() then fills in the
    // printer.
    if (cause == CupsCause::TimedOut && during == CupsWait::Description)
        return CupsWords::tr("The printing service (CUPS) did not answer within %n seconds. It was being asked "
                              "about the printer \"%1\"; it may be busy or stuck: wait a moment, or restart it, then "
                              "print again.",
                              nullptr, seconds)
            .arg(printer);
    if (cause == CupsCause::TimedOut && during == CupsWait::Copy)
        return CupsWords::tr("The printing service (CUPS) did not answer within %n seconds. A copy was being sent "
                              "to \"%1\"; it may be busy or stuck: wait a moment, or restart it, then print again.",
                              nullptr, seconds)
            .arg(printer);
    // Unreachable, a plain timeout, a full spool and Other with a detail come back empty from here
    // and use the sentences below.
    if (g_words == FailureWords::CommandLine) {
        const QString own = describeForCommandLine(cause, printer, detail);
        if (!own.isEmpty())
            return own;
    }
    switch (cause) {
    case CupsCause::Unreachable:
        return CupsWords::tr("The printing service (CUPS) cannot be reached. Check that it is running, then print "
                              "again.");
    case CupsCause::TimedOut:
        return CupsWords::tr("The printing service (CUPS) did not answer within %n seconds. It may be busy or "
                              "stuck: wait a moment, or restart it, then print again.",
                              nullptr, ((waitedMs >= 0 ? waitedMs : CupsConnection::waitLimitMs()) + 500) / 1000);
    case CupsCause::NoSuchPrinter:
    case CupsCause::UnknownPrinter:
        return CupsWords::tr("The printer \"%1\" no longer exists. Choose another printer in printer setup.")
            .arg(printer);
    case CupsCause::NotAccepting:
        return CupsWords::tr("The printer \"%1\" is not accepting jobs at the moment. Ask its administrator to let "
                              "it accept jobs again, or choose another printer in printer setup.")
            .arg(printer);
    case CupsCause::SpoolFull:
        return CupsWords::tr("The printing service could not keep the job for \"%1\": there is no room left in its "
                              "spool folder. Free some disk space on the computer that runs it, then print again.")
            .arg(printer);
    case CupsCause::Forbidden:
        return CupsWords::tr("The printing service does not let you print to \"%1\". Ask its administrator for "
                              "permission, or choose another printer in printer setup.")
            .arg(printer);
    case CupsCause::Other:
        break;
    }
    // Both values go into one arg() call, which replaces them in a single pass. With chained
    // calls, a printer name containing "%2" would have the detail put inside it.
    return detail.isEmpty()
        ? CupsWords::tr("The printing service did not take the job for \"%1\" and gave no reason. Print again, or "
                         "choose another printer in printer setup.")
              .arg(printer)
        : CupsWords::tr("The printing service did not take the job for \"%1\": %2").arg(printer, detail);
}
