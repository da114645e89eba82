#pragma once
// The drawing area's cursors: the platform's standard shapes and the program's own pictures
// (page selection, scrolling, rotating, bending, joining), made once.
#include "edit/EditTool.h"

#include <QCursor>

QCursor CursorOf(TCursorShape shape);
