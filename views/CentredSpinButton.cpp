#include "views/CentredSpinButton.h"

#include <wx/spinbutt.h>

namespace
{
constexpr int kMin = 0;
constexpr int kMax = 100;
constexpr int kMiddle = (kMin + kMax) / 2;
} // namespace

void keepSpinButtonCentred(wxSpinButton* spin)
{
    if (!spin)
        return;
    spin->SetRange(kMin, kMax);
    spin->SetValue(kMiddle);
    auto recentre = [spin](wxSpinEvent& event) {
        // The toolkit stores the new value after the handlers ran; setting it
        // back is therefore deferred until the event is fully handled.
        spin->CallAfter([spin] { spin->SetValue(kMiddle); });
        event.Skip();
    };
    spin->Bind(wxEVT_SPIN_UP, recentre);
    spin->Bind(wxEVT_SPIN_DOWN, recentre);
}
