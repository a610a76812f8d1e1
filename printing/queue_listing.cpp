#include "queue_listing.h"

#include "printing/cups_connection.h"
#include "printing/cups_library.h"
#include "printing/description_cache.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Descriptions asked for at once, each over a connection of its own.
constexpr int kFetchers = 6;

struct TListed {
    QString Queue;
    QByteArray Name;
    bool Remote = false;
    bool ServerDefault = false;
    qint64 ConfigTime = 0; // 0: not to be relied on
    TPrinterResolution Advertised;
    QMap<TPaper, TDeviceModes> Modes;
    bool ModesKnown = false;
};

int squareDpi(ipp_attribute_t *attr, int element)
{
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = Cups().ippGetResolution(attr, element, &y, &units);
    if (x <= 0 || x != y)
        return 0;
    return units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
}

// The user's own default as libcups finds it before asking the service:
// LPDEST, then PRINTER, then the lpoptions files. Empty: the service's;
// an instance is not a queue of the listing, so it marks none.
QString userDefault(bool *set)
{
    *set = true;
    for (const char *variable : {"LPDEST", "PRINTER"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty() && !(qstrcmp(variable, "PRINTER") == 0 && value == "lp"))
            return value.contains('/') ? QString() : QString::fromLocal8Bit(value);
    }
    const QByteArray root = qEnvironmentVariableIsSet("CUPS_SERVERROOT") ? qgetenv("CUPS_SERVERROOT") : "/etc/cups";
    for (const QString &path : {QDir::homePath() + QStringLiteral("/.cups/lpoptions"),
                                QFile::decodeName(root) + QStringLiteral("/lpoptions")}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() >= 2 && words[0].toLower() == "default")
                return words[1].contains('/') ? QString() : QString::fromLocal8Bit(words[1]);
        }
    }
    *set = false;
    return {};
}

} // namespace

TQueueListing ListQueuesWithResolutions()
{
    auto listed = std::make_shared<std::vector<TListed>>();
    auto answered = std::make_shared<bool>(false);
    const auto result = TCupsConnection::Run([listed, answered](http_t *http, const std::atomic<bool> &) {
        static const char *const wanted[] = {"printer-name", "printer-type", "printer-config-change-time",
                                             "printer-resolution-default", "printer-resolution-supported"};
        ipp_t *request = Cups().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                             int(sizeof wanted / sizeof *wanted), nullptr, wanted);
        ipp_t *response = Cups().cupsDoRequest(http, request, "/");
        *answered = response ? Cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE
                                   || Cups().ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND
                             : Cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        if (!response)
            return;
        // A configuration time proves a kept description only when it is
        // older than the answer, to the second.
        const QByteArray date = Cups().httpGetField(http, HTTP_FIELD_DATE);
        const time_t sentAt = date.isEmpty() ? 0 : Cups().httpGetDateTime(date.constData());
        TListed printer;
        auto finish = [&] {
            if (!printer.Name.isEmpty())
                listed->push_back(printer);
            printer = TListed();
        };
        for (ipp_attribute_t *attr = Cups().ippFirstAttribute(response); attr;
             attr = Cups().ippNextAttribute(response)) {
            const char *name = Cups().ippGetName(attr);
            if (!name) {
                finish(); // the separator between printers
                continue;
            }
            if (Cups().ippGetGroupTag(attr) != IPP_TAG_PRINTER)
                continue;
            if (qstrcmp(name, "printer-name") == 0) {
                printer.Name = Cups().ippGetString(attr, 0, nullptr);
                printer.Queue = QString::fromLocal8Bit(printer.Name);
            } else if (qstrcmp(name, "printer-type") == 0) {
                const int type = Cups().ippGetInteger(attr, 0);
                printer.Remote = type & CUPS_PRINTER_REMOTE;
                printer.ServerDefault = type & CUPS_PRINTER_DEFAULT;
            } else if (qstrcmp(name, "printer-config-change-time") == 0) {
                const qint64 changed = Cups().ippGetInteger(attr, 0);
                printer.ConfigTime = sentAt > changed ? changed : 0;
            } else if (qstrcmp(name, "printer-resolution-default") == 0) {
                const int dpi = squareDpi(attr, 0);
                printer.Advertised.Default = QSize(dpi, dpi);
            } else if (qstrcmp(name, "printer-resolution-supported") == 0) {
                for (int i = 0; i < Cups().ippGetCount(attr); ++i) {
                    const int dpi = squareDpi(attr, i);
                    if (dpi > 0 && !printer.Advertised.Supported.contains(QSize(dpi, dpi)))
                        printer.Advertised.Supported << QSize(dpi, dpi);
                }
                std::sort(printer.Advertised.Supported.begin(), printer.Advertised.Supported.end(),
                          [](QSize a, QSize b) { return a.width() < b.width(); });
            }
        }
        finish();
        Cups().ippDelete(response);
    });
    TQueueListing listing;
    if (result != TCupsConnection::TResult::Done || !*answered) {
        listing.TimedOut = result == TCupsConnection::TResult::TimedOut;
        return listing;
    }
    listing.Answered = true;

    // The descriptions kept for the configuration each queue has now; the
    // rest asked for, several at once.
    auto pending = std::make_shared<std::vector<size_t>>();
    for (size_t i = 0; i < listed->size(); ++i) {
        TListed &queue = (*listed)[i];
        queue.ModesKnown = !queue.Remote && KeptDeviceModes(queue.Name.constData(), queue.ConfigTime, &queue.Modes);
        if (!queue.ModesKnown)
            pending->push_back(i);
    }
    auto lock = std::make_shared<std::mutex>();
    auto next = std::make_shared<size_t>(0);
    std::vector<std::thread> fetchers;
    for (int f = 0; f < std::min<int>(kFetchers, int(pending->size())); ++f) {
        fetchers.emplace_back([=] {
            TCupsConnection::Run([=](http_t *http, const std::atomic<bool> &abandoned) {
                for (;;) {
                    size_t index;
                    {
                        std::lock_guard<std::mutex> hold(*lock);
                        if (abandoned || *next >= pending->size())
                            return;
                        index = (*pending)[(*next)++];
                    }
                    TListed copy;
                    {
                        std::lock_guard<std::mutex> hold(*lock);
                        copy = (*listed)[index];
                    }
                    const QMap<TPaper, TDeviceModes> modes =
                        CachedDeviceModes(http, copy.Name.constData(), copy.Remote, copy.ConfigTime);
                    std::lock_guard<std::mutex> hold(*lock);
                    (*listed)[index].Modes = modes;
                    (*listed)[index].ModesKnown = true;
                }
            });
        });
    }
    for (std::thread &fetcher : fetchers)
        fetcher.join();

    bool userSet = false;
    const QString chosen = userDefault(&userSet);
    std::lock_guard<std::mutex> hold(*lock);
    std::vector<TListed> queues = *listed;
    std::stable_sort(queues.begin(), queues.end(), [](const TListed &a, const TListed &b) {
        return qstricmp(a.Name.constData(), b.Name.constData()) < 0;
    });
    for (const TListed &queue : queues) {
        TQueueListing::TEntry entry;
        entry.Queue = queue.Queue;
        entry.IsDefault = userSet ? queue.Queue == chosen : queue.ServerDefault;
        const TDeviceModes letter = queue.Modes.value(TPaper::Letter);
        // The description, where there is one, says what the driver really gets.
        entry.Resolution = !letter.Modes.isEmpty() ? letter.Resolution() : queue.Advertised;
        if (entry.IsDefault)
            listing.Queues.prepend(entry);
        else
            listing.Queues.append(entry);
    }
    return listing;
}
