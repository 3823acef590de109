// Models of a slider over a range of positions and of a timer that ticks
// while it is active.
#pragma once

#include <algorithm>

#include "Control.h"

namespace ui {

class TTrackBar : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::TrackBar; }
    long Min = 0, Max = 0, Position = 0;
    // The user moved the slider to the position.
    std::function<void(long position)> OnChange;
    void MoveTo(long position) {
        if (!Enabled) return;
        position = std::clamp(position, Min, Max);
        if (OnChange) OnChange(position);
    }
    // Set by a handler: the range and the position shown.
    void SetRange(long min, long max, long position) {
        Min = min;
        Max = std::max(min, max);
        Position = std::clamp(position, Min, Max);
        Changed();
    }
};

class TTimer : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::Timer; }
    int Interval = 500;  // milliseconds between two ticks
    bool Active = false;
    std::function<void()> OnTimer;
    void Start(int interval) {
        Interval = interval;
        Active = true;
        Changed();
    }
    void Stop() {
        Active = false;
        Changed();
    }
    // What the face calls at each tick.
    void Tick() {
        if (Active && OnTimer) OnTimer();
    }
};

}  // namespace ui
