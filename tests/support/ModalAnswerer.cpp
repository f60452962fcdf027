/*
 * Stands in for the user: wx calls Enter() before showing a modal dialog, and any result but
 * wxID_NONE becomes the dialog's answer without it being shown.
 */
#include "ModalAnswerer.h"
#include "model/WxUtf8.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

ModalAnswerer::ModalAnswerer(int defaultAnswer) : m_default(defaultAnswer) { Register(); }

ModalAnswerer::~ModalAnswerer() { Unregister(); }

int ModalAnswerer::Enter(wxDialog* dialog)
{
    Seen s;
    if (dialog)
    {
        s.title = toUtf8(dialog->GetTitle());
        s.className = dialog->GetClassInfo() ? toUtf8(wxString(dialog->GetClassInfo()->GetClassName())) : "";
        if (auto* md = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            s.message = toUtf8(md->GetMessage());
            if (s.title.empty())
                s.title = toUtf8(md->GetTitle());
        }
    }
    m_seen.push_back(s);

    int answer = m_default;
    if (!m_queue.empty())
    {
        answer = m_queue.front();
        m_queue.pop_front();
    }
    if (m_handler)
    {
        // The queued answer is already taken here, so overriding it still uses it up: wxID_YES
        // queued and wxID_NO returned gives wxID_NO and drops the wxID_YES.
        int h = m_handler(dialog);
        if (h != wxID_NONE)
            answer = h;
    }
    return answer;
}

void ModalAnswerer::Exit(wxDialog* /*dialog*/) {}
