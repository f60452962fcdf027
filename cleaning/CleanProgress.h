#pragma once

#include <string>

// Receives the progress of a cleaning run and may stop it. The engine calls
// update now and then on the thread that runs the cleaning (at least once
// per step of each layer, and often enough inside the long steps that a
// display can stay responsive); an answer of false cancels the run.
class CleanProgress
{
public:
    virtual ~CleanProgress() = default;

    // done: the share of the whole run finished so far, 0 to 1, never
    // decreasing; layer: the name of the layer being cleaned. Answers false
    // to cancel.
    virtual bool update(double done, const std::string& layer) = 0;
};
