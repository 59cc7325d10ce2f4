/*
 * Loads a file into a string under a size cap, turning each failure it checks for into a short
 * reason.
 */
#include "engine/resources/small_file.h"

#include <fstream>

namespace engine {

bool ReadSmallFile(const std::filesystem::path& file, uint64_t maxBytes, std::string& out, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("not found");
    const uint64_t size = std::filesystem::file_size(file, ec);
    // Tested before the cap: on failure the size comes back as the largest integer and would be
    // reported as too large.
    if (ec) return fail("cannot be read");
    if (size > maxBytes) return fail("larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    out.resize(size_t(size));
    if (!in || (size > 0 && !in.read(out.data(), std::streamsize(size)))) return fail("cannot be read");
    return true;
}

}  // namespace engine
