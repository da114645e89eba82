#include "cli/CliCommand.h"

// Each subcommand lives in its own file and defines one of these.
extern const TCliCommand InfoCommand;
extern const TCliCommand RenderCommand;
extern const TCliCommand PagesCommand;
extern const TCliCommand PrintCommand;
extern const TCliCommand ExportCommand;
extern const TCliCommand DateCommand;
extern const TCliCommand CreateDbCommand;
extern const TCliCommand ImportCommand;
extern const TCliCommand FormatCommand;
extern const TCliCommand ChartCommand;
extern const TCliCommand PeopleCommand;

// The commands in the order `orrimber --help` lists them.
const std::vector<TCliCommand> &CliCommands()
{
    static const std::vector<TCliCommand> table = {
        InfoCommand,
        RenderCommand,
        PagesCommand,
        PrintCommand,
        ExportCommand,
        DateCommand,
        CreateDbCommand,
        ImportCommand,
        FormatCommand,
        ChartCommand,
        PeopleCommand,
    };
    return table;
}
