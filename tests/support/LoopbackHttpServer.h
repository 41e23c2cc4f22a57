#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A small HTTP server on 127.0.0.1 at a free port, run on its own threads for the length of a test.
// Paths answer as configured; anything else goes to the fallback, or answers 404 without one.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    // Releases any stalled answer, then stops.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;

    // Answers GET and POST of path with the status and body (with a Content-Length).
    void serve(const std::string& path, int status, const std::string& body);
    // Answers 200 with the body sent in chunks, without a Content-Length.
    void serveChunked(const std::string& path, const std::string& body);
    // Answers 301 pointing at target (a path of this server or a whole address).
    void redirect(const std::string& path, const std::string& target);
    // Sends the status line, the headers and firstPart of a chunked body, then nothing more until the
    // server stops. With sendHeaders false not even the status line is sent.
    void stall(const std::string& path, bool sendHeaders, const std::string& firstPart = std::string());
    // Takes back what serve, serveChunked, redirect or stall set for the path.
    void forget(const std::string& path);

    struct Reply {
        int status = 404;
        std::string body;
    };
    // Answers every request to a path without a route of its own; called on the server's threads.
    void setFallback(std::function<Reply(const std::string& path, const std::string& body)> fallback);

    struct Seen {
        int hits = 0;
        std::string method;
        std::string body;
        // Every body sent to the path, in order.
        std::vector<std::string> bodies;
        std::map<std::string, std::string> headers;
        // The client's end of the connection: the same port twice means a kept connection.
        int clientPort = 0;
    };
    // What the server saw of requests to path (the last one's details).
    Seen seen(const std::string& path) const;

    // A loopback port that nothing listens on (connections are refused).
    static int unusedPort();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace testsupport
