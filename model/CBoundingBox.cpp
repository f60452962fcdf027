/*
 * Keeps running bounds and derives the centre and eight corners from them in update. After
 * extendByPoint or extendByTriangle those derived values are stale until update runs, whereas
 * scaleY and setVerticalOffset run it themselves. isInside, getMin, getMax and isEmpty read the
 * bounds directly; getRadius needs an up-to-date box unless planar.
 */
#include "model/CBoundingBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

CBoundingBox::CBoundingBox()
{
    reset();
}

void CBoundingBox::reset()
{
    // The offset is lost too and must be set again after a reset.
    verticalOffset = 0.0;
    minimum = glm::dvec3(EMPTY_MIN);
    maximum = glm::dvec3(EMPTY_MAX);
    centre = glm::dvec3(0.0);
    for (int k = 0; k < 8; ++k)
    {
        corners[k] = glm::vec3((k & 1) ? float(EMPTY_MAX) : float(EMPTY_MIN),
                               (k & 2) ? float(EMPTY_MAX) : float(EMPTY_MIN),
                               (k & 4) ? float(EMPTY_MAX) : float(EMPTY_MIN));
    }
}

void CBoundingBox::update()
{
    // The bits of k choose the bounds: corner 5 (binary 101) takes x and z from the maximum and y
    // from the minimum.
    for (int k = 0; k < 8; ++k)
    {
        const double x = (k & 1) ? maximum.x : minimum.x;
        const double y = ((k & 2) ? maximum.y : minimum.y) + verticalOffset;
        const double z = (k & 4) ? maximum.z : minimum.z;
        corners[k] = glm::vec3(float(x), float(y), float(z));
    }
    centre = minimum + (maximum - minimum) * 0.5;
}

void CBoundingBox::extendByPoint(const glm::vec3& p)
{
    for (int a = 0; a < 3; ++a)
    {
        // A NaN coordinate fails both comparisons and leaves the bounds as they are.
        minimum[a] = std::min(minimum[a], double(p[a]));
        maximum[a] = std::max(maximum[a], double(p[a]));
    }
}

void CBoundingBox::extendByTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    extendByPoint(a);
    extendByPoint(b);
    extendByPoint(c);
}

void CBoundingBox::extendByBox(const CBoundingBox& other)
{
    glm::dvec3 omin = other.minimum;
    glm::dvec3 omax = other.maximum;
    // The other box counts where it is shown: y 10 to 20 with offset 5 enters as 15 to 25.
    omin.y += other.verticalOffset;
    omax.y += other.verticalOffset;
    bool changed = false;
    for (int a = 0; a < 3; ++a)
    {
        if (omin[a] < minimum[a])
        {
            minimum[a] = omin[a];
            changed = true;
        }
        if (omax[a] > maximum[a])
        {
            maximum[a] = omax[a];
            changed = true;
        }
    }
    // If no bound moved, update is skipped, so points added earlier still need their own call.
    if (changed)
        update();
}

double CBoundingBox::getRadius(bool planar) const
{
    if (planar)
    {
        const double dx = std::fabs(double(float(maximum.x)) - double(float(minimum.x))) / 2.0;
        const double dy = std::fabs(double(float(maximum.y)) - double(float(minimum.y))) / 2.0;
        return std::max(dx, dy);
    }
    const glm::vec3 c(float(centre.x), float(centre.y), float(centre.z));
    // Without an offset all corners are equally far, at half the diagonal. An offset moves the
    // corners but not the centre, and the smallest distance then counts.
    double best = std::numeric_limits<double>::max();
    for (int k = 0; k < 8; ++k)
        best = std::min(best, double(glm::length(corners[k] - c)));
    return best;
}

bool CBoundingBox::isInside(const glm::vec3& p, bool planar) const
{
    // An empty box fails here for every finite x, so it contains no point.
    if (p.x < minimum.x || p.x > maximum.x)
        return false;
    if (p.y < minimum.y || p.y > maximum.y)
        return false;
    if (!planar && (p.z < minimum.z || p.z > maximum.z))
        return false;
    return true;
}

void CBoundingBox::scaleY(float factor)
{
    // Scales the stored bounds, so calls compound: factors 2 and 3 give 6. The offset is not
    // scaled.
    minimum.y *= factor;
    maximum.y *= factor;
    update();
}

void CBoundingBox::setVerticalOffset(float offset)
{
    verticalOffset = offset;
    update();
}

glm::vec3 CBoundingBox::getMax(const glm::vec3& direction) const
{
    glm::vec3 r;
    for (int a = 0; a < 3; ++a)
        r[a] = float(direction[a] < 0.0f ? minimum[a] : maximum[a]);
    // Direction (1, -1, 0) gives maximum x, minimum y and maximum z, as zero counts as positive.
    return r;
}

glm::vec3 CBoundingBox::getMin(const glm::vec3& direction) const
{
    glm::vec3 r;
    for (int a = 0; a < 3; ++a)
        r[a] = float(direction[a] < 0.0f ? maximum[a] : minimum[a]);
    return r;
}

bool CBoundingBox::isEmpty() const
{
    // Strict comparisons: a box around a single point is not empty.
    return minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z;
}
