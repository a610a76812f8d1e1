#pragma once

#include <atomic>
#include <functional>
#include <memory>

typedef struct _http_s http_t;
struct cups_dest_s;

// Every exchange with the printing service runs here, so none can hold its
// caller without bound: libcups's own waits are not reliably bounded (a
// stopped scheduler keeps some of its calls waiting for minutes), so the
// exchange runs on a thread of its own over a connection of its own, and
// the caller waits for it at most what is left of its time limit. An
// exchange given up goes on alone until the service answers; it is told
// through `abandoned`, and must then do nothing that would print, and
// cancel a job it has made over a fresh connection (cancelJobAfresh): the
// one it has just waited on is the one that stalled.
class CupsConnection
{
public:
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultRequestTimeoutMs = 15000;
    // Tests shorten the limits; the program keeps the defaults.
    static void setTimeouts(int connectMs, int requestMs);
    // The longest a caller waits for the service without an answer.
    static int waitLimitMs();
    // Called by an exchange each time the service has answered one of its
    // requests: its caller's wait starts afresh. A slow service that keeps
    // answering is waited for; only one that stops answering is given up.
    static void answered();

    enum class tResult { Done, Unreachable, TimedOut };
    using Exchange = std::function<void(http_t *http, const std::atomic<bool> &abandoned)>;
    // The exchange owns everything it touches (copies, shared pointers):
    // after a time-out, the caller's stack is gone while it still runs.
    static tResult run(Exchange exchange);

    // Cancels `job` on `dest` over a connection made for it alone.
    static void cancelJobAfresh(cups_dest_s *dest, int job);

    // Starts loading libcups on a thread of its own, for a caller that will
    // reach the service soon and has other work first; the first exchange
    // then waits for the load instead of making it.
    static void loadInBackground();
};

// Several exchanges over one connection on one thread, as a print command
// makes them: its question about the printer and every copy. Each wait
// has the time limit since the service last answered (answered()), not
// the command as a whole. After a time-out, or once
// interrupt() is called, the session is spent: its thread is left to
// finish alone and every further exchange answers TimedOut at once.
class CupsSession
{
public:
    CupsSession();
    ~CupsSession();
    CupsSession(const CupsSession &) = delete;
    CupsSession &operator=(const CupsSession &) = delete;

    CupsConnection::tResult run(CupsConnection::Exchange exchange);
    // Run in two halves, so the caller can work while the service answers:
    // one exchange at a time.
    void start(CupsConnection::Exchange exchange);
    CupsConnection::tResult wait();
    // From any thread: the exchange under way is given up at once.
    void interrupt();
    // How long the wait that was given up went without an answer, in
    // milliseconds; the longest wait so far when none was.
    int waitedMs() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    // Set when Start could not hand the exchange over.
    bool m_refused = false;
    CupsConnection::tResult m_refusal = CupsConnection::tResult::Done;
};
