#include "cli/CliCommand.h"

extern const TCliCommand InfoCommand;
extern const TCliCommand RenderCommand;
extern const TCliCommand PagesCommand;
extern const TCliCommand DateCommand, CreateDbCommand;
extern const TCliCommand ImportCommand;

// Each subcommand lives in its own file; list it here.
const std::vector<TCliCommand> &CliCommands()
{
    static const std::vector<TCliCommand> table = {
        InfoCommand,
        RenderCommand,
        PagesCommand,
        DateCommand,
        CreateDbCommand,
        ImportCommand,
    };
    return table;
}
