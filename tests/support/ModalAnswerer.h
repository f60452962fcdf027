#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <wx/modalhook.h>

// Answers modal dialogs (message boxes, file and other dialogs) while it
// exists, instead of letting them block the test. Each dialog is recorded with
// its title and, for message boxes, its message. Answers come from a queue;
// when the queue is empty the default answer is used. A handler can look at
// (and fill) the dialog before the answer is returned.
class ModalAnswerer : public wxModalDialogHook
{
public:
    struct Seen
    {
        std::string title;
        std::string message;
        std::string className;
    };

    explicit ModalAnswerer(int defaultAnswer = wxID_OK);
    ~ModalAnswerer() override;

    void pushAnswer(int id) { m_queue.push_back(id); }
    void setDefaultAnswer(int id) { m_default = id; }
    // Called with each dialog before answering; its result, when not
    // wxID_NONE, replaces the queued answer.
    void setHandler(std::function<int(wxDialog*)> handler) { m_handler = std::move(handler); }

    const std::vector<Seen>& seen() const { return m_seen; }
    void clearSeen() { m_seen.clear(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    int m_default;
    std::deque<int> m_queue;
    std::vector<Seen> m_seen;
    std::function<int(wxDialog*)> m_handler;
};
