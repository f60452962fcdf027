#pragma once
#include <glm/vec3.hpp>

class CBorehole;

// Where the start elevation E of the create-borehole pane came from, set
// where it changes, and so where a borehole made or changed from the pane
// starts:
// - Empty: E holds nothing (the fields were reset, no surface or grid lies
//   under R and H, or the user cleared it);
// - Found: the pane found E, the top surface under R and H (after a pick,
//   typed R and H, or an import);
// - Typed: the user typed E;
// - BoreholeStart: the pane shows the loaded borehole, R, H and E untouched.
// A typed E is where drilling starts, so the surfaces above it are left out.
// An empty or found E starts the borehole on the top surface under R and H,
// which the project finds from above the scene. The loaded borehole keeps
// its own start: the one it was given, to the float, or one found again
// from above the scene.
class BoreholeStartEntry
{
public:
    enum class Source
    {
        Empty,
        Found,
        Typed,
        BoreholeStart,
    };

    Source source() const { return m_source; }

    // The fields were emptied.
    void reset() { m_source = Source::Empty; }
    // The pane looked for the top surface under R and H and wrote into E
    // what it found (found false: nothing, E empty).
    void searched(bool found) { m_source = found ? Source::Found : Source::Empty; }
    // The user typed into E (empty: cleared it).
    void typed(bool empty) { m_source = empty ? Source::Empty : Source::Typed; }
    // The fields show a loaded borehole.
    void loaded() { m_source = Source::BoreholeStart; }

    // Whether E is looked for again when the surfaces change: a found or an
    // empty E, and the loaded borehole's start when it was found; a typed E
    // and a start the borehole was given stay. borehole: the loaded one
    // (null in Create mode).
    bool followsSurfaces(const CBorehole* borehole) const;

    // Where drilling starts, as the project's borehole commands take it:
    // the start in scene coordinates and whether its elevation is given (a
    // found start has elevation 0, which the project does not use). x and z
    // come from R and H, typedE is the number typed into E (read only when
    // typed), borehole is the loaded one (null in Create mode), whose own
    // start, place included, is kept while the fields are untouched.
    struct Start
    {
        glm::vec3 position{0.0f};
        bool given = false;
    };
    Start start(double x, double z, double typedE, const CBorehole* borehole) const;

private:
    Source m_source = Source::Empty;
};
