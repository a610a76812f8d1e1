/*
 * Turns one copy into a single Print-Job request and the scheduler's answer into a job number or a
 * failure. Control runs one way: find the queue's address, fill in the IPP attributes, send them,
 * write the document, read the answer. Once the request is sent, each step needs the HTTP status
 * to be still HTTP_STATUS_CONTINUE, so a refusal part way skips the rest and ends in the failure
 * branch. libcups must have loaded before any of it runs.
 */
#include "cups_job_request.h"

#include "printing/cups_connection.h"
#include "printing/cups_library.h"

namespace {

// The queue's address on the scheduler, as it gives it, else the one a
// local queue has.
QByteArray printerUri(cups_dest_t *dest, QByteArray *resource)
{
    const char *given = cups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    QByteArray uri = given ? QByteArray(given) : QByteArray("ipp://localhost/printers/") + dest->name;
    char scheme[32], user[256], host[256], path[1024];
    int port = 0;
    // A status below HTTP_URI_STATUS_OK is a parse error; those above it are warnings, and the
    // address is kept. On an error both results are rebuilt from the name, so the URI and the path
    // posted to still name the same queue.
    if (cups().httpSeparateURI(HTTP_URI_CODING_ALL, uri.constData(), scheme, sizeof scheme, user, sizeof user, host,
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

CupsJobResult sendWholeJob(http_t *http, cups_dest_t *dest, const QList<QPair<QByteArray, QByteArray>> &wanted,
                            const QByteArray &format, const QByteArray &document)
{
    CupsJobResult result;
    QByteArray resource;
    const QByteArray uri = printerUri(dest, &resource);
    ipp_t *request = cups().ippNewRequest(IPP_OP_PRINT_JOB);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format.constData());
    // An empty title: the job carries no document name.
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "");
    cups_option_t *options = nullptr;
    int optionCount = 0;
    for (const auto &[name, value] : wanted)
        optionCount = cups().cupsAddOption(name.constData(), value.constData(), optionCount, &options);
    // Each call writes just the options that belong to the group it is given. IPP wants the
    // operation attributes ahead of the job attributes, so the order matters.
    cups().cupsEncodeOptions2(request, optionCount, options, IPP_TAG_OPERATION);
    cups().cupsEncodeOptions2(request, optionCount, options, IPP_TAG_JOB);
    cups().cupsFreeOptions(optionCount, options);

    // cupsSendRequest takes the request; the response is ours to free.
    http_status_t status = cups().cupsSendRequest(http, request, resource.constData(), CUPS_LENGTH_VARIABLE);
    if (status == HTTP_STATUS_CONTINUE)
        status = cups().cupsWriteRequestData(http, document.constData(), size_t(document.size()));
    ipp_t *response = nullptr;
    if (status == HTTP_STATUS_CONTINUE)
        response = cups().cupsGetResponse(http, resource.constData());
    cups().ippDelete(request);
    if (response) {
        CupsConnection::answered();
        if (ipp_attribute_t *job = cups().ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            result.job = cups().ippGetInteger(job, 0);
        // The success codes run up to IPP_STATUS_OK_EVENTS_COMPLETE, so a job taken with some
        // options ignored counts as sent. Without a job number it does not.
        result.sent = cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE && result.job > 0;
        cups().ippDelete(response);
    }
    if (!result.sent) {
        // CONTINUE means that HTTP itself refused nothing, so it is recorded as 0 and the IPP
        // status alone tells the cause.
        result.failure = captureCupsFailure(false, status == HTTP_STATUS_CONTINUE ? 0 : status);
        // The request held the document: a well-made one refused is one the
        // scheduler could not keep.
        result.failure.duringDocument = true;
    }
    return result;
}
