#include "cups_job_request.h"

#include "printing/cups_connection.h"
#include "printing/cups_library.h"

namespace {

// The queue's address on the scheduler, as it gives it, else the one a
// local queue has.
QByteArray printerUri(cups_dest_t *dest, QByteArray *resource)
{
    const char *given = Cups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    QByteArray uri = given ? QByteArray(given) : QByteArray("ipp://localhost/printers/") + dest->name;
    char scheme[32], user[256], host[256], path[1024];
    int port = 0;
    if (Cups().httpSeparateURI(HTTP_URI_CODING_ALL, uri.constData(), scheme, sizeof scheme, user, sizeof user, host,
                               sizeof host, &port, path, sizeof path)
        < HTTP_URI_STATUS_OK) {
        uri = QByteArray("ipp://localhost/printers/") + dest->name;
        *resource = QByteArray("/printers/") + dest->name;
    } else {
        *resource = path;
    }
    return uri;
}

} // namespace

TCupsJobResult SendWholeJob(http_t *http, cups_dest_t *dest, const QList<QPair<QByteArray, QByteArray>> &wanted,
                            const QByteArray &format, const QByteArray &document)
{
    TCupsJobResult result;
    QByteArray resource;
    const QByteArray uri = printerUri(dest, &resource);
    ipp_t *request = Cups().ippNewRequest(IPP_OP_PRINT_JOB);
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, Cups().cupsUser());
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format.constData());
    // An empty title: the job carries no document name.
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "");
    cups_option_t *options = nullptr;
    int optionCount = 0;
    for (const auto &[name, value] : wanted)
        optionCount = Cups().cupsAddOption(name.constData(), value.constData(), optionCount, &options);
    Cups().cupsEncodeOptions2(request, optionCount, options, IPP_TAG_OPERATION);
    Cups().cupsEncodeOptions2(request, optionCount, options, IPP_TAG_JOB);
    Cups().cupsFreeOptions(optionCount, options);

    // cupsSendRequest takes the request; the response is ours to free.
    http_status_t status = Cups().cupsSendRequest(http, request, resource.constData(), CUPS_LENGTH_VARIABLE);
    if (status == HTTP_STATUS_CONTINUE)
        status = Cups().cupsWriteRequestData(http, document.constData(), size_t(document.size()));
    ipp_t *response = nullptr;
    if (status == HTTP_STATUS_CONTINUE)
        response = Cups().cupsGetResponse(http, resource.constData());
    Cups().ippDelete(request);
    if (response) {
        TCupsConnection::Answered();
        if (ipp_attribute_t *job = Cups().ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            result.Job = Cups().ippGetInteger(job, 0);
        result.Sent = Cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE && result.Job > 0;
        Cups().ippDelete(response);
    }
    if (!result.Sent) {
        result.Failure = CaptureCupsFailure(false, status == HTTP_STATUS_CONTINUE ? 0 : status);
        // The request held the document: a well-made one refused is one the
        // scheduler could not keep.
        result.Failure.DuringDocument = true;
    }
    return result;
}
