#pragma once
#include <QStringList>
#include <QTextStream>

// One subcommand of the orrimber companion. `run` gets the arguments after the command name
// and returns the process exit code.
struct TCliCommand
{
    const char *Name;
    const char *Synopsis;
    int (*Run)(const QStringList &args, QTextStream &out, QTextStream &err);
};

// The table of subcommands, in the order `orrimber --help` lists them.
const std::vector<TCliCommand> &CliCommands();

// Runs the companion as main() would, minus the application object.
int RunCli(const QStringList &args, QTextStream &out, QTextStream &err);
