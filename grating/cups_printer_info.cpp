/*
 * Asks the printing service for its queues and their properties and remembers the answers until
 * Forget. The queue list is loaded on first use, and details are fetched by Info one queue at a
 * time. Failed questions are not remembered, so a service that comes back is noticed on the next
 * call. PPD choice names are looked up afresh each time.
 */
#include "cups_printer_info.h"

#include "grating/cups_connection.h"

#include <QFile>

#include <cups/cups.h>
// The printer-description API is marked deprecated, but it is the only way
// to learn a PPD queue's own names for its resolutions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <algorithm>
#include <cmath>

namespace {

// Square resolutions only, in dots per inch; 0 for anything else.
int squareDpi(ipp_attribute_t *attr, int element)
{
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = ippGetResolution(attr, element, &y, &units);
    if (x <= 0 || x != y)
        return 0;
    // A value per centimetre is converted and rounded: 100 becomes 254.
    return units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
}

// "600dpi", "600x600dpi": the dots per inch a PPD choice names, 0 for
// another shape.
int choiceDpi(const char *choice)
{
    int x = 0, y = 0;
    char tail[8] = "";
    // "600x600dpi" matches here. "600dpi" stops at the missing x and falls to the next pattern,
    // while "600x300dpi" fails both, its tail there being "x300dpi". The width of 7 leaves room in
    // tail for the terminating zero.
    if (std::sscanf(choice, "%dx%d%7s", &x, &y, tail) == 3 && x == y && qstrcmp(tail, "dpi") == 0)
        return x;
    if (std::sscanf(choice, "%d%7s", &x, tail) == 2 && qstrcmp(tail, "dpi") == 0)
        return x;
    return 0;
}

} // namespace

void TCupsPrinterInfo::LoadQueues(bool *reached)
{
    TCupsConnection cups;
    if (!cups.Open()) {
        if (reached)
            *reached = false;
        return;
    }
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(cups.Http(), &dests);
    // A count of 0 is ambiguous, so the last status decides: success or "not found" means there
    // are no queues, anything else means no answer.
    const bool answered = !cups.TimedOut() && (count > 0 || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE
                                                  || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND);
    if (reached)
        *reached = answered;
    if (!answered) {
        cupsFreeDests(count, dests);
        return;
    }
    m_queues.clear();
    for (int i = 0; i < count; ++i) {
        // Instances are saved option sets of a queue; skipping them keeps its name from being
        // listed again.
        if (dests[i].instance)
            continue;
        const QString name = QString::fromLocal8Bit(dests[i].name);
        // The default goes first because DefaultQueue takes element 0: A, B (default), C becomes
        // B, A, C. With no default marked, the first listed queue takes that place.
        if (dests[i].is_default)
            m_queues.prepend(name);
        else
            m_queues.append(name);
    }
    cupsFreeDests(count, dests);
    // Kept apart from the list itself, so that an empty list also counts as a known answer.
    m_queuesKnown = true;
}

QStringList TCupsPrinterInfo::Queues(bool *reached)
{
    if (reached)
        *reached = true;
    if (!m_queuesKnown)
        LoadQueues(reached);
    return m_queues;
}

QString TCupsPrinterInfo::DefaultQueue(bool *reached)
{
    return Queues(reached).value(0);
}

void TCupsPrinterInfo::Forget()
{
    m_queuesKnown = false;
    m_queues.clear();
    m_known.clear();
}

TCupsQueueInfo TCupsPrinterInfo::Query(TCupsConnection &cups, const QString &queue)
{
    TCupsQueueInfo info;
    if (queue.isEmpty() || !cups.Open())
        return info;
    const QByteArray name = queue.toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(cups.Http(), name.constData(), nullptr);
    // No destination and no time-out: the service answered that there is none.
    info.Answered = !cups.TimedOut() && (dest || cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
    if (!dest)
        return info;
    info.Exists = true;
    info.Description = QString::fromUtf8(cupsGetOption("printer-info", dest->num_options, dest->options));
    if (cups_dinfo_t *dinfo = cupsCopyDestInfo(cups.Http(), dest)) {
        cups_size_t letter{};
        // libcups gives margins in hundredths of a millimetre, so a quarter inch is 635.
        if (cupsGetDestMediaByName(cups.Http(), dest, dinfo, "na_letter_8.5x11in", CUPS_MEDIA_FLAGS_DEFAULT, &letter))
            info.PaperMargins = QMargins(letter.left, letter.top, letter.right, letter.bottom);
        if (ipp_attribute_t *def = cupsFindDestDefault(cups.Http(), dest, dinfo, "printer-resolution"))
            info.Resolution.Default = squareDpi(def, 0);
        if (ipp_attribute_t *supported = cupsFindDestSupported(cups.Http(), dest, dinfo, "printer-resolution")) {
            for (int i = 0; i < ippGetCount(supported); ++i) {
                const int dpi = squareDpi(supported, i);
                if (dpi > 0 && !info.Resolution.Supported.contains(dpi))
                    info.Resolution.Supported << dpi;
            }
            std::sort(info.Resolution.Supported.begin(), info.Resolution.Supported.end());
        }
        cupsFreeDestInfo(dinfo);
    }
    cupsFreeDests(1, dest);
    return info;
}

// Finds the PPD's own name for a resolution. An empty result with hasPpd true means the PPD offers
// no match; with hasPpd false no PPD could be read. dpi has to be positive, since choiceDpi gives
// 0 for names of another shape.
QByteArray TCupsPrinterInfo::PpdResolutionChoice(TCupsConnection &cups, const QString &queue, int dpi, bool *hasPpd)
{
    *hasPpd = false;
    if (!cups.Open())
        return {};
    char path[1024] = "";
    time_t modified = 0;
    // A zero time and an empty path make libcups fetch the PPD into a temporary file and write its
    // name to path; removing that file is left to the caller.
    if (cupsGetPPD3(cups.Http(), queue.toLocal8Bit().constData(), &modified, path, sizeof path) != HTTP_STATUS_OK)
        return {};
    QByteArray choice;
    if (ppd_file_t *ppd = ppdOpenFile(path)) {
        *hasPpd = true;
        if (ppd_option_t *option = ppdFindOption(ppd, "Resolution")) {
            for (int i = 0; i < option->num_choices && choice.isEmpty(); ++i) {
                // The assignment copies the name, which ppdClose would otherwise free.
                if (choiceDpi(option->choices[i].choice) == dpi)
                    choice = option->choices[i].choice;
            }
        }
        ppdClose(ppd);
    }
    QFile::remove(QFile::decodeName(path));
    return choice;
}

const TCupsQueueInfo &TCupsPrinterInfo::Info(const QString &queue)
{
    auto known = m_known.find(queue);
    if (known != m_known.end())
        return *known;
    TCupsConnection cups;
    TCupsQueueInfo info = Query(cups, queue);
    // An unanswered question is asked again next time.
    if (!info.Answered) {
        // The returned reference points into this object: the next unanswered query overwrites it,
        // and Forget drops the remembered ones. An answer that the queue does not exist is
        // remembered too.
        m_unanswered = info;
        return m_unanswered;
    }
    return *m_known.insert(queue, info);
}

#pragma GCC diagnostic pop
