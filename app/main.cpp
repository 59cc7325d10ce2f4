#include "app/app_options.h"
#include "app/commands.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto code = app::ParseCommandLine(argc, argv, options)) return *code;
    if (options.list) return app::RunList(options);
    if (!options.script.empty()) return app::RunScript(options);
    return app::RunGame(options);
}
