#pragma once
// Runs the companion in this process and keeps what it said.
#include "cli/CliCommand.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct TCliRun
{
    int Code = 0;
    QString Out, Err;
};

inline TCliRun Cli(const QStringList &args)
{
    TCliRun r;
    QTextStream out(&r.Out), err(&r.Err);
    r.Code = RunCli(args, out, err);
    return r;
}
