/*
 * Supplies the input side of the content generators: listing files, fingerprinting them and
 * parsing the shared command line. FilesUnder returns a sorted list because HashFiles gives a
 * different result for a different order.
 */
#include "tools/pipeline/content_hash.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pipeline {

std::string ReadText(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    // Lets a caller tell a missing file from an empty one, since both return an empty string.
    if (ok) *ok = bool(in);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string HashFiles(const std::vector<std::string>& paths) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](const std::string& bytes) {
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
        // Marks the end of each name and each content, so that "ab" followed by "c" does not feed
        // the same bytes as "a" followed by "bc".
        h = (h ^ 0xff) * 1099511628211ull;
    };
    for (const auto& p : paths) {
        // Only the file name is mixed in, not its folder, so moving the checkout does not by
        // itself change the hash.
        mix(std::filesystem::path(p).filename().string());
        mix(ReadText(p));
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::vector<std::string> FilesUnder(const std::vector<std::string>& folders,
                                    const std::vector<std::string>& extensions) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const auto& f : folders) {
        // The error_code overloads make a path that does not exist count as neither file nor
        // folder, so it is skipped without a throw.
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) {
            out.push_back(f);
            continue;
        }
        if (!fs::is_directory(f, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(f, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec || !it->is_regular_file()) continue;
            std::string name = it->path().string();
            for (const auto& e : extensions)
                if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
                    out.push_back(name);
                    // Stops a file from being listed twice when its name matches several
                    // extensions.
                    break;
                }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<GeneratorArgs> ParseGeneratorArgs(int argc, char** argv, const char* toolName) {
    GeneratorArgs args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value fails the i + 1 test and ends in the usage
        // message.
        if (a == "--out" && i + 1 < argc) args.out = argv[++i];
        else if (a == "--tool-sources" && i + 1 < argc) args.toolSources.push_back(argv[++i]);
        else if (a == "--force") args.force = true;
        else {
            std::fprintf(stderr, "usage: %s --out DIR [--tool-sources DIR]... [--force]\n", toolName);
            return std::nullopt;
        }
    }
    if (args.out.empty()) {
        std::fprintf(stderr, "%s: --out is required\n", toolName);
        return std::nullopt;
    }
    return args;
}

}  // namespace pipeline
