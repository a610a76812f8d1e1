#include "cups_printer_info.h"

#include "printing/cups_connection.h"
#include "printing/description_cache.h"

#include <QFile>

#include "printing/cups_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Square resolutions only, in dots per inch; 0 for anything else.
int squareDpi(ipp_attribute_t *attr, int element)
{
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = Cups().ippGetResolution(attr, element, &y, &units);
    if (x <= 0 || x != y)
        return 0;
    return units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
}


// True when the service sends any answer at all to a small request.
bool answers(http_t *http)
{
    ipp_t *response = Cups().cupsDoRequest(http, Cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    Cups().ippDelete(response);
    return response != nullptr;
}

} // namespace

TCupsDestination::~TCupsDestination()
{
    if (Info)
        Cups().cupsFreeDestInfo(Info);
    if (Dest)
        Cups().cupsFreeDests(1, Dest);
}

TCupsQueueList TCupsPrinterInfo::List()
{
    auto list = std::make_shared<TCupsQueueList>();
    const auto result = TCupsConnection::Run([list](http_t *http, const std::atomic<bool> &) {
        cups_dest_t *dests = nullptr;
        const int count = Cups().cupsGetDests2(http, &dests);
        list->Answered = count > 0 || Cups().cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE
            || Cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        for (int i = 0; i < count; ++i) {
            if (dests[i].instance)
                continue;
            const TCupsQueueList::TEntry entry{
                QString::fromLocal8Bit(dests[i].name),
                QString::fromUtf8(Cups().cupsGetOption("printer-info", dests[i].num_options, dests[i].options)),
                dests[i].is_default != 0};
            if (entry.IsDefault)
                list->Queues.prepend(entry);
            else
                list->Queues.append(entry);
        }
        Cups().cupsFreeDests(count, dests);
    });
    if (result != TCupsConnection::TResult::Done) {
        TCupsQueueList none;
        none.TimedOut = result == TCupsConnection::TResult::TimedOut;
        return none;
    }
    return *list;
}

void TCupsPrinterInfo::LoadQueues(bool *reached)
{
    const TCupsQueueList list = List();
    m_timedOut = m_timedOut || list.TimedOut;
    if (reached)
        *reached = list.Answered;
    if (!list.Answered)
        return;
    m_queues.clear();
    for (const TCupsQueueList::TEntry &entry : list.Queues)
        m_queues << entry.Queue;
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
    bool timedOut = false;
    const TCupsQueueInfo info = Query(QString(), &timedOut);
    m_timedOut = m_timedOut || timedOut;
    if (reached)
        *reached = info.Answered;
    // No default set: the first queue, if there is one.
    return info.Exists ? info.Queue : info.Answered ? Queues(reached).value(0) : QString();
}

void TCupsPrinterInfo::Forget()
{
    m_queuesKnown = false;
    m_timedOut = false;
    m_queues.clear();
    m_known.clear();
}

TCupsQueueInfo TCupsPrinterInfo::Query(const QString &queue, bool *timedOut)
{
    auto info = std::make_shared<TCupsQueueInfo>();
    if (timedOut)
        *timedOut = false;
    const auto result = TCupsConnection::Run([info, queue](http_t *http, const std::atomic<bool> &) {
        Describe(http, queue, *info);
    });
    if (result != TCupsConnection::TResult::Done) {
        if (timedOut)
            *timedOut = result == TCupsConnection::TResult::TimedOut;
        return TCupsQueueInfo();
    }
    return *info;
}

void TCupsPrinterInfo::Describe(http_t *http, const QString &queue, TCupsQueueInfo &result)
{
    TCupsQueueInfo *info = &result;
    const QByteArray name = queue.toLocal8Bit();
    {
        // No name: CUPS's default, from one lookup.
        cups_dest_t *dest = Cups().cupsGetNamedDest(http, queue.isEmpty() ? nullptr : name.constData(), nullptr);
        if (!dest) {
            // No destination and the service answered: there is no such
            // queue. libcups says "not found" too where the connection was
            // closed without an answer (a forwarder whose far end is gone):
            // only an answer to a request of our own tells them apart.
            info->Answered = Cups().cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && answers(http);
            return;
        }
        info->Answered = true;
        TCupsConnection::Answered();
        info->Exists = true;
        info->Queue = QString::fromLocal8Bit(dest->name);
        info->Destination = std::make_shared<TCupsDestination>();
        info->Destination->Dest = dest;
        info->Description = QString::fromUtf8(Cups().cupsGetOption("printer-info", dest->num_options, dest->options));
        const char *state = Cups().cupsGetOption("printer-state", dest->num_options, dest->options);
        const char *reasons = Cups().cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
        const char *accepting = Cups().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        info->Stopped = state && qstrcmp(state, "5") == 0;
        info->Paused = info->Stopped && reasons && QByteArray(reasons).split(',').contains("paused");
        info->Accepting = !accepting || qstrcmp(accepting, "false") != 0;
        if (cups_dinfo_t *dinfo = Cups().cupsCopyDestInfo(http, dest)) {
            TCupsConnection::Answered();
            info->Destination->Info = dinfo;
            for (TPaper paper : kPapers) {
                cups_size_t size{};
                if (Cups().cupsGetDestMediaByName(http, dest, dinfo, PaperSize(paper).CupsMedia,
                                                  CUPS_MEDIA_FLAGS_DEFAULT, &size))
                    info->PaperMargins.insert(paper, QMargins(size.left, size.top, size.right, size.bottom));
                TCupsConnection::Answered();
            }
            if (ipp_attribute_t *def = Cups().cupsFindDestDefault(http, dest, dinfo, "printer-resolution"))
                info->Resolution.Default = QSize(squareDpi(def, 0), squareDpi(def, 0));
            if (ipp_attribute_t *supported = Cups().cupsFindDestSupported(http, dest, dinfo, "printer-resolution")) {
                for (int i = 0; i < Cups().ippGetCount(supported); ++i) {
                    const int dpi = squareDpi(supported, i);
                    if (dpi > 0 && !info->Resolution.Supported.contains(QSize(dpi, dpi)))
                        info->Resolution.Supported << QSize(dpi, dpi);
                }
                std::sort(info->Resolution.Supported.begin(), info->Resolution.Supported.end(),
                          [](QSize a, QSize b) { return a.width() < b.width(); });
            }
        }
        // The description, where there is one, says what the driver really gets.
        const char *type = Cups().cupsGetOption("printer-type", dest->num_options, dest->options);
        const bool remote = type && (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_REMOTE);
        info->Device = CachedDeviceModes(http, dest->name, remote);
        if (!info->DeviceOn(TPaper::Letter).Modes.isEmpty())
            info->Resolution = info->DeviceOn(TPaper::Letter).Resolution();
    }
}

const TCupsQueueInfo &TCupsPrinterInfo::Info(const QString &queue)
{
    auto known = m_known.find(queue);
    if (known != m_known.end())
        return *known;
    bool timedOut = false;
    TCupsQueueInfo info = Query(queue, &timedOut);
    m_timedOut = m_timedOut || timedOut;
    // An unanswered question is asked again next time.
    if (!info.Answered) {
        m_unanswered = info;
        return m_unanswered;
    }
    return *m_known.insert(queue, info);
}

