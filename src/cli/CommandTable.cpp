#include "cli/CliCommand.h"

extern const TCliCommand DateCommand, CreateDbCommand;

// Each subcommand lives in its own file; list it here.
const std::vector<TCliCommand> &CliCommands()
{
    static const std::vector<TCliCommand> table = {
        DateCommand,
        CreateDbCommand,
    };
    return table;
}
