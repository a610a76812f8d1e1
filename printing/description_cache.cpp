#include "description_cache.h"

#include "printing/cups_library.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <atomic>

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every field of these is kept: one added must be kept too (see the
// streams below), or the cache would hand back a value without it. (A
// small one can hide in padding: read the structs when merging.)
static_assert(sizeof(void *) != 8 || sizeof(DevicePage) == 88, "keep the new field of DevicePage in the cache");
static_assert(sizeof(void *) != 8 || sizeof(DeviceMode) == 248, "keep the new field of DeviceMode in the cache");
static_assert(sizeof(void *) != 8 || sizeof(DeviceModes) == 32, "keep the new field of DeviceModes in the cache");

constexpr quint32 kMagic = 0x44474443; // "DGDC"
constexpr quint32 kFormat = 6;

QDataStream &operator<<(QDataStream &out, const DevicePage &page)
{
    return out << qint32(page.dpiX) << qint32(page.dpiY) << page.paper << page.printable << page.gridStart
               << page.rasterDots << qint32(page.turn);
}

QDataStream &operator>>(QDataStream &in, DevicePage &page)
{
    qint32 dpiX = 0, dpiY = 0, turn = 0;
    in >> dpiX >> dpiY >> page.paper >> page.printable >> page.gridStart >> page.rasterDots >> turn;
    page.dpiX = dpiX;
    page.dpiY = dpiY;
    page.turn = LandscapeTurn(turn);
    return in;
}

QDataStream &operator<<(QDataStream &out, const DeviceMode &mode)
{
    return out << mode.choices << mode.portrait << mode.landscape << mode.portraitHeader << mode.landscapeHeader;
}

QDataStream &operator>>(QDataStream &in, DeviceMode &mode)
{
    return in >> mode.choices >> mode.portrait >> mode.landscape >> mode.portraitHeader >> mode.landscapeHeader;
}

QDataStream &operator<<(QDataStream &out, const DeviceModes &modes)
{
    out << modes.described << modes.paperMissing << qint32(modes.input) << qint32(modes.modes.size());
    for (const DeviceMode &mode : modes.modes)
        out << mode;
    return out;
}

QDataStream &operator>>(QDataStream &in, DeviceModes &modes)
{
    qint32 input = 0, count = 0;
    in >> modes.described >> modes.paperMissing >> input >> count;
    // Written by this very build (entries are keyed by it): its own value,
    // whatever kinds of input it knows.
    modes.input = DriverInput(input);
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        DeviceMode mode;
        in >> mode;
        modes.modes << mode;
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

// A description fetched, in memory where libcups's parser can still open
// it by name: a file made and removed for each of a listing's
// descriptions costs more than interpreting it.
class DescriptionFile
{
public:
    DescriptionFile()
        : m_fd(int(memfd_create("printer-description", MFD_CLOEXEC)))
    {
        if (m_fd >= 0) {
            m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
            // Without /proc (a sandbox), a file on disk as before.
            if (::access(QFile::encodeName(m_path).constData(), R_OK) == 0)
                return;
            ::close(m_fd);
            m_fd = -1;
            m_path.clear();
        }
        if (m_fallback.open())
            m_path = m_fallback.fileName();
    }
    ~DescriptionFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DescriptionFile(const DescriptionFile &) = delete;
    DescriptionFile &operator=(const DescriptionFile &) = delete;

    bool isOpen() const { return !m_path.isEmpty(); }
    int handle() const { return m_fd >= 0 ? m_fd : int(m_fallback.handle()); }
    const QString &path() const { return m_path; }
    qint64 size() const
    {
        struct stat info {};
        return fstat(handle(), &info) == 0 ? qint64(info.st_size) : -1;
    }
    QByteArray bytes() const
    {
        const qint64 length = size();
        if (length <= 0)
            return {};
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        return ::pread(handle(), bytes.data(), size_t(length), 0) == length ? bytes : QByteArray();
    }

private:
    int m_fd;
    QTemporaryFile m_fallback{QDir::tempPath() + QStringLiteral("/grating-XXXXXX.ppd")};
    QString m_path;
};

struct tEntry {
    // The description's Last-Modified and length, as the scheduler sent
    // them; empty for a queue without one.
    QByteArray validator;
    // The queue's printer-config-change-time when this was learned; 0
    // when not known. Any change to the queue's description moves it.
    qint64 configTime = 0;
    // False when only Letter's modes were computed, all a listing shows:
    // a print asks for the description again and computes the whole.
    bool whole = true;
    QMap<Paper, DeviceModes> modes;
};

QString entryPath(const char *queue)
{
    // The server as libcups reaches it (a socket, or a host and port).
    const QByteArray server = QByteArray(cups().cupsServer()) + ':' + QByteArray::number(cups().ippPort());
    // Each build keeps entries of its own: two programs sharing the folder
    // (a test and the program it runs) must not take each other's for stale.
    const QByteArray key =
        QCryptographicHash::hash(server + '\n' + queue + '\n' + programIdentity(), QCryptographicHash::Sha1).toHex();
    return descriptionCacheFolder() + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".modes");
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// An entry's file is written without waiting for the disk: one cut short
// by a crash fails its digest and counts as nothing kept, never as part
// of an answer.
bool readEntry(const QString &path, tEntry &entry)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, format = 0;
    in >> magic >> format;
    if (magic != kMagic || format != kFormat)
        return false;
    QByteArray program, record, recordDigest;
    in >> program;
    if (program != programIdentity())
        return false;
    in >> record >> recordDigest;
    if (in.status() != QDataStream::Ok || digest(record) != recordDigest)
        return false;
    QDataStream fields(record);
    fields.setVersion(QDataStream::Qt_6_0);
    qint32 papers = 0;
    fields >> entry.validator >> entry.configTime >> entry.whole >> papers;
    for (qint32 i = 0; i < papers && fields.status() == QDataStream::Ok; ++i) {
        qint32 paper = 0;
        DeviceModes modes;
        fields >> paper >> modes;
        entry.modes.insert(Paper(paper), modes);
    }
    return fields.status() == QDataStream::Ok && (!entry.validator.isEmpty() || entry.configTime > 0);
}

void writeEntry(const QString &path, const tEntry &entry)
{
    static std::atomic<int> written{0};
    QByteArray record;
    {
        QDataStream fields(&record, QIODevice::WriteOnly);
        fields.setVersion(QDataStream::Qt_6_0);
        fields << entry.validator << entry.configTime << entry.whole << qint32(entry.modes.size());
        for (auto it = entry.modes.cbegin(); it != entry.modes.cend(); ++it)
            fields << qint32(it.key()) << it.value();
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << kFormat << programIdentity() << record << digest(record);
    }
    // Written whole under a name of its own, then put in place: a reader
    // finds the old entry or the new one, never a part.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray part =
        target + ".part-" + QByteArray::number(qint64(getpid())) + '-' + QByteArray::number(written++);
    int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(path).absolutePath()))
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const bool all = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (::close(fd) != 0 || !all || ::rename(part.constData(), target.constData()) != 0)
        ::unlink(part.constData());
}

void forget(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace

bool InterpretedDescriptions::take(const QByteArray &key, QMap<Paper, DeviceModes> *modes)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (!m_modes.contains(key)) {
        m_modes.insert(key, std::nullopt);
        return false;
    }
    m_given.wait(hold, [&] { return m_modes.value(key).has_value(); });
    *modes = *m_modes.value(key);
    return true;
}

void InterpretedDescriptions::give(const QByteArray &key, const QMap<Paper, DeviceModes> &modes)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_modes.insert(key, modes);
    m_given.notify_all();
}

QString descriptionCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/printer-descriptions");
}

bool keptDeviceModes(const char *queue, qint64 configTime, QMap<Paper, DeviceModes> *modes)
{
    tEntry kept;
    if (configTime <= 0 || !readEntry(entryPath(queue), kept) || kept.configTime != configTime)
        return false;
    *modes = kept.modes;
    return true;
}

QMap<Paper, DeviceModes> cachedDeviceModes(http_t *http, const char *queue, bool remote, qint64 configTime,
                                           bool whole, InterpretedDescriptions *interpreted)
{
    if (remote)
        return readDeviceModes(http, queue, true);
    const QString path = entryPath(queue);
    tEntry kept;
    const bool known = readEntry(path, kept);
    const bool described = known && !kept.validator.isEmpty();
    // A part is revalidated like the whole, but cannot be made whole
    // without the description itself.
    const bool usable = described && (kept.whole || !whole);

    // A queue of this scheduler's serves its description itself: one GET,
    // conditional on what is kept.
    DescriptionFile fetched;
    if (!fetched.isOpen())
        return {};
    const QByteArray resource = "/printers/" + QByteArray(queue) + ".ppd";
    cups().httpSetField(http, HTTP_FIELD_IF_MODIFIED_SINCE, usable ? kept.validator.constData() : "");
    const http_status_t status = cups().cupsGetFd(http, resource.constData(), fetched.handle());
    cups().httpSetField(http, HTTP_FIELD_IF_MODIFIED_SINCE, "");
    if (status == HTTP_STATUS_NOT_MODIFIED && usable) {
        if (configTime > 0 && kept.configTime != configTime) {
            kept.configTime = configTime;
            writeEntry(path, kept);
        }
        return kept.modes;
    }
    if (status != HTTP_STATUS_OK) {
        // No description (a raw queue), or none any more.
        if (status == HTTP_STATUS_NOT_FOUND && configTime > 0) {
            tEntry none;
            none.configTime = configTime;
            writeEntry(path, none);
        } else if (described || status != HTTP_STATUS_NOT_FOUND) {
            forget(path);
        }
        return {};
    }
    const QByteArray modified = cups().httpGetField(http, HTTP_FIELD_LAST_MODIFIED);
    const QByteArray date = cups().httpGetField(http, HTTP_FIELD_DATE);
    tEntry entry;
    entry.configTime = configTime;
    entry.whole = whole;
    // The same bytes give the same modes: a description a queue shares
    // with another already interpreted is not interpreted again.
    const QByteArray key = interpreted ? digest(fetched.bytes()) + (whole ? 'w' : 'l') : QByteArray();
    if (!interpreted || !interpreted->take(key, &entry.modes)) {
        entry.modes = deviceModesOf(fetched.path(), !whole);
        if (interpreted)
            interpreted->give(key, entry.modes);
    }
    // The scheduler tells a change by a later modification time (in whole
    // seconds) or another length. A description modified in the second its
    // answer was sent could change again within that second unseen, so it
    // proves nothing and is asked for whole next time.
    const time_t modifiedAt = modified.isEmpty() ? 0 : cups().httpGetDateTime(modified.constData());
    const time_t sentAt = date.isEmpty() ? 0 : cups().httpGetDateTime(date.constData());
    const qint64 length = fetched.size();
    if (modifiedAt > 0 && sentAt > modifiedAt && !entry.modes.isEmpty() && length > 0) {
        entry.validator = modified + "; length=" + QByteArray::number(length);
        writeEntry(path, entry);
    } else {
        forget(path);
    }
    return entry.modes;
}
