#pragma once
// Icons of the button bar and its menu items: the desktop theme's icon where the theme has
// one, else a picture drawn here at every size the bar uses (16, 24, 32 and 48 pixels).
#include <QIcon>

enum class TBarGlyph {
    Open,
    Save,
    Print,
    Find,
    ZoomIn,
    ZoomOut,
    Normal,
    WholeChart,
    Nav,
    PageBreaks,
    SelectPages,
    Status,
    Enlarge,
    Exit,
    ImportDescendants,
    ImportAncestors,
    ImportWheel,
    PreviousImport,
    New,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Group,
    Ungroup,
    Unjoin,
    Magnifier,
    Palette
};

// `themeName` is a freedesktop icon name, or empty for pictures no theme has.
QIcon BarIcon(const QString &themeName, TBarGlyph glyph);
// The drawn picture alone (the fallback), for tests.
QIcon DrawnBarIcon(TBarGlyph glyph);
