/*
 * Runs a queue of notification jobs on one worker thread, which alone uses the bus connection.
 * Notify and Close add jobs; Run first probes the service and publishes the state, then takes the
 * jobs in order, calls the bus with the lock released and stores the outcome of a Notify for
 * TakeResults. mutex_ guards the queue, the results, the state and the flags. wake_ tells the
 * worker of a job or the stop, idle_ tells waiting callers that the probe or a job is over. A
 * build without D-Bus gets a Run that answers each Notify with a failure.
 */
#include "sdk/notifications/desktop_notifier.h"

#include <cstring>
#include <utility>

#if MARBLES_HAS_SDBUS
#include <systemd/sd-bus.h>
#endif

namespace sdk {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Milliseconds a notification stays up; -1 lets the desktop decide.
constexpr int32_t kExpireDefault = -1;

}  // namespace

DesktopNotifier::DesktopNotifier(Options options) : options_(std::move(options)) {
    // Started in the body, once the members are constructed, since Run uses the mutex, the queue
    // and the options straight away.
    worker_ = std::thread([this] { Run(); });
}

// The flag is set under the lock, so the worker cannot miss it between testing its condition and
// going to sleep. Jobs still queued are dropped, and the join waits for a bus call in progress to
// return or time out.
DesktopNotifier::~DesktopNotifier() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

DesktopNotifier::State DesktopNotifier::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string DesktopNotifier::reason() const {
    std::lock_guard lock(mutex_);
    return reason_;
}

std::string DesktopNotifier::serverName() const {
    std::lock_guard lock(mutex_);
    return server_;
}

// May be called while the probe still runs; the job then waits in the queue until the outcome is
// known.
void DesktopNotifier::Notify(int token, std::string title, std::string body, std::string icon) {
    {
        std::lock_guard lock(mutex_);
        Job job;
        job.token = token;
        job.title = std::move(title);
        job.body = std::move(body);
        job.icon = std::move(icon);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

// Nothing comes back for a Close: Run stores results for Notify jobs only.
void DesktopNotifier::Close(uint32_t id) {
    {
        std::lock_guard lock(mutex_);
        Job job;
        job.kind = Job::Kind::Close;
        job.id = id;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

std::vector<DesktopNotifier::Result> DesktopNotifier::TakeResults() {
    std::lock_guard lock(mutex_);
    // Leaves an empty list behind, so each result is handed out once.
    return std::exchange(results_, {});
}

DesktopNotifier::State DesktopNotifier::WaitReady(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // When the limit passes first, the state returned is still Probing.
    idle_.wait_for(lock, limit, [this] { return state_ != State::Probing; });
    return state_;
}

bool DesktopNotifier::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because the worker removes a job before it makes the call;
    // busy_ covers that gap. True means the calls are over, not that they succeeded.
    return idle_.wait_for(lock, limit, [this] { return state_ != State::Probing && jobs_.empty() && !busy_; });
}

#if MARBLES_HAS_SDBUS

namespace {

// sd-bus returns failures as negative errno values, hence the sign change. That text is the
// fallback for an error with neither message nor name.
std::string ErrorText(int r, const sd_bus_error& error) {
    if (error.message) return error.message;
    if (error.name) return error.name;
    return std::strerror(-r);
}

}  // namespace

void DesktopNotifier::Run() {
    sd_bus* bus = nullptr;
    int r = sd_bus_open_user(&bus);
    std::string why;
    std::string server;
    if (r < 0) {
        why = std::string("no session bus (") + std::strerror(-r) + ")";
    } else {
        // sd-bus counts this timeout in microseconds: 2000 ms become 2000000.
        sd_bus_set_method_call_timeout(bus, uint64_t(options_.callTimeout.count()) * 1000);
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        // Any successful answer makes the service available; a reply that cannot be read only
        // leaves the server name empty.
        r = sd_bus_call_method(bus, kService, kPath, kInterface, "GetServerInformation", &error, &reply, "");
        if (r < 0) {
            why = "no notification service on the session bus (" + ErrorText(r, error) + ")";
        } else {
            const char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocolVersion = nullptr;
            if (sd_bus_message_read(reply, "ssss", &name, &vendor, &version, &protocolVersion) >= 0)
                server = std::string(name) + " " + vendor + " " + version;
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
    }
    {
        std::lock_guard lock(mutex_);
        // An empty why stands for a successful probe. It is not changed after this, so the loop
        // below answers every job of an unavailable service with the same reason and never touches
        // the bus.
        state_ = why.empty() ? State::Available : State::Unavailable;
        reason_ = why;
        server_ = server;
    }
    idle_.notify_all();

    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set in the same locked section as the removal, so WaitIdle cannot see an empty queue
            // while this job is still to be carried out.
            busy_ = true;
        }
        Result result;
        result.token = job.token;
        if (!why.empty()) {
            result.error = why;
        } else if (job.kind == Job::Kind::Close) {
            sd_bus_error error = SD_BUS_ERROR_NULL;
            r = sd_bus_call_method(bus, kService, kPath, kInterface, "CloseNotification", &error, nullptr, "u", job.id);
            result.ok = r >= 0;
            result.id = job.id;
            if (r < 0) result.error = ErrorText(r, error);
            sd_bus_error_free(&error);
        } else {
            sd_bus_error error = SD_BUS_ERROR_NULL;
            sd_bus_message* reply = nullptr;
            // The arguments must match the signature one by one, since a variadic call converts
            // nothing: app name, id to replace (0 for none), icon, title and body, then an array
            // of 0 actions, a dictionary of 1 hint whose value is a string variant, and the expiry
            // time. Each array count comes right before its elements.
            r = sd_bus_call_method(bus, kService, kPath, kInterface, "Notify", &error, &reply, "susssasa{sv}i",
                                   options_.appName.c_str(), uint32_t(0), job.icon.c_str(), job.title.c_str(),
                                   job.body.c_str(), 0, 1, "desktop-entry", "s", options_.desktopEntry.c_str(),
                                   kExpireDefault);
            if (r >= 0) r = sd_bus_message_read(reply, "u", &result.id);
            result.ok = r >= 0;
            if (r < 0) result.error = ErrorText(r, error);
            sd_bus_message_unref(reply);
            sd_bus_error_free(&error);
        }
        {
            std::lock_guard lock(mutex_);
            if (job.kind == Job::Kind::Notify) results_.push_back(std::move(result));
            // Cleared under the lock that stored the result, so after WaitIdle returns true
            // TakeResults finds it.
            busy_ = false;
        }
        idle_.notify_all();
    }
    if (bus) sd_bus_flush_close_unref(bus);
}

#else

void DesktopNotifier::Run() {
    {
        std::lock_guard lock(mutex_);
        state_ = State::Unavailable;
        reason_ = "built without D-Bus support";
    }
    idle_.notify_all();
    while (true) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job is finished without releasing the lock, so this version needs no busy_: the
        // queue shrinks and the result appears in one step.
        if (job.kind == Job::Kind::Notify) results_.push_back(Result{job.token, false, 0, reason_});
        lock.unlock();
        idle_.notify_all();
    }
}

#endif

}  // namespace sdk
