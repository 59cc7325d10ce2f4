/*
 * Runs an httplib server on its own thread for the life of the object and routes each request to a
 * handler the test can swap at any time. A request passes through a wrapper registered once per
 * method and path, which records it, looks up the current handler and calls it. The test thread
 * and the server thread share the handler map and the recorded requests, both guarded by one
 * mutex, while the request count is atomic.
 */
#pragma once
// An HTTP server on 127.0.0.1 at a free port, for tests of the services' network code. Its
// handler runs on the server's thread; what it saw is read back under the lock.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game::test {

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackServer() {
        // Binding comes before the thread starts, so the port is known and Url is usable as soon
        // as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // Stopping ends the listen call, without which the join would wait for ever.
        server_.stop();
        thread_.join();
    }

    // Sets (or replaces) what a path answers.
    void OnGet(const std::string& path, Handler h) { Set("GET " + path, std::move(h), [&](auto w) { server_.Get(path, w); }); }
    void OnPost(const std::string& path, Handler h) {
        Set("POST " + path, std::move(h), [&](auto w) { server_.Post(path, w); });
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }
    std::vector<httplib::Request> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    template <typename Register>
    void Set(const std::string& route, Handler h, Register&& registerRoute) {
        std::lock_guard lock(mutex_);
        const bool first = handlers_.count(route) == 0;
        handlers_[route] = std::move(h);
        // A known route keeps its wrapper, which finds the replaced handler by its key at the next
        // request.
        if (!first) return;
        registerRoute([this, route](const httplib::Request& req, httplib::Response& res) {
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(req);
                // The handler is copied so that it can run with the lock released; a handler that
                // sleeps then holds up neither seen() nor a change of route.
                handler = handlers_[route];
            }
            // Counted before the handler answers, so a client that has its answer is already in
            // the number.
            ++requests_;
            handler(req, res);
        });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::vector<httplib::Request> seen_;
    std::map<std::string, Handler> handlers_;
};

}  // namespace game::test
