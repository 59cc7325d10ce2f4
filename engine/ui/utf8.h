#pragma once
#include <string>
#include <string_view>

namespace engine {

// Decodes UTF-8; malformed bytes, overlong forms, surrogates and values past U+10FFFF each
// become U+FFFD, so any byte string decodes to something drawable.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
