/*
 * Listens to a project for as long as the object lives and turns events into lines of text, which
 * a test reads in events or filters with only. The wording follows the kind of event, and for
 * added, changed, renamed and removed things object() supplies type and name. Each text is made
 * when the event arrives, so a later rename does not alter it.
 */
#pragma once
// An observer of a project that writes down every event it hears, in order,
// as text such as "added borehole B1", "renamed layer H1 top", "removed
// section S1", "modified true", "emptied", "reading", "current borehole B1"
// or "current section none".
#include <string>
#include <vector>

#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

class RecordingObserver : public IProjectObserver
{
public:
    // The project must outlive this object, whose destructor calls it through the reference. The
    // members are built before the body runs, so an event sent during addObserver would already
    // find the list.
    explicit RecordingObserver(CProject& project) : m_project(project) { project.addObserver(this); }
    ~RecordingObserver() override { m_project.removeObserver(this); }

    void projectChanged(const ProjectEvent& e) override
    {
        using Kind = ProjectEvent::Kind;
        switch (e.kind)
        {
        case Kind::Emptied:
            events.push_back("emptied");
            return;
        case Kind::Opened:
            events.push_back("opened");
            return;
        case Kind::Reading:
            events.push_back("reading");
            return;
        case Kind::ReferenceSet:
            // The casts drop any fraction: 4512.9 is written as 4512.
            events.push_back("reference " + std::to_string(static_cast<long long>(m_project.referenceR)) + " " +
                             std::to_string(static_cast<long long>(m_project.referenceH)));
            return;
        case Kind::ModifiedChanged:
            events.push_back(m_project.modified ? "modified true" : "modified false");
            return;
        case Kind::SceneBoxChanged:
            events.push_back("scene box");
            return;
        case Kind::CurrentChanged:
        case Kind::CurrentChosen:
        {
            // Whatever is not about a borehole is written as a section; a null pointer means that
            // nothing is current and gives "none".
            const std::string what = e.kind == Kind::CurrentChanged ? "current " : "chosen ";
            if (e.object == ProjectEvent::Object::Borehole)
                events.push_back(what + "borehole " + (e.borehole ? e.borehole->name : std::string("none")));
            else
                events.push_back(what + "section " + (e.section ? e.section->name : std::string("none")));
            return;
        }
        case Kind::Added:
            events.push_back("added " + object(e));
            return;
        case Kind::Changed:
            events.push_back("changed " + object(e));
            return;
        case Kind::Renamed:
            events.push_back("renamed " + object(e));
            return;
        case Kind::Removed:
            events.push_back("removed " + object(e));
            return;
        }
    }

    // The events whose text starts with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<const char*> prefixes) const
    {
        std::vector<std::string> out;
        // rfind from position 0 can match at the start alone. The break keeps an event from being
        // listed twice when it fits two prefixes, such as "added" and "added mesh".
        for (const std::string& text : events)
            for (const char* prefix : prefixes)
                if (text.rfind(prefix, 0) == 0)
                {
                    out.push_back(text);
                    break;
                }
        return out;
    }

    std::vector<std::string> events;

private:
    static std::string object(const ProjectEvent& e)
    {
        // The first pointer that is set decides, so an event carrying both a mesh and a layer is
        // written as the mesh.
        if (e.mesh)
            return "mesh " + e.mesh->name;
        if (e.layer)
            return "layer " + e.layer->name;
        if (e.grid)
            return "grid " + e.grid->name;
        if (e.borehole)
            return "borehole " + e.borehole->name;
        if (e.section)
            return "section " + e.section->name;
        return "nothing";
    }

    CProject& m_project;
};
