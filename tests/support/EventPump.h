#pragma once
#include <functional>

// Processes pending GUI events until cond() holds or timeoutMs passes.
// Answers whether cond() held.
bool pumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000);

// Processes the events that are pending now (a few rounds, no waiting).
void pumpPending();
