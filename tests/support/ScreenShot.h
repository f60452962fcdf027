#pragma once
#include <string>

// When the environment names a folder in ORVEX_SCREENSHOT_DIR, writes what
// the X server shows on its whole screen as "<name>.png" there (after the
// pending events are handled, so the windows are drawn), for a person to
// look at; otherwise does nothing. Answers whether a picture was written.
bool saveScreenIfAsked(const std::string& name);
