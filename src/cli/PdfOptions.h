#pragma once
// The PDF export's options on the companion's command line: `--option KEY=VALUE` with the
// keys of the settings file's PDF section (Title, Compression, Encrypt, Sec128, ...), except
// the passwords, which come only from files.
#include "platform/SettingsModel.h"

#include <QString>

// One KEY=VALUE. False with `error` set ("unknown option: KEY", "bad value for KEY: ...");
// `options` is then unchanged.
bool ApplyPdfOption(const QString &keyValue, TPdfSettings &options, QString &error);

// The first line of a password file, without its line end; false with `error` set when the
// file cannot be read or is larger than a password file can be.
bool ReadPasswordFile(const QString &path, QString &password, QString &error);
