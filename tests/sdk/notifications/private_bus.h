#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk::test {

// A session bus of the test's own (a dbus-daemon child with a minimal configuration, so no
// service of the machine is activated on it). Points DBUS_SESSION_BUS_ADDRESS at itself while
// it lives. `ok()` is false when dbus-daemon cannot be started.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    bool ok() const { return !address_.empty(); }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
    std::string previous_;
    bool hadPrevious_ = false;
    std::filesystem::path config_;
};

// A tiny notification service on a bus: owns the well-known name, answers Notify (recording
// what it was asked to show), CloseNotification, GetCapabilities and GetServerInformation.
// With `failNotify` set it answers Notify with an error.
class TestNotificationServer {
public:
    struct Shown {
        std::string appName, icon, summary, body, desktopEntry;
        uint32_t id = 0;
    };
    explicit TestNotificationServer(const std::string& address);
    ~TestNotificationServer();
    bool ok() const { return ready_; }
    std::vector<Shown> shown() const;
    std::vector<uint32_t> closed() const;
    std::atomic<bool> failNotify{false};

    // Called on the server's thread (the bus callbacks).
    void Record(Shown s);
    void RecordClosed(uint32_t id);
    uint32_t NextId() { return ++lastId_; }

private:
    void Run(std::string address);
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    std::vector<uint32_t> closed_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    std::atomic<bool> started_{false};
    uint32_t lastId_ = 0;
    std::thread thread_;
};

}  // namespace sdk::test
