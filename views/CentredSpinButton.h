#pragma once
// Spin buttons used only for their up and down events (the panes step a
// text field and never read the button's value). wxGTK sends no event once
// the value sits at either end of its range, and a new button starts at its
// minimum, so its first "down" would be lost: these buttons keep their value
// in the middle of the range after every event.
class wxSpinButton;

// Range 0..100 with the value 50, brought back to 50 after every up or down
// event once the button's own handling of the event has finished. Call it
// after binding the pane's up and down handlers: it passes every event on
// to them.
void keepSpinButtonCentred(wxSpinButton* spin);
