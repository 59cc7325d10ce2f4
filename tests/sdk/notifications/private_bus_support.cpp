/*
 * Runs a dbus-daemon child for a test and a small notification service that can connect to it. The
 * PrivateBus constructor writes a configuration file, forks the daemon and reads the address it
 * prints through a pipe. A TestNotificationServer given that address serves the bus on its own
 * thread, where the callbacks append to lists that shown() and closed() copy out under the same
 * mutex. Destroy the server before the bus, since the bus destructor ends the daemon. Both classes
 * report failure through ok() rather than by throwing.
 */
#include "tests/sdk/notifications/private_bus.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#if MARBLES_HAS_SDBUS
#include <systemd/sd-bus.h>
#endif

namespace sdk::test {

namespace {

constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

PrivateBus::PrivateBus() {
    // The process id separates test processes running at once, and the object's address separates
    // several buses alive in one process.
    config_ = std::filesystem::temp_directory_path() / ("marbles-bus-" + std::to_string(getpid()) + "-" +
                                                        std::to_string(reinterpret_cast<uintptr_t>(this)) + ".conf");
    std::ofstream(config_) << kBusConfig;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // The child keeps only the write end. Its number goes to the daemon in --print-address,
        // and it survives exec because pipe() does not set close-on-exec.
        close(fds[0]);
        const std::string configArg = "--config-file=" + config_.string();
        const std::string printArg = "--print-address=" + std::to_string(fds[1]);
        execlp("dbus-daemon", "dbus-daemon", configArg.c_str(), "--nofork", "--nopidfile", printArg.c_str(),
               static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and closes the pipe, so the parent reads end of file and address_ stays
        // empty.
        _exit(127);
    }
    // Without this close the parent would itself hold a write end, and the read below would block
    // forever if the daemon died without printing.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    address_ = line;
    if (const char* prev = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        previous_ = prev;
        hadPrevious_ = true;
    }
    if (!address_.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateBus::~PrivateBus() {
    if (hadPrevious_) setenv("DBUS_SESSION_BUS_ADDRESS", previous_.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // pid_ is -1 if no child was started, and kill(-1) would signal every process this user may
    // signal. waitpid then reaps the child so no zombie is left.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove(config_, ec);
}

// Waits up to five seconds, polling every 5 ms, for Run to finish its set-up. started_ says only
// that the attempt is over; ready_ says whether it worked.
TestNotificationServer::TestNotificationServer(const std::string& address) {
    thread_ = std::thread([this, address] { Run(address); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!started_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Run looks at stop_ at least every 50 ms when idle, so the join is short. It must finish before
// the mutex and lists that the callbacks use are destroyed.
TestNotificationServer::~TestNotificationServer() {
    stop_ = true;
    thread_.join();
}

std::vector<TestNotificationServer::Shown> TestNotificationServer::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<uint32_t> TestNotificationServer::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

void TestNotificationServer::Record(Shown s) {
    std::lock_guard lock(mutex_);
    shown_.push_back(std::move(s));
}

void TestNotificationServer::RecordClosed(uint32_t id) {
    std::lock_guard lock(mutex_);
    closed_.push_back(id);
}

#if MARBLES_HAS_SDBUS

namespace {

// Reads the arguments strictly in signature order, since sd-bus messages are read front to back.
// The strings point into the message, so they are copied into s. The final integer is left unread.
int OnNotify(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    auto* server = static_cast<TestNotificationServer*>(userdata);
    TestNotificationServer::Shown s;
    const char *app, *icon, *summary, *body;
    uint32_t replaces;
    int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    if (r < 0) return r;
    s.appName = app;
    s.icon = icon;
    s.summary = summary;
    s.body = body;
    r = sd_bus_message_skip(m, "as");
    if (r < 0) return r;
    r = sd_bus_message_enter_container(m, 'a', "{sv}");
    if (r < 0) return r;
    // Entering returns 0 at the end of the array and a negative value on error; both end the loop.
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key;
        sd_bus_message_read(m, "s", &key);
        if (std::string(key) == "desktop-entry") {
            const char* value;
            if (sd_bus_message_read(m, "v", "s", &value) >= 0) s.desktopEntry = value;
        } else {
            sd_bus_message_skip(m, "v");
        }
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    // The refusal comes before NextId and Record, so a refused call uses no id and does not appear
    // in shown().
    if (server->failNotify) return sd_bus_error_set(error, "org.freedesktop.Notifications.Error.Busy", "test refusal");
    s.id = server->NextId();
    const uint32_t id = s.id;
    // Recorded before the reply is sent, so a client that has its id back will find the
    // notification in shown().
    server->Record(std::move(s));
    return sd_bus_reply_method_return(m, "u", id);
}

int OnClose(sd_bus_message* m, void* userdata, sd_bus_error*) {
    uint32_t id;
    int r = sd_bus_message_read(m, "u", &id);
    if (r < 0) return r;
    static_cast<TestNotificationServer*>(userdata)->RecordClosed(id);
    return sd_bus_reply_method_return(m, "");
}

int OnInfo(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "ssss", "test-notifier", "marbles tests", "1", "1.2");
}

int OnCaps(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "as", 1, "body"); }

// sd-bus checks a call's arguments against these signatures before it runs a handler, so they must
// match what the handlers read.
const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", OnClose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", OnInfo, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", OnCaps, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

void TestNotificationServer::Run(std::string address) {
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    // The chain stops at the first failure. The name is requested last, so the object is already
    // in place when clients can see the name.
    bool good = sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, address.c_str()) >= 0 &&
                sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0 &&
                sd_bus_add_object_vtable(bus, &slot, "/org/freedesktop/Notifications",
                                         "org.freedesktop.Notifications", kVtable, this) >= 0 &&
                sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) >= 0;
    // Must be set before started_, because the constructor stops waiting on started_ and ok() may
    // be called right after.
    ready_ = good;
    started_ = true;
    while (good && !stop_) {
        int r = sd_bus_process(bus, nullptr);
        if (r < 0) break;
        // A positive result means something was handled and more may be queued, so the wait is
        // reached only when idle. The timeout is in microseconds: 50 ms.
        if (r > 0) continue;
        sd_bus_wait(bus, 50 * 1000);
    }
    sd_bus_slot_unref(slot);
    if (bus) sd_bus_flush_close_unref(bus);
}

#else

// Without sd-bus, started_ ends the constructor's wait at once, and ready_ stays false so ok() is
// false.
void TestNotificationServer::Run(std::string) { started_ = true; }

#endif

}  // namespace sdk::test
