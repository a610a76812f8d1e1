#include "cups_connection.h"

#include <cups/cups.h>

namespace {

int g_connectTimeoutMs = TCupsConnection::kDefaultConnectTimeoutMs;
int g_requestTimeoutMs = TCupsConnection::kDefaultRequestTimeoutMs;

} // namespace

void TCupsConnection::SetTimeouts(int connectMs, int requestMs)
{
    g_connectTimeoutMs = connectMs;
    g_requestTimeoutMs = requestMs;
}

int TCupsConnection::RequestTimeoutMs()
{
    return g_requestTimeoutMs;
}

TCupsConnection::TCupsConnection() = default;

TCupsConnection::~TCupsConnection()
{
    if (m_http)
        httpClose(m_http);
}

bool TCupsConnection::Open()
{
    if (m_http)
        return true;
    m_timedOut = false;
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, g_connectTimeoutMs,
                          nullptr);
    if (!m_http)
        return false;
    httpSetTimeout(m_http, g_requestTimeoutMs / 1000.0, &TCupsConnection::OnTimeout, this);
    return true;
}

int TCupsConnection::OnTimeout(http_t *, void *self)
{
    // Asked whether to go on waiting: never, the limit is the limit.
    static_cast<TCupsConnection *>(self)->m_timedOut = true;
    return 0;
}

QString TCupsConnection::ServerName()
{
    return QString::fromLocal8Bit(cupsServer());
}
