#pragma once
#include <QString>

// Product name and version as the program shows them ("Orrimber Viewer V 4.2.0").
inline QString ProductName() { return QStringLiteral("Orrimber Viewer"); }
inline QString ProductVersion() { return QStringLiteral(ORRIMBER_VERSION); }
inline QString ProductTitle() { return ProductName() + QStringLiteral(" V ") + ProductVersion(); }
