#include "ModalAnswerer.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

ModalAnswerer::ModalAnswerer(int defaultAnswer) : m_default(defaultAnswer) { Register(); }

ModalAnswerer::~ModalAnswerer() { Unregister(); }

int ModalAnswerer::Enter(wxDialog* dialog)
{
    Seen s;
    if (dialog)
    {
        s.title = dialog->GetTitle().utf8_string();
        s.className = dialog->GetClassInfo() ? wxString(dialog->GetClassInfo()->GetClassName()).utf8_string() : "";
        if (auto* md = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            s.message = md->GetMessage().utf8_string();
            if (s.title.empty())
                s.title = md->GetTitle().utf8_string();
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
        int h = m_handler(dialog);
        if (h != wxID_NONE)
            answer = h;
    }
    return answer;
}

void ModalAnswerer::Exit(wxDialog* /*dialog*/) {}
