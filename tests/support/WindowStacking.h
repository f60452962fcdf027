#pragma once
#include <vector>

class wxWindow;

// Top-level windows in the order the X server stacks them on the screen,
// bottom first: the order in which they cover one another, as the window
// manager's frames stand where one runs. Windows not on the screen are left
// out.
std::vector<wxWindow*> bottomToTop(const std::vector<wxWindow*>& windows);
