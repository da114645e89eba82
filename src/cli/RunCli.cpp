/*
 * Sends the first argument to help, to version, or to the listed command whose name matches it,
 * and that command gets the remaining arguments. An unknown name is reported on err with exit code
 * 64.
 */
#include "cli/CliCommand.h"
#include "platform/ProductInfo.h"

namespace {

void printHelp(QTextStream &out)
{
    out << ProductTitle() << "\n\n"
        << "Usage: orrimber COMMAND [ARGUMENTS]\n"
        << "       orrimber --version | --help\n\n"
        << "Commands:\n";
    for (const TCliCommand &c : CliCommands())
        out << "  " << c.Synopsis << "\n";
    out.flush();
}

} // namespace

int RunCli(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(out);
        // Explicit help succeeds, while no arguments at all prints the same help but returns 64.
        return args.isEmpty() ? 64 : 0;
    }
    if (args[0] == "--version") {
        out << ProductTitle() << "\n";
        out.flush();
        return 0;
    }
    for (const TCliCommand &c : CliCommands()) {
        if (args[0] == QLatin1String(c.Name))
            return c.Run(args.mid(1), out, err);
    }
    err << "orrimber: unknown command \"" << args[0] << "\" (see orrimber --help)\n";
    err.flush();
    return 64;
}
