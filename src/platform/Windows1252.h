#pragma once
// The Windows ANSI code page (1252), in which chart files and older databases store text.
// 0x80 to 0x9F are not Latin-1: they hold the euro sign, typographic quotes, dashes and more.
#include <QByteArray>
#include <QString>

QString FromWindows1252(const char *data, qsizetype size);
inline QString FromWindows1252(const QByteArray &bytes) { return FromWindows1252(bytes.constData(), bytes.size()); }
// Characters the code page cannot hold become "?".
QByteArray ToWindows1252(const QString &text);
