/*
 * Runs HTTP requests without blocking, over one shared libcurl multi handle. start() parses the
 * address, sets up an easy handle and adds it to the multi handle; data then moves only inside
 * pump() or waitForActivity(), where curl calls onHeader and onBody to advance the phase and fill
 * the buffer. read() drains that buffer, also after the end, because a finished transfer drops its
 * curl handles but keeps its bytes until close(). The globals have no lock, so all calls belong on
 * one thread.
 */
#include "KHttpClient.h"

#include <cctype>
#include <cstring>

#include <curl/curl.h>


namespace {

// One multi handle serves every transfer. It lives from the first transfer until shutdown, not only
// while transfers are open: it holds the connection cache and the TLS certificate cache, and making
// them again for every request would load the certificate bundle and repeat the handshake each time.
CURLM* g_multi = nullptr;
// Transfers started and not yet closed; one that is done or failed still counts until close().
int g_openTransfers = 0;

CURLM* acquireMulti()
{
    // The static runs curl's global setup once and remembers the outcome, so a failure there lasts
    // for the whole process, while a failed curl_multi_init is tried again on the next call.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return nullptr;
    if (!g_multi)
        g_multi = curl_multi_init();
    return g_multi;
}

// Only text is folded, so prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// Five digits at most keep value under 100000, so it cannot overflow. "00080" gives 80; "0" and
// "65536" are refused, and port is left untouched.
bool parsePort(const std::string& digits, int& port)
{
    if (digits.empty() || digits.size() > 5)
        return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

} // namespace

// Fills out only on success. "host:8080/a" gives host "host", port 8080 and path "/a"; without a
// slash the path keeps the default of KHttpAddress.
bool KHttpClient::parseAddress(const std::string& address, KHttpAddress& out)
{
    KHttpAddress result;
    std::string rest = address;
    const size_t slashes = address.find("//");
    if (slashes != std::string::npos) {
        result.secure = startsWithNoCase(address.substr(0, slashes), "https:");
        rest = address.substr(slashes + 2);
    }
    const size_t pathAt = rest.find('/');
    std::string hostPort = rest.substr(0, pathAt);
    if (pathAt != std::string::npos)
        result.path = rest.substr(pathAt);
    // The default must be set before the port is parsed, since an explicit port overwrites it.
    result.port = result.secure ? 443 : 80;

    // Bracketed IPv6 literals keep their colons; otherwise a last colon separates the port.
    size_t portColon = std::string::npos;
    if (!hostPort.empty() && hostPort[0] == '[') {
        const size_t close = hostPort.find(']');
        if (close == std::string::npos)
            return false;
        // After the bracket may come nothing or a port: in "[::1]:8080" the bracket closes at 4
        // and the colon is at 5. The host keeps its brackets, which the URL built in start()
        // needs.
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':')
                return false;
            portColon = close + 1;
        }
    } else {
        portColon = hostPort.rfind(':');
    }
    if (portColon != std::string::npos) {
        if (!parsePort(hostPort.substr(portColon + 1), result.port))
            return false;
        hostPort.resize(portColon);
    }
    if (hostPort.empty())
        return false;
    for (char c : hostPort) {
        const unsigned char u = static_cast<unsigned char>(c);
        // '@' would turn the host into credentials for another host.
        if (u <= 0x20 || u == 0x7F || c == '@' || c == '\\')
            return false;
    }
    result.host = hostPort;
    out = result;
    return true;
}

// Curl holds raw pointers to this object and to body while the easy handle exists, so neither may
// move or change before detach().
struct KHttpTransfer::Impl {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string body;
    std::string userAgent;
    // Phases are compared with < and >=, so the enum's order matters: waiting and headers come
    // before body, done after it.
    Phase phase = kPhaseIdle;
    long statusCode = 0;
    std::string received;
    // Bytes of received before this offset were already handed out by read().
    size_t readOffset = 0;
    // Counts the whole response and is not lowered by reading, so the size limit holds however
    // fast the caller drains the buffer.
    size_t receivedTotal = 0;
    bool sawLocation = false;
    // Counted among the open transfers that keep the multi handle alive.
    bool counted = false;

    // The easy handle leaves the multi handle before it is destroyed, and the header list goes
    // last because the easy handle refers to it. Both pointers are nulled, so pump() and close()
    // can each call this.
    void detach()
    {
        if (easy) {
            if (g_multi)
                curl_multi_remove_handle(g_multi, easy);
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
        if (headers) {
            curl_slist_free_all(headers);
            headers = nullptr;
        }
    }

    // Curl passes one header line per call, without a closing zero. Each status line starts over:
    // a 302 with Location leaves the phase at headers, and the 200 after it sets the status and
    // moves on to body.
    static size_t onHeader(char* data, size_t size, size_t count, void* user)
    {
        Impl* self = static_cast<Impl*>(user);
        const size_t n = size * count;
        if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
            self->phase = kPhaseHeaders;
            self->statusCode = 0;
            self->sawLocation = false;
        } else if (n >= 9 && startsWithNoCase(std::string(data, 9), "location:")) {
            self->sawLocation = true;
        } else if ((n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n')) {
            long code = 0;
            curl_easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &code);
            // Interim answers (100 Continue) and redirects (which curl follows or fails) come before
            // the real answer.
            const bool redirect = code >= 300 && code < 400 && self->sawLocation;
            // A 3xx without Location, such as 304, is a final answer and passes here.
            if ((code >= 200 || code < 100) && !redirect) {
                self->statusCode = code;
                self->phase = kPhaseBody;
            }
        }
        return n;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user)
    {
        Impl* self = static_cast<Impl*>(user);
        const size_t n = size * count;
        // receivedTotal never passes the limit, so the subtraction cannot wrap. Returning 0 for a
        // non-empty block makes curl fail the transfer.
        if (n > kMaxResponseBytes - self->receivedTotal)
            return 0;
        if (self->phase < kPhaseBody)
            self->phase = kPhaseBody;
        // Read bytes are dropped only once they make up half the buffer, so an erase never moves
        // more bytes than it removes: of 1000 bytes, 400 read stay, 500 read are erased.
        if (self->readOffset > 0 && self->readOffset * 2 >= self->received.size()) {
            self->received.erase(0, self->readOffset);
            self->readOffset = 0;
        }
        self->received.append(data, n);
        self->receivedTotal += n;
        return n;
    }
};

void KHttpClient::pump()
{
    if (!g_multi)
        return;
    int running = 0;
    curl_multi_perform(g_multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(g_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // This is the pointer start() stored with CURLOPT_PRIVATE. The message itself dies when
        // its handle is removed, so detach() has to come after its last use.
        KHttpTransfer::Impl* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
        if (!transfer)
            continue;
        if (message->data.result == CURLE_OK) {
            if (transfer->phase < KHttpTransfer::kPhaseBody)
                curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &transfer->statusCode);
            transfer->phase = KHttpTransfer::kPhaseDone;
        } else {
            transfer->phase = KHttpTransfer::kPhaseFailed;
        }
        // The connection goes back to the shared cache; what was received stays to be read.
        transfer->detach();
    }
}

// Sleeps until a socket is ready or the time is up, then pumps in either case. Curl refuses a
// negative timeout, hence the 0.
void KHttpClient::waitForActivity(int milliseconds)
{
    if (!g_multi)
        return;
    curl_multi_poll(g_multi, nullptr, 0, milliseconds < 0 ? 0 : milliseconds, nullptr);
    pump();
}

int KHttpClient::getOpenTransferCount()
{
    return g_openTransfers;
}

void KHttpClient::shutdown()
{
    // Open transfers hold easy handles inside the multi handle; it goes with the last of them.
    if (g_openTransfers > 0 || !g_multi)
        return;
    curl_multi_cleanup(g_multi);
    g_multi = nullptr;
}

KHttpTransfer::KHttpTransfer() : m_impl(new Impl()) {}

KHttpTransfer::~KHttpTransfer()
{
    close();
}

// A transfer already held is closed first and its unread bytes are lost. On failure the phase is
// failed, and isOpen() stays true until close().
bool KHttpTransfer::start(const std::string& address, const std::string& body, const std::string& userAgent)
{
    close();
    KHttpAddress where;
    CURLM* multi = nullptr;
    if (!KHttpClient::parseAddress(address, where) || !(multi = acquireMulti())) {
        m_impl->phase = kPhaseFailed;
        return false;
    }
    Impl& t = *m_impl;
    t.url = std::string(where.secure ? "https://" : "http://") + where.host + ":" + std::to_string(where.port) +
            where.path;
    // Only the bytes before a zero are sent, as a C string would be.
    t.body.assign(body.c_str());
    t.userAgent = userAgent;
    t.easy = curl_easy_init();
    if (!t.easy) {
        t.phase = kPhaseFailed;
        return false;
    }
    // Posts carry no content type of their own, and no 100-continue round trip.
    t.headers = curl_slist_append(t.headers, "Content-Type:");
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed as a system HTTP client would, but never from TLS back to clear text.
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, where.secure ? "https" : "http,https");
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, t.userAgent.c_str());
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    // Without this a proxy's reply to CONNECT would reach onHeader, and its 200 would pass for the
    // server's answer.
    curl_easy_setopt(t.easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Stops a response whose announced size is too large; onBody catches those that announce none.
    curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxResponseBytes));
    curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
    // An empty body leaves the request a GET. Curl does not copy POSTFIELDS, so it reads from
    // t.body during the transfer.
    if (!t.body.empty()) {
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.c_str());
    }
    if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
        t.detach();
        t.phase = kPhaseFailed;
        return false;
    }
    // Counted only after the add succeeded, so a failed start never holds back shutdown().
    ++g_openTransfers;
    t.counted = true;
    t.phase = kPhaseWaiting;
    return true;
}

// Detaching comes first, as the callbacks write to the fields cleared below. The counted flag lets
// close() run repeatedly while lowering the total once.
void KHttpTransfer::close()
{
    Impl& t = *m_impl;
    t.detach();
    t.received.clear();
    t.readOffset = 0;
    t.receivedTotal = 0;
    t.statusCode = 0;
    t.url.clear();
    t.phase = kPhaseIdle;
    if (t.counted) {
        t.counted = false;
        --g_openTransfers;
    }
}

bool KHttpTransfer::isOpen() const
{
    return m_impl->phase != kPhaseIdle;
}

KHttpTransfer::Phase KHttpTransfer::getPhase() const
{
    return m_impl->phase;
}

long KHttpTransfer::getStatusCode() const
{
    return m_impl->phase >= kPhaseBody ? m_impl->statusCode : 0;
}

// Never waits. 0 means that nothing is buffered now, either because more is to come or because all
// was read; getPhase() tells which.
size_t KHttpTransfer::read(void* out, size_t maxBytes)
{
    Impl& t = *m_impl;
    size_t n = t.received.size() - t.readOffset;
    if (n > maxBytes)
        n = maxBytes;
    if (n == 0)
        return 0;
    std::memcpy(out, t.received.data() + t.readOffset, n);
    t.readOffset += n;
    return n;
}

size_t KHttpTransfer::getBufferedBytes() const
{
    return m_impl->received.size() - m_impl->readOffset;
}
