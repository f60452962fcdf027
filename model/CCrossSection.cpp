/*
 * Keeps a section's line points and what is derived from them, the point names and the vertical
 * planes. Edits go into linePoints first; renameLinePoints then derives each name from the point's
 * position in the line and its borehole index. createPlanes rebuilds the planes from the points
 * and throws the units away, so units have to be cut again after it. GL objects of the units are
 * released before the units themselves are dropped, since the units hold them.
 */
#include "model/CCrossSection.h"

#include <algorithm>

#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/IDisplay.h"

namespace
{
// Labels use the printable characters from 'A' (65) to '~' (126).
constexpr int kLabelFirst = 'A';
constexpr size_t kLabelSymbols = '~' - 'A' + 1;
} // namespace

CCrossSection::CCrossSection() = default;

CCrossSection::~CCrossSection()
{
    // The owner deletes the GL objects earlier (clear, releaseGL) while the
    // context exists; what is left is freed only when it is current now.
    if (IDisplay::readyForGL(canvas))
    {
        deleteBuffers();
        releaseUnitBuffers();
    }
}

void CCrossSection::clear()
{
    // Must come before units.clear(), as it walks the units to free their GL objects.
    releaseGL();
    fontSize = 10;
    colour[0] = colour[1] = colour[2] = 0;
    render = true;
    active = true;
    modified = true;
    trackingDistance = 0.0f;
    units.clear();
    planes.clear();
    linePoints.clear();
    box3D.reset();
    box2D.reset();
}

void CCrossSection::addLinePoint(const CLinePoint& point)
{
    if (point.preview && linePoints.empty())
        return;
    removePreviewPoint();
    linePoints.push_back(point);
}

void CCrossSection::removePreviewPoint()
{
    if (linePoints.size() >= 2 && linePoints.back().preview)
        linePoints.pop_back();
}

bool CCrossSection::hasRepeatedPoint(const std::vector<CLinePoint>& points)
{
    const CLinePoint* last = nullptr;
    for (const CLinePoint& p : points)
    {
        if (p.preview)
            continue;
        // The comparison is exact, so points a tiny distance apart count as different. Height is
        // left out: two points one above the other count as repeated.
        if (last && last->x == p.x && last->z == p.z)
            return true;
        last = &p;
    }
    return false;
}

std::string CCrossSection::pointLabel(size_t k)
{
    // Bijective numbering over the 62 symbols: 0..61 one character, the
    // next 62 x 62 two characters, and so on.
    std::string label;
    // Starting one higher lets the loop run for k = 0 too, giving "A" and not an empty label.
    size_t n = k + 1;
    while (n > 0)
    {
        // The decrement makes each digit run from 0 to 61 without a zero symbol. For k = 61, n
        // goes 62, 61 and gives "~"; for k = 62, n goes 63, 62, which gives 'A' and carries 1,
        // then 0 gives another 'A': "AA".
        --n;
        label.insert(label.begin(), static_cast<char>(kLabelFirst + static_cast<int>(n % kLabelSymbols)));
        n /= kLabelSymbols;
    }
    return label;
}

std::string CCrossSection::linePointName(size_t k, int boreholeIndex, const CObjects* container)
{
    std::string name = pointLabel(k);
    if (boreholeIndex != -1 && container)
        if (const std::string* boreholeName = container->getBoreholeName(boreholeIndex))
            name += "\n" + *boreholeName;
    return name;
}

void CCrossSection::renameLinePoints()
{
    for (size_t k = 0; k < linePoints.size(); ++k)
        linePoints[k].name = linePointName(k, linePoints[k].bhIndex, container);
}

bool CCrossSection::boreholeRemoved(int removedIndex)
{
    bool changed = false;
    for (CLinePoint& p : linePoints)
    {
        const int mapped = CObjects::boreholeIndexAfterRemoval(p.bhIndex, removedIndex);
        changed = changed || mapped != p.bhIndex;
        p.bhIndex = mapped;
    }
    // Names are looked up with the new indices, so the container must have dropped the borehole
    // before this call.
    if (changed)
        updateLine();
    return changed;
}

void CCrossSection::buildLineArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                                    std::vector<unsigned int>& indices) const
{
    positions.clear();
    texCoords.clear();
    indices.clear();
    for (size_t k = 0; k < linePoints.size(); ++k)
    {
        const CLinePoint& p = linePoints[k];
        positions.insert(positions.end(), {p.x, p.y, p.z});
        texCoords.insert(texCoords.end(), {1.0f, 1.0f});
        indices.push_back(static_cast<unsigned int>(k));
    }
}

void CCrossSection::createPlanes()
{
    modified = true;
    box3D.reset();
    box2D.reset();
    if (IDisplay::readyForGL(canvas))
        releaseUnitBuffers();
    planes.clear();
    units.clear();
    // Written as k + 1 < size because size() - 1 would wrap around on an empty line. Four points
    // give three planes; none or one give none.
    for (size_t k = 0; k + 1 < linePoints.size(); ++k)
    {
        const CLinePoint& a = linePoints[k];
        const CLinePoint& b = linePoints[k + 1];
        auto plane = std::make_unique<CPlane>(glm::vec3(a.x, a.y, a.z), glm::vec3(b.x, b.y, b.z));
        // Labels are passed and not the points' own names, which may carry a borehole name after a
        // line feed.
        plane->setName(pointLabel(k), pointLabel(k + 1));
        plane->updateNormal();
        planes.push_back(std::move(plane));
    }
}

CPlane* CCrossSection::findPlaneByName(const std::string& planeName) const
{
    for (const auto& plane : planes)
        if (plane->name == planeName)
            return plane.get();
    return nullptr;
}

int CCrossSection::findPlaneIndex(const CPlane* plane) const
{
    for (size_t k = 0; k < planes.size(); ++k)
        if (planes[k].get() == plane)
            return static_cast<int>(k);
    return -1;
}

// The returned pointer does not own the plane. It survives later additions, which move only the
// unique_ptr, but not createPlanes or clear.
CPlane* CCrossSection::addPlane(std::unique_ptr<CPlane> plane)
{
    planes.push_back(std::move(plane));
    return planes.back().get();
}

bool CCrossSection::usesLayer(const CTriangleLayer* layer) const
{
    // The null test keeps a null argument from matching units whose sourceLayer is null.
    return layer && std::any_of(units.begin(), units.end(),
                                [layer](const CCSUnit& u) { return u.sourceLayer == layer; });
}

bool CCrossSection::usesGrid(const CGrid* grid) const
{
    return grid && std::any_of(units.begin(), units.end(),
                               [grid](const CCSUnit& u) { return u.sourceGrid == grid; });
}
