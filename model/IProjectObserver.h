#pragma once

class CBorehole;
class CCrossSection;
class CGrid;
class CTriangleLayer;
class CTriangleMesh;

// What changed in a project. An object event names the kind of object and
// carries a pointer to it (valid while the handler runs; a removed object is
// gone once the event has been handled). Project-wide events carry none.
struct ProjectEvent
{
    enum class Kind
    {
        Added,           // an object joined the project
        Changed,         // an object's content changed (a borehole drilled again, a section cut again)
        Renamed,         // an object's shown name changed
        Removed,         // an object leaves the project (still readable during the event)
        Emptied,         // the project is new and empty (File > Empty project, before opening a file)
        Opened,          // a project file was read
        Reading,         // a file is about to be read into the project: a project file being
                         // opened (after Emptied) or a surface or grid file being imported;
                         // told whatever the reading then gives
        ReferenceSet,    // the reference position (world <-> scene) was set
        ModifiedChanged, // the unsaved-changes flag changed (project.modified holds the new value)
        SceneBoxChanged, // the box around all objects changed
        CurrentChanged,  // the current borehole (object Borehole) or section (object Section)
                         // changed; the pointer is the new one, null for none
        CurrentChosen,   // the user chose the current borehole or section again (the tree's
                         // Show, Edit, a selection, a double click); the pointer is it
    };
    enum class Object
    {
        Nothing,
        Mesh,
        Layer,
        Grid,
        Borehole,
        Section,
    };

    Kind kind = Kind::Changed;
    Object object = Object::Nothing;
    CTriangleMesh* mesh = nullptr;
    CTriangleLayer* layer = nullptr;
    CGrid* grid = nullptr;
    CBorehole* borehole = nullptr;
    CCrossSection* section = nullptr;

    static ProjectEvent of(Kind kind) { return ProjectEvent{kind, Object::Nothing}; }
    // The object kind is kept with a null pointer ("current borehole: none").
    static ProjectEvent of(Kind kind, CTriangleMesh* m) { return with(kind, Object::Mesh, &ProjectEvent::mesh, m); }
    static ProjectEvent of(Kind kind, CTriangleLayer* l) { return with(kind, Object::Layer, &ProjectEvent::layer, l); }
    static ProjectEvent of(Kind kind, CGrid* g) { return with(kind, Object::Grid, &ProjectEvent::grid, g); }
    static ProjectEvent of(Kind kind, CBorehole* b) { return with(kind, Object::Borehole, &ProjectEvent::borehole, b); }
    static ProjectEvent of(Kind kind, CCrossSection* s)
    {
        return with(kind, Object::Section, &ProjectEvent::section, s);
    }

private:
    template <class T>
    static ProjectEvent with(Kind kind, Object object, T* ProjectEvent::*member, T* pointer)
    {
        ProjectEvent e{kind, object};
        e.*member = pointer;
        return e;
    }
};

// A view of the project: registers with CProject::addObserver and updates
// itself from the events, so no one else has to tell it what changed.
class IProjectObserver
{
public:
    virtual ~IProjectObserver() = default;
    virtual void projectChanged(const ProjectEvent& event) = 0;
};
