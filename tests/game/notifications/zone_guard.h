/*
 * Swaps the TZ variable for the length of a scope, then restores the old value or unsets it,
 * calling tzset each time so local time conversions follow.
 */
#pragma once
#include <cstdlib>
#include <ctime>
#include <string>

namespace game::test {

// Sets the process's time zone (TZ) while it lives.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        if (const char* prev = std::getenv("TZ")) {
            had_ = true;
            // Copied, as setenv may invalidate the pointer from getenv.
            previous_ = prev;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (had_) setenv("TZ", previous_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    bool had_ = false;
    std::string previous_;
};

}  // namespace game::test
