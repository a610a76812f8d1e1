#include "description_cache.h"

#include "printing/cups_library.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>

namespace {

// Every field of these is kept: one added must be kept too (see the
// streams below), or the cache would hand back a value without it. (A
// small one can hide in padding: read the structs when merging.)
static_assert(sizeof(void *) != 8 || sizeof(TDevicePage) == 88, "keep the new field of TDevicePage in the cache");
static_assert(sizeof(void *) != 8 || sizeof(TDeviceMode) == 248, "keep the new field of TDeviceMode in the cache");
static_assert(sizeof(void *) != 8 || sizeof(TDeviceModes) == 32, "keep the new field of TDeviceModes in the cache");

constexpr quint32 kMagic = 0x44474443; // "DGDC"
constexpr quint32 kFormat = 5;

QDataStream &operator<<(QDataStream &out, const TDevicePage &page)
{
    return out << qint32(page.DpiX) << qint32(page.DpiY) << page.Paper << page.Printable << page.GridStart
               << page.RasterDots << qint32(page.Turn);
}

QDataStream &operator>>(QDataStream &in, TDevicePage &page)
{
    qint32 dpiX = 0, dpiY = 0, turn = 0;
    in >> dpiX >> dpiY >> page.Paper >> page.Printable >> page.GridStart >> page.RasterDots >> turn;
    page.DpiX = dpiX;
    page.DpiY = dpiY;
    page.Turn = TLandscapeTurn(turn);
    return in;
}

QDataStream &operator<<(QDataStream &out, const TDeviceMode &mode)
{
    return out << mode.Choices << mode.Portrait << mode.Landscape << mode.PortraitHeader << mode.LandscapeHeader;
}

QDataStream &operator>>(QDataStream &in, TDeviceMode &mode)
{
    return in >> mode.Choices >> mode.Portrait >> mode.Landscape >> mode.PortraitHeader >> mode.LandscapeHeader;
}

QDataStream &operator<<(QDataStream &out, const TDeviceModes &modes)
{
    out << modes.Described << modes.PaperMissing << qint32(modes.Input) << qint32(modes.Modes.size());
    for (const TDeviceMode &mode : modes.Modes)
        out << mode;
    return out;
}

QDataStream &operator>>(QDataStream &in, TDeviceModes &modes)
{
    qint32 input = 0, count = 0;
    in >> modes.Described >> modes.PaperMissing >> input >> count;
    // Written by this very build (entries are keyed by it): its own value,
    // whatever kinds of input it knows.
    modes.Input = TDriverInput(input);
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TDeviceMode mode;
        in >> mode;
        modes.Modes << mode;
    }
    return in;
}

// The program that computed an entry: another build may compute pages
// differently, so its entries are not this one's. Asked once per run.
QByteArray readProgramIdentity()
{
    struct stat self {};
    if (stat("/proc/self/exe", &self) != 0)
        return {};
    return QByteArray::number(qint64(self.st_mtime)) + '.' + QByteArray::number(qint64(self.st_mtim.tv_nsec)) + '.'
        + QByteArray::number(qint64(self.st_size));
}

const QByteArray &programIdentity()
{
    static const QByteArray identity = readProgramIdentity();
    return identity;
}

struct TEntry {
    // The description's Last-Modified and length, as the scheduler sent
    // them; empty for a queue without one.
    QByteArray Validator;
    // The queue's printer-config-change-time when this was learned; 0
    // when not known. Any change to the queue's description moves it.
    qint64 ConfigTime = 0;
    QMap<TPaper, TDeviceModes> Modes;
};

QString entryPath(const char *queue)
{
    // The server as libcups reaches it (a socket, or a host and port).
    const QByteArray server = QByteArray(Cups().cupsServer()) + ':' + QByteArray::number(Cups().ippPort());
    // Each build keeps entries of its own: two programs sharing the folder
    // (a test and the program it runs) must not take each other's for stale.
    const QByteArray key =
        QCryptographicHash::hash(server + '\n' + queue + '\n' + programIdentity(), QCryptographicHash::Sha1).toHex();
    return DescriptionCacheFolder() + QLatin1Char('/') + QString::fromLatin1(key);
}

bool readEntry(const QString &path, TEntry &entry)
{
    QFile file(path + QStringLiteral(".modes"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, format = 0;
    QByteArray program;
    in >> magic >> format;
    if (magic != kMagic || format != kFormat)
        return false;
    in >> program;
    if (program != programIdentity())
        return false;
    qint32 papers = 0;
    in >> entry.Validator >> entry.ConfigTime >> papers;
    for (qint32 i = 0; i < papers && in.status() == QDataStream::Ok; ++i) {
        qint32 paper = 0;
        TDeviceModes modes;
        in >> paper >> modes;
        entry.Modes.insert(TPaper(paper), modes);
    }
    return in.status() == QDataStream::Ok && (!entry.Validator.isEmpty() || entry.ConfigTime > 0);
}

void writeEntry(const QString &path, const TEntry &entry, const QString &description = QString())
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // The description beside what was made of it, for whoever needs more of it.
    if (!description.isEmpty()) {
        QFile::remove(path + QStringLiteral(".ppd"));
        QFile::copy(description, path + QStringLiteral(".ppd"));
    }
    QSaveFile file(path + QStringLiteral(".modes"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kFormat << programIdentity() << entry.Validator << entry.ConfigTime << qint32(entry.Modes.size());
    for (auto it = entry.Modes.cbegin(); it != entry.Modes.cend(); ++it)
        out << qint32(it.key()) << it.value();
    if (out.status() == QDataStream::Ok)
        file.commit();
}

void forget(const QString &path)
{
    QFile::remove(path + QStringLiteral(".modes"));
    QFile::remove(path + QStringLiteral(".ppd"));
}

} // namespace

QString DescriptionCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/printer-descriptions");
}

bool KeptDeviceModes(const char *queue, qint64 configTime, QMap<TPaper, TDeviceModes> *modes)
{
    TEntry kept;
    if (configTime <= 0 || !readEntry(entryPath(queue), kept) || kept.ConfigTime != configTime)
        return false;
    *modes = kept.Modes;
    return true;
}

QMap<TPaper, TDeviceModes> CachedDeviceModes(http_t *http, const char *queue, bool remote, qint64 configTime)
{
    if (remote)
        return ReadDeviceModes(http, queue, true);
    const QString path = entryPath(queue);
    TEntry kept;
    const bool known = readEntry(path, kept);
    const bool described = known && !kept.Validator.isEmpty();

    // A queue of this scheduler's serves its description itself: one GET,
    // conditional on what is kept.
    QTemporaryFile fetched(QDir::tempPath() + QStringLiteral("/grating-XXXXXX.ppd"));
    if (!fetched.open())
        return {};
    const QByteArray resource = "/printers/" + QByteArray(queue) + ".ppd";
    Cups().httpSetField(http, HTTP_FIELD_IF_MODIFIED_SINCE, described ? kept.Validator.constData() : "");
    const http_status_t status = Cups().cupsGetFd(http, resource.constData(), fetched.handle());
    Cups().httpSetField(http, HTTP_FIELD_IF_MODIFIED_SINCE, "");
    if (status == HTTP_STATUS_NOT_MODIFIED && described) {
        if (configTime > 0 && kept.ConfigTime != configTime) {
            kept.ConfigTime = configTime;
            writeEntry(path, kept);
        }
        return kept.Modes;
    }
    if (status != HTTP_STATUS_OK) {
        // No description (a raw queue), or none any more.
        if (status == HTTP_STATUS_NOT_FOUND && configTime > 0) {
            TEntry none;
            none.ConfigTime = configTime;
            writeEntry(path, none);
            QFile::remove(path + QStringLiteral(".ppd"));
        } else if (described || status != HTTP_STATUS_NOT_FOUND) {
            forget(path);
        }
        return {};
    }
    const QByteArray modified = Cups().httpGetField(http, HTTP_FIELD_LAST_MODIFIED);
    const QByteArray date = Cups().httpGetField(http, HTTP_FIELD_DATE);
    fetched.flush();
    TEntry entry;
    entry.ConfigTime = configTime;
    entry.Modes = DeviceModesOf(fetched.fileName());
    // The scheduler tells a change by a later modification time (in whole
    // seconds) or another length. A description modified in the second its
    // answer was sent could change again within that second unseen, so it
    // proves nothing and is asked for whole next time.
    const time_t modifiedAt = modified.isEmpty() ? 0 : Cups().httpGetDateTime(modified.constData());
    const time_t sentAt = date.isEmpty() ? 0 : Cups().httpGetDateTime(date.constData());
    if (modifiedAt > 0 && sentAt > modifiedAt && !entry.Modes.isEmpty()) {
        entry.Validator = modified + "; length=" + QByteArray::number(fetched.size());
        writeEntry(path, entry, fetched.fileName());
    } else {
        forget(path);
    }
    return entry.Modes;
}
