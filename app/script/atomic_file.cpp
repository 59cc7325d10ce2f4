/*
 * Puts text on disk through a sibling named after the target plus ".part"; a failure after the
 * sibling is opened removes it and leaves the target as it was.
 */
#include "app/script/atomic_file.h"

#include <fstream>

namespace app::script {

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::filesystem::path temp = file;
    temp += ".part";
    std::error_code ec;
    {
        // The inner scope closes the stream before the rename, because Windows can refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + file.string();
            return false;
        }
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + file.string();
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace app::script
