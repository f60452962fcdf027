/*
 * Answers from m_source whether the elevation is looked up again and where a borehole command
 * starts, changing nothing.
 */
#include "model/BoreholeStartEntry.h"

#include "model/CBorehole.h"

bool BoreholeStartEntry::followsSurfaces(const CBorehole* borehole) const
{
    switch (m_source)
    {
    case Source::Empty:
    case Source::Found:
        return true;
    case Source::Typed:
        return false;
    case Source::BoreholeStart:
        // With no borehole loaded there is no given start to keep, so the surfaces are followed.
        return !borehole || !borehole->startGiven;
    }
    return false;
}

BoreholeStartEntry::Start BoreholeStartEntry::start(double x, double z, double typedE,
                                                    const CBorehole* borehole) const
{
    Start s;
    // BoreholeStart with a null borehole takes the else branch: x and z count, the elevation is
    // not given.
    if (m_source == Source::BoreholeStart && borehole)
    {
        s.position = borehole->position;
        s.given = borehole->startGiven;
    }
    else
    {
        s.position = glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(z));
        if (m_source == Source::Typed)
        {
            s.position.y = static_cast<float>(typedE);
            s.given = true;
        }
    }
    // Also drops the stored elevation of a loaded borehole whose start was not given.
    if (!s.given)
        s.position.y = 0.0f;
    return s;
}
