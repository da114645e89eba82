#pragma once
// Runs the companion in this process and keeps what it said.
#include "cli/CliCommand.h"

#include <QJsonDocument>
#include <QJsonObject>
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

// What a command printed, read as one JSON object (empty when it printed something else).
inline QJsonObject CliJson(const QString &out) { return QJsonDocument::fromJson(out.toUtf8()).object(); }
