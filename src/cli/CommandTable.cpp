#include "cli/CliCommand.h"

// Each subcommand lives in its own file; list it here.
const std::vector<TCliCommand> &CliCommands()
{
    static const std::vector<TCliCommand> table = {
    };
    return table;
}
