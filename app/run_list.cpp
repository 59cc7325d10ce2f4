#include <iostream>

#include "app/commands.h"

namespace app {

int RunList(const AppOptions&) {
    std::cerr << "marbles: --list is not available in this build yet\n";
    return 1;
}

}  // namespace app
