/*
 * Turns relative resource paths into files under one root and loads them as bytes, text or a
 * parsed document. The readers are stacked: ReadJson calls ReadText, which calls ReadBytes, which
 * calls Resolve, so the path checks apply to all three. An error set at a lower step passes up
 * unchanged.
 */
#include "engine/resources/resource_store.h"

#include <fstream>
#include <system_error>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

void ResourceStore::SetRoot(fs::path contentDir) { root_ = std::move(contentDir); }

std::string ResourceStore::Refusal(std::string_view path) {
    if (path.empty()) return "empty path";
    if (path.find('\0') != std::string_view::npos) return "NUL in path";
    // Joining an absolute path to the root with operator/ would replace the root, not extend it.
    if (path.front() == '/' || path.front() == '\\') return "absolute path";
    // The split below knows only '/'; on Windows a backslash separates too and could hide a '..'.
    if (path.find('\\') != std::string_view::npos) return "backslash in path";
    if (path.size() >= 2 && path[1] == ':') return "absolute path";
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // Whole parts only: 'a/../b' is refused, 'a..b' is not.
        if (part == "..") return "'..' in path";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

fs::path ResourceStore::Resolve(std::string_view path) const {
    if (std::string why = Refusal(path); !why.empty()) {
        Log().warn("resources: refused '{}' ({})", path, why);
        return {};
    }
    // With an empty root the join would give a path relative to the working directory.
    if (root_.empty()) {
        Log().warn("resources: no content root set, cannot find '{}'", path);
        return {};
    }
    fs::path exact = root_ / fs::path(std::string(path));
    if (IsRegularFile(exact)) return exact;
    for (std::string_view ext : kExtensions) {
        fs::path candidate = exact;
        // Appended, not substituted, so 'v1.2' tries 'v1.2.json' and not 'v1.json'.
        candidate += std::string(ext);
        if (IsRegularFile(candidate)) return candidate;
    }
    return {};
}

bool ResourceStore::Exists(std::string_view path) const { return !Resolve(path).empty(); }

std::optional<std::vector<uint8_t>> ResourceStore::ReadBytes(std::string_view path, std::string* error) const {
    fs::path file = Resolve(path);
    if (file.empty()) {
        // Also covers a refused path: the caller sees only this message, the reason goes to the
        // log.
        SetError(error, "resource '" + std::string(path) + "' not found");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (!in || ec) {
        SetError(error, "resource '" + std::string(path) + "' cannot be read");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file is a success with no bytes; one that shrank since file_size fails here, as the
    // read comes up short.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        SetError(error, "resource '" + std::string(path) + "' cannot be read");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ResourceStore::ReadText(std::string_view path, std::string* error) const {
    auto bytes = ReadBytes(path, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<Document> ResourceStore::ReadJson(std::string_view path, std::string* error) const {
    auto text = ReadText(path, error);
    if (!text) return std::nullopt;
    std::string why;
    auto doc = ParseDocument(*text, &why);
    if (!doc) {
        SetError(error, "resource '" + std::string(path) + "' is not valid JSON: " + why);
        return std::nullopt;
    }
    return doc;
}

}  // namespace engine
