/*
 * Converts one fetched JSON value to the type of the field it is meant for. Every overload
 * finishes its checks before it writes, which is what lets the caller keep the cached value on a
 * refusal.
 */
#include "game/services/remote_value_reading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>

namespace game {

bool ReadRemoteValue(const nlohmann::json& v, bool& field) {
    if (v.is_boolean()) {
        field = v.get<bool>();
        return true;
    }
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return false;
        field = d != 0;
        return true;
    }
    if (!v.is_string()) return false;
    std::string s = v.get<std::string>();
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (s != "true" && s != "1" && s != "false" && s != "0") return false;
    field = s == "true" || s == "1";
    return true;
}

bool ReadRemoteValue(const nlohmann::json& v, int& field) {
    double d = 0;
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        // The number must fill the whole text: "45.9" passes and is cut to 45 below, "30s" is
        // refused.
        if (s.empty() || end != s.c_str() + s.size()) return false;
    } else {
        return false;
    }
    if (!std::isfinite(d)) return false;
    d = std::trunc(d);
    // Compared as doubles before the cast, since converting an out-of-range double to int is
    // undefined.
    if (d < double(std::numeric_limits<int32_t>::min()) || d > double(std::numeric_limits<int32_t>::max()))
        return false;
    field = std::max(0, int(d));
    return true;
}

bool ReadRemoteValue(const nlohmann::json& v, std::string& field) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    // The field's own text may come back as the default, and it is accepted even when it lacks the
    // id form.
    if (s != field && !IsAdUnitId(s)) return false;
    field = s;
    return true;
}

bool IsAdUnitId(const std::string& id) {
    // The length is tested first so that id[27] exists: 11 + 16 = 27, and 27 + 1 + 10 = 38.
    if (id.size() != 38 || id[27] != '/') return false;
    for (size_t i = 0; i < 11; ++i) {
        const char c = id[i];
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    }
    for (size_t i = 11; i < 38; ++i)
        if (i != 27 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

}  // namespace game
