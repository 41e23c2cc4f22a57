/*
 * Runs an httplib server on a loopback port in a thread of its own and answers GET and POST from a
 * table of configured paths. A request is first recorded under its path, then matched exactly
 * against the routes, then offered to the fallback, and answered 404 when neither exists. The
 * configuring methods, the handlers and seen() share one State behind one mutex, which is released
 * before an answer is made so that a stalled one blocks neither the test nor other requests. On
 * destruction the stop flag must be set before the join, because stalled handlers wait for it.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "tests/support/Deadline.h"

namespace testsupport {

namespace {

// The body has a meaning per kind: the content for kFixed and kChunked, the target for kRedirect,
// the first part for kStall. The status is read for kFixed only, and sendHeaders for kStall only.
struct Route {
    enum Kind { kFixed, kChunked, kStall, kRedirect } kind = kFixed;
    int status = 200;
    std::string body;
    bool sendHeaders = true;
};

} // namespace

// The mutex guards stopping, routes, seen and fallback. The port is written before the server
// thread starts and never again, so it is read without the lock.
struct LoopbackHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, Route> routes;
    std::map<std::string, Seen> seen;
    std::function<Reply(const std::string&, const std::string&)> fallback;

    // A route that stalls holds its answer until the server stops, or, should a test never stop it,
    // for the longest any test waits.
    void waitForStop()
    {
        // The wait gives up the mutex while it sleeps, so the destructor can take it to set
        // stopping. The predicate is tested before the first sleep too, so a stop that came
        // earlier is not missed.
        std::unique_lock<std::mutex> lock(mutex);
        if (!released.wait_for(lock, Deadline::kGenerous, [this] { return stopping; }))
            std::fprintf(stderr, "the loopback HTTP server held a stalled answer for %lld s and let it go\n",
                         static_cast<long long>(Deadline::kGenerous.count()));
    }

    void handle(const httplib::Request& request, httplib::Response& response)
    {
        Route route;
        bool found = false;
        std::function<Reply(const std::string&, const std::string&)> others;
        {
            // Recording and lookup happen under one lock, and what the answer needs is copied out
            // of it.
            std::lock_guard<std::mutex> lock(mutex);
            Seen& s = seen[request.path];
            ++s.hits;
            s.method = request.method;
            s.body = request.body;
            s.bodies.push_back(request.body);
            s.clientPort = request.remote_port;
            s.headers.clear();
            // When a header name occurs more than once, the value met last is the one kept.
            for (const auto& header : request.headers)
                s.headers[header.first] = header.second;
            auto it = routes.find(request.path);
            if (it != routes.end()) {
                // A copy, so that serve() or forget() from the test cannot change an answer
                // already under way.
                route = it->second;
                found = true;
            }
            others = fallback;
        }
        if (!found) {
            if (!others) {
                response.status = 404;
                return;
            }
            // Called without the lock, so a fallback may itself use serve() or seen(). It can run
            // on several server threads at once and must guard its own data.
            const Reply reply = others(request.path, request.body);
            response.status = reply.status;
            response.set_content(reply.body, "text/plain");
            return;
        }
        switch (route.kind) {
        case Route::kFixed:
            response.status = route.status;
            response.set_content(route.body, "text/plain");
            break;
        case Route::kChunked:
            response.status = 200;
            // The provider runs after handle() has returned, so it holds the route by value.
            response.set_chunked_content_provider("text/plain", [route](size_t, httplib::DataSink& sink) {
                const size_t kPiece = 4096;
                // A body of 10000 bytes goes out as pieces of 4096, 4096 and 1808.
                for (size_t at = 0; at < route.body.size(); at += kPiece)
                    sink.write(route.body.data() + at, std::min(kPiece, route.body.size() - at));
                sink.done();
                return true;
            });
            break;
        case Route::kRedirect:
            response.set_redirect(route.body, 301);
            break;
        case Route::kStall:
            // httplib writes the status line only after the handler returns, so waiting here keeps
            // everything back. Waiting inside the provider below lets the headers out first.
            if (!route.sendHeaders) {
                waitForStop();
                response.status = 503;
                return;
            }
            response.status = 200;
            response.set_chunked_content_provider("text/plain", [this, route](size_t, httplib::DataSink& sink) {
                if (!route.body.empty())
                    sink.write(route.body.data(), route.body.size());
                waitForStop();
                // False makes httplib break off the answer, so the client never gets the closing
                // chunk.
                return false;
            });
            break;
        }
    }
};

LoopbackHttpServer::LoopbackHttpServer() : m_state(new State())
{
    State* state = m_state.get();
    auto handler = [state](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    };
    // The pattern takes every path, which leaves the routing to handle().
    state->server.Get(".*", handler);
    state->server.Post(".*", handler);
    // Bound before the thread starts, so port() and url() are right as soon as the constructor
    // returns.
    state->port = state->server.bind_to_any_port("127.0.0.1");
    state->thread = std::thread([state] { state->server.listen_after_bind(); });
    const Deadline deadline;
    while (!state->server.is_running()) {
        if (deadline.passed()) {
            // A fixture has no test to fail: the whole program ends, saying why.
            std::fprintf(stderr, "the loopback HTTP server did not start within %s\n", deadline.describe().c_str());
            std::abort();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // Set under the mutex, so a handler between its check and its sleep cannot miss the
        // notification.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->released.notify_all();
    m_state->server.stop();
    // The handlers use State through a raw pointer, so the thread must end before m_state goes.
    if (m_state->thread.joinable())
        m_state->thread.join();
}

int LoopbackHttpServer::port() const
{
    return m_state->port;
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_state->port) + path;
}

void LoopbackHttpServer::serve(const std::string& path, int status, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Configuring a path again reuses its entry: the new kind takes over, and the fields that kind
    // reads are overwritten.
    Route& route = m_state->routes[path];
    route.kind = Route::kFixed;
    route.status = status;
    route.body = body;
}

void LoopbackHttpServer::serveChunked(const std::string& path, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Route& route = m_state->routes[path];
    route.kind = Route::kChunked;
    route.body = body;
}

void LoopbackHttpServer::redirect(const std::string& path, const std::string& target)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Route& route = m_state->routes[path];
    route.kind = Route::kRedirect;
    route.body = target;
}

void LoopbackHttpServer::stall(const std::string& path, bool sendHeaders, const std::string& firstPart)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Route& route = m_state->routes[path];
    route.kind = Route::kStall;
    route.sendHeaders = sendHeaders;
    route.body = firstPart;
}

void LoopbackHttpServer::forget(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->routes.erase(path);
}

void LoopbackHttpServer::setFallback(std::function<Reply(const std::string& path, const std::string& body)> fallback)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->fallback = std::move(fallback);
}

LoopbackHttpServer::Seen LoopbackHttpServer::seen(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // A path never asked for gives a default Seen with 0 hits, and looking it up adds no entry.
    auto it = m_state->seen.find(path);
    return it == m_state->seen.end() ? Seen() : it->second;
}

int LoopbackHttpServer::unusedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads back its choice. The socket never
    // listens and is closed before the number is returned.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace testsupport
