/*
 * Converts categories, models and parts to their stored names and back. Shipped names sit in fixed
 * tables indexed by enum value, player models in a table that grows while the process runs, and
 * part names are computed from their number. The player table is shared state, so each access to
 * its names takes the mutex.
 */
#include <array>
#include <charconv>
#include <deque>
#include <mutex>
#include <string>

#include "game/data/type_catergory.h"
#include "game/data/type_model.h"
#include "game/data/type_part.h"

namespace game {

namespace {
// The position is the enum value, so the order must match TypeCatergory. My_Models stays outside
// because None, at 6, lies between it and this run.
constexpr std::array<std::string_view, 6> kCatergoryNames = {
    "Rainbow_Friends", "Poppy_Playtime", "DC_Comic", "Marvel_Comic", "Vehicle", "Special"};
// Indexed by TypeModel value: a new shipped model must be added at the same position in both.
constexpr std::array<std::string_view, 20> kModelNames = {
    "Armored_Vehicle", "Boxy",  "Bunny", "Captain", "Green", "Ironman",   "Minions",
    "Orange",          "Plane", "Purple", "Rainbow", "Red",  "Tank",      "Train",
    "Truck",           "Wednesday", "Willy", "Wuggy", "Hulk", "Car"};
constexpr std::string_view kPlayerCatergoryName = "My_Models";

// Names of the player's models by value - kFirstPlayerModel. A deque keeps every name where it
// is, so the views handed out stay valid.
struct PlayerModelTable {
    std::mutex mutex;
    std::deque<std::string> names;
};
// The table is created on first use, so it is ready even for a call made while other statics are
// being set up.
PlayerModelTable& PlayerModels() {
    static PlayerModelTable table;
    return table;
}
}  // namespace

std::string_view ToString(TypeCatergory value) {
    int v = static_cast<int>(value);
    if (v >= 0 && v < int(kCatergoryNames.size())) return kCatergoryNames[size_t(v)];
    if (value == TypeCatergory::None) return "None";
    if (value == TypeCatergory::My_Models) return kPlayerCatergoryName;
    return {};
}

std::optional<TypeCatergory> TypeCatergoryFromName(std::string_view name) {
    for (size_t i = 0; i < kCatergoryNames.size(); ++i)
        if (kCatergoryNames[i] == name) return static_cast<TypeCatergory>(i);
    // "None" matches neither the table nor this name and falls through to nothing.
    if (name == kPlayerCatergoryName) return TypeCatergory::My_Models;
    return std::nullopt;
}

TypeModel RegisterPlayerModel(std::string_view name) {
    // The lookup must come before the lock below: it takes the same mutex itself, and a std::mutex
    // cannot be locked twice by one thread.
    if (auto known = TypeModelFromName(name)) return *known;
    auto& table = PlayerModels();
    std::lock_guard lock(table.mutex);
    table.names.emplace_back(name);
    // The size already counts the new name, hence the -1: the first player model gets 1000, the
    // second 1001.
    return static_cast<TypeModel>(kFirstPlayerModel + int(table.names.size()) - 1);
}

std::string CatergoryLabel(TypeCatergory value) {
    std::string label(ToString(value));
    for (char& c : label)
        if (c == '_') c = ' ';
    return label;
}

std::string ModelLabel(TypeModel value) {
    std::string label(ToString(value));
    for (char& c : label)
        if (c == '_') c = ' ';
    return label;
}

std::string_view ToString(TypeModel value) {
    int v = static_cast<int>(value);
    if (v >= 0 && v < int(kModelNames.size())) return kModelNames[size_t(v)];
    if (value == TypeModel::None) return "None";
    auto& table = PlayerModels();
    // The lock covers finding the name; the returned view is used after it is released, which
    // works because names are never removed or changed.
    std::lock_guard lock(table.mutex);
    if (v >= kFirstPlayerModel && v - kFirstPlayerModel < int(table.names.size()))
        return table.names[size_t(v - kFirstPlayerModel)];
    return {};
}

std::optional<TypeModel> TypeModelFromName(std::string_view name) {
    for (size_t i = 0; i < kModelNames.size(); ++i)
        if (kModelNames[i] == name) return static_cast<TypeModel>(i);
    auto& table = PlayerModels();
    std::lock_guard lock(table.mutex);
    for (size_t i = 0; i < table.names.size(); ++i)
        if (table.names[i] == name) return static_cast<TypeModel>(kFirstPlayerModel + int(i));
    return std::nullopt;
}

std::string ToString(TypePart value) {
    int v = static_cast<int>(value);
    if (v < 0 || v >= kTypePartCount) return {};
    // Names count from 1 and values from 0, so value 0 is "Part_1".
    return "Part_" + std::to_string(v + 1);
}

std::optional<TypePart> TypePartFromName(std::string_view name) {
    constexpr std::string_view prefix = "Part_";
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    if (digits.front() == '0') return std::nullopt;  // one spelling per value
    int k = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // The whole rest must be a number that fits an int: "Part_3x" stops early and is refused.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    // from_chars accepts a minus sign, so "Part_-2" gets this far and is refused by the range.
    if (k < 1 || k > kTypePartCount) return std::nullopt;
    return static_cast<TypePart>(k - 1);
}

}  // namespace game
