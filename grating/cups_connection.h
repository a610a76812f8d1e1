#pragma once

#include <QByteArray>
#include <QString>

typedef struct _http_s http_t;

// A connection of our own to the printing service, on which every wait is
// bounded: connecting gives up after ConnectTimeoutMs, and any single
// request that gets no answer for RequestTimeoutMs is abandoned. The window
// therefore never hangs on a scheduler that stopped answering.
class TCupsConnection
{
public:
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultRequestTimeoutMs = 15000;
    // Tests shorten the limits; the program keeps the defaults.
    static void SetTimeouts(int connectMs, int requestMs);
    static int RequestTimeoutMs();

    TCupsConnection();
    ~TCupsConnection();
    TCupsConnection(const TCupsConnection &) = delete;
    TCupsConnection &operator=(const TCupsConnection &) = delete;

    // Connects if not yet connected; false when the service cannot be reached.
    bool Open();
    http_t *Http() const { return m_http; }
    // True once a wait on this connection ran out of time.
    bool TimedOut() const { return m_timedOut; }
    // The server as the user would name it: "this computer" for a local one.
    static QString ServerName();

private:
    static int OnTimeout(http_t *http, void *self);

    http_t *m_http = nullptr;
    bool m_timedOut = false;
};
