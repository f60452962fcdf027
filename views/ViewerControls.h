#pragma once
// Controls the borehole and cross-section viewers share on their tool bars.
class wxButton;
class wxStaticText;
class wxString;
class wxWindow;

// The "A" button, which switches the read-out and the scale's labels
// between elevations and depths below the top: named "ID_BUTTON1", as small
// as its text allows and with its tooltip. A fixed 20 x 20 pixels left GTK 3
// no room for the text inside the button's own padding, so it showed blank.
wxButton* labelButton(wxWindow* toolbar, long id);

// The depth read-out "0.0 m", named "ID_STATICTEXT1", right-aligned and as
// wide as the longest reading it may show, so that a long reading is shown
// whole and does not move what stands after it on the bar.
wxStaticText* depthReadOut(wxWindow* toolbar, long id);
// The read-out's text for a value ("%.2f m"), and the text of a viewer that
// shows nothing.
wxString depthReadOutText(float value);
wxString emptyDepthReadOutText();
