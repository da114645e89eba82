#pragma once
// Progress of long work, and the user's wish to stop it. The work calls Begin, then Step for
// each unit done, then End; whoever shows it (the main window's status bar, a bar on the
// companion's terminal) implements it. Without one, nothing is shown and nothing aborts.
#include <QString>
#include <cstdint>

class TProgress
{
public:
    virtual ~TProgress() = default;
    // Starts a stretch of `maximum` steps; abortable when the user may stop it.
    virtual void Begin(int64_t maximum, const QString &caption, bool abortable) = 0;
    // One step done; false when the user asked to abort.
    virtual bool Step() = 0;
    virtual void End() = 0;
};
