/*
 * Keeps a borehole's heading, its list of units and the elevation range they span. updateDirection
 * turns the two dip angles into direction and axisVector, on which the unit geometry is later
 * built. addUnit and sortUnits fill the list and only widen the range, so reset has to run before
 * a new drilling. getUnit hands out pointers into the vector, which stay valid only until the list
 * changes.
 */
#include "model/CBorehole.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/UnitSourceName.h"

namespace
{
// Unit quaternion of a turn by 'degrees' about the unit axis, from single
// precision half angles.
glm::quat turn(double degrees, const glm::vec3& axis)
{
    const float half = static_cast<float>(degrees) * 0.017453292f * 0.5f;
    const float s = std::sin(half);
    return glm::quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}
} // namespace

CBorehole::CBorehole() = default;

CBorehole::~CBorehole() = default;

void CBorehole::reset()
{
    // GL names and m_tubeRanges are kept; with the list empty, the draw loops have nothing to run
    // over.
    m_units.clear();
    topElevation = EMPTY_TOP;
    bottomElevation = EMPTY_BOTTOM;
    tubeRadius = DEFAULT_TUBE_RADIUS;
    render = true;
    modified = true;
    boundingBox.reset();
}

void CBorehole::clear()
{
    render = true;
    modified = true;
    layOrient = 0;
    deleteBuffers();
    m_units.clear();
    m_tubeRanges.clear();
}

glm::vec3 CBorehole::getTopPoint() const
{
    return m_units.empty() ? glm::vec3(0.0f) : m_units.front().topPoint;
}

void CBorehole::updateDirection()
{
    const glm::vec3 axisStart(0.0f, static_cast<float>(tubeRadius), 0.0f);
    const glm::vec3 north(0.0f, 0.0f, -1.0f);
    // The right-hand turn acts first: north is tipped down about x, then swung about the vertical.
    // Dipdir 90 with dipangle 0 gives about (1, 0, 0); dipangle 90 gives about (0, -1, 0) whatever
    // dipdir is.
    const glm::quat q = turn(-dipdir, glm::vec3(0.0f, 1.0f, 0.0f)) * turn(-dipangle, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 d = q * north;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A NaN angle makes the length NaN, and the direction then falls back to straight down.
    direction = len > 0.0f && std::isfinite(len) ? d / len : glm::vec3(0.0f, -1.0f, 0.0f);
    axisVector = q * axisStart;
}

bool CBorehole::isInclined() const
{
    // The quaternion arithmetic never makes a vertical direction exactly
    // (0, -1, 0), so "vertical" allows for single-precision rounding.
    return std::hypot(direction.x, direction.z) > 1e-5f;
}

void CBorehole::addUnit(const CBHUnit& unit)
{
    addUnit(CBHUnit(unit));
}

void CBorehole::addUnit(CBHUnit&& unit)
{
    // Read before the move, after which the content of unit must not be relied on.
    const double y = unit.elevation();
    m_units.push_back(std::move(unit));
    // Two separate tests, because the first unit has to set both ends: elevation 120 replaces
    // 9999999 below and -9999999 above.
    if (y < bottomElevation)
        bottomElevation = y;
    if (y > topElevation)
        topElevation = y;
}

void CBorehole::sortUnits(const std::vector<CBHUnit>& list)
{
    m_units = list;
    // Stable, so units at equal elevation keep the order of the list.
    std::stable_sort(m_units.begin(), m_units.end(),
                     [](const CBHUnit& a, const CBHUnit& b) { return a.elevation() > b.elevation(); });
    for (const CBHUnit& unit : m_units)
    {
        const double y = unit.elevation();
        bottomElevation = std::min(bottomElevation, y);
        topElevation = std::max(topElevation, y);
    }
}

bool CBorehole::usesLayer(const CTriangleLayer* layer) const
{
    // Without this test, null would match units that have no layer.
    if (!layer)
        return false;
    return std::any_of(m_units.begin(), m_units.end(), [layer](const CBHUnit& u) { return u.sourceLayer == layer; });
}

bool CBorehole::usesGrid(const CGrid* grid) const
{
    if (!grid)
        return false;
    return std::any_of(m_units.begin(), m_units.end(), [grid](const CBHUnit& u) { return u.sourceGrid == grid; });
}

CBHUnit* CBorehole::getUnit(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_units.size())
        return nullptr;
    return &m_units[static_cast<size_t>(index)];
}

const CBHUnit* CBorehole::getUnit(int index) const
{
    // The cast is sound because the other overload changes nothing.
    return const_cast<CBorehole*>(this)->getUnit(index);
}

std::string CBorehole::sourceName(const CBHUnit& unit)
{
    return unitSourceName(unit);
}
