#pragma once

#include <QString>

#include <optional>

// The window caption's rotation, one step per timer tick: the name for one tick, then the
// version text for the three after it.
class CaptionRotation
{
public:
    static QString nameCaption();
    static QString versionCaption();

    // Moves the phase on (1, 2, 3, 0, 1, ...) and gives the caption to show from now on, or
    // nothing when the caption stays as it is.
    std::optional<QString> tick();

    int phase() const { return CaptionPhase; }

private:
    int CaptionPhase = 0;
};
