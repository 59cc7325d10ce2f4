/*
 * Turns one-line fault texts into Fault values, keeps at most one per operation name, and applies
 * it when an answer is handed over. Text goes from SetFromText through ParseFault to Set; Deliver
 * later calls Take, which spends a use and counts a hit, and acts on the copy it gets back. A line
 * that fails to parse fills the optional error string and leaves the faults already set as they
 * were.
 */
#include "engine/faults/fault_injector.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// Runs of whitespace count as one separator, so blank text gives an empty list and no word is ever
// empty.
std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A word counts only if from_chars uses all of it: "12x" stops at the x and gives nothing, as does
// a value too large for T.
template <typename T>
std::optional<T> Number(const std::string& word) {
    T value{};
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<Fault> Bad(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<Fault> ParseFault(std::string_view text, std::string* error) {
    std::vector<std::string> w = Words(text);
    Fault f;
    // Cut off first, so that fail's free text doesn't swallow it: "fail 500 try later times 2"
    // leaves code 500 and text "try later". Three words are needed so that a mode remains in
    // front.
    if (w.size() >= 3 && w[w.size() - 2] == "times") {
        auto n = Number<int>(w.back());
        if (!n || *n < 1) return Bad(error, "\"times\" takes a whole number of at least 1, not \"" + w.back() + "\"");
        f.times = *n;
        w.resize(w.size() - 2);
    }
    if (w.empty()) return Bad(error, "no fault given (fail, never, twice or late)");
    const std::string& mode = w[0];
    if (mode == "fail") {
        f.mode = FaultMode::Fail;
        if (w.size() >= 2) {
            auto code = Number<int>(w[1]);
            if (!code) return Bad(error, "fail takes a whole-number code, not \"" + w[1] + "\"");
            f.code = *code;
        }
        for (size_t i = 2; i < w.size(); ++i) f.text += (i > 2 ? " " : "") + w[i];
        if (f.text.empty()) f.text = "injected failure";
    } else if (mode == "never" && w.size() == 1) {
        f.mode = FaultMode::NeverAnswer;
    } else if (mode == "twice" && w.size() == 1) {
        f.mode = FaultMode::AnswerTwice;
    } else if (mode == "late" && (w.size() == 2 || w.size() == 3)) {
        f.mode = FaultMode::AnswerLate;
        auto seconds = Number<double>(w[1]);
        // from_chars reads "inf" and "nan" as doubles, so the finite check is needed as well as
        // the range.
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
            return Bad(error, "late takes a number of seconds of at least 0, not \"" + w[1] + "\"");
        f.delaySeconds = *seconds;
        if (w.size() == 3) {
            if (w[2] != "game" && w[2] != "wall") return Bad(error, "late counts \"game\" or \"wall\" seconds, not \"" + w[2] + "\"");
            f.wallClock = w[2] == "wall";
        }
    } else {
        return Bad(error, "unknown fault \"" + std::string(text) +
                              "\" (fail [CODE [TEXT]], never, twice, late SECONDS [game|wall], then optionally times N)");
    }
    return f;
}

std::string DescribeFault(const Fault& f) {
    std::string out;
    switch (f.mode) {
        case FaultMode::Fail: out = "fail " + std::to_string(f.code) + " " + f.text; break;
        case FaultMode::NeverAnswer: out = "never"; break;
        case FaultMode::AnswerTwice: out = "twice"; break;
        case FaultMode::AnswerLate: {
            std::ostringstream s;
            s << "late " << f.delaySeconds << (f.wallClock ? " wall" : " game");
            out = s.str();
            break;
        }
    }
    if (f.times > 0) out += " times " + std::to_string(f.times);
    return out;
}

void FaultInjector::Set(std::string operation, Fault fault) {
    Log().info("fault: {} {}", operation, DescribeFault(fault));
    // Replaces an earlier fault whole, with its remaining uses. Both arguments are moved from
    // here, so the log line has to come first.
    faults_.insert_or_assign(std::move(operation), std::move(fault));
}

bool FaultInjector::SetFromText(std::string_view line, std::string* error) {
    std::vector<std::string> w = Words(line);
    if (w.size() < 2) {
        if (error) *error = "a fault names the operation and what it does (e.g. \"remote_config.fetch fail 500\")";
        return false;
    }
    // The search starts behind the operation name, which may itself contain the second word: in
    // "fail fail 500" it finds position 5, not 0.
    const size_t rest = line.find(w[1], line.find(w[0]) + w[0].size());
    if (w[1] == "off" && w.size() == 2) {
        Clear(w[0]);
        return true;
    }
    auto fault = ParseFault(line.substr(rest), error);
    if (!fault) return false;
    Set(w[0], std::move(*fault));
    return true;
}

void FaultInjector::Clear(std::string_view operation) {
    if (auto it = faults_.find(operation); it != faults_.end()) faults_.erase(it);
}

void FaultInjector::ClearAll() { faults_.clear(); }

// The pointer leads into the map and dangles once the entry is erased, which Take also does on the
// last use.
const Fault* FaultInjector::Find(std::string_view operation) const {
    auto it = faults_.find(operation);
    return it == faults_.end() ? nullptr : &it->second;
}

std::optional<Fault> FaultInjector::Take(std::string_view operation) {
    auto it = faults_.find(operation);
    if (it == faults_.end()) return std::nullopt;
    // Copied first, because the entry may be erased on the next line. With times 2 the first call
    // leaves 1 and the second erases it; -1 fails the test and stays.
    Fault fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    ++hits_[std::string(operation)];
    return fault;
}

void FaultInjector::Deliver(std::string_view operation, Answer answer, Failure fail) {
    // The use is spent before a callback runs, even if that callback is empty. A callback may
    // therefore set or clear faults without changing this delivery.
    std::optional<Fault> fault = Take(operation);
    if (!fault) {
        if (answer) answer();
        return;
    }
    switch (fault->mode) {
        case FaultMode::Fail:
            Log().info("fault: {} fails ({} {})", operation, fault->code, fault->text);
            if (fail) fail(fault->code, fault->text);
            break;
        case FaultMode::NeverAnswer: Log().info("fault: {} never answers", operation); break;
        case FaultMode::AnswerTwice:
            if (answer) {
                answer();
                answer();
            }
            break;
        case FaultMode::AnswerLate:
            if (answer) world().delayedCalls().After(fault->delaySeconds, std::move(answer), {}, fault->wallClock);
            break;
    }
}

nlohmann::ordered_json FaultInjector::State() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [op, fault] : faults_) out[op]["fault"] = DescribeFault(fault);
    for (const auto& [op, hits] : hits_) out[op]["hits"] = hits;
    // An operation that was hit but has no fault now gets an explicit null; one never hit has no
    // "hits" entry.
    for (auto& [op, entry] : out.items())
        if (!entry.contains("fault")) entry["fault"] = nullptr;
    return out;
}

}  // namespace engine
