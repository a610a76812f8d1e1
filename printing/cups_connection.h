#pragma once

#include <atomic>
#include <functional>
#include <memory>

typedef struct _http_s http_t;

// Every exchange with the printing service runs here, so none can hold the
// window without bound: libcups's own waits are not reliably bounded (a
// stopped scheduler keeps some of its calls waiting for minutes), so the
// exchange runs on a thread of its own over a connection of its own, and
// the window waits for it at most ConnectTimeout + RequestTimeout. An
// exchange given up goes on alone until the service answers or goes away;
// it is told through `abandoned`, and must then do nothing that would print.
class TCupsConnection
{
public:
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultRequestTimeoutMs = 15000;
    // Tests shorten the limits; the program keeps the defaults.
    static void SetTimeouts(int connectMs, int requestMs);
    // The longest the window waits for one exchange.
    static int WaitLimitMs();

    enum class TResult { Done, Unreachable, TimedOut };
    using TExchange = std::function<void(http_t *http, const std::atomic<bool> &abandoned)>;
    // The exchange owns everything it touches (copies, shared pointers):
    // after a time-out, the caller's stack is gone while it still runs.
    static TResult Run(TExchange exchange);
};

// Several exchanges over one connection on one thread, as a print command
// makes them: connecting once instead of once per copy. After a time-out
// the session is spent: its thread is left to finish alone and every
// further exchange answers TimedOut at once.
class TCupsSession
{
public:
    TCupsSession();
    ~TCupsSession();
    TCupsSession(const TCupsSession &) = delete;
    TCupsSession &operator=(const TCupsSession &) = delete;

    TCupsConnection::TResult Run(TCupsConnection::TExchange exchange);

private:
    struct TState;
    std::shared_ptr<TState> m_state;
};
