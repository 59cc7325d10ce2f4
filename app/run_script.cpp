#include <iostream>

#include "app/commands.h"

namespace app {

int RunScript(const AppOptions&) {
    std::cerr << "marbles: --script is not available in this build yet\n";
    return 1;
}

}  // namespace app
