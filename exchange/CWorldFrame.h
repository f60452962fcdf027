#pragma once

#include <glm/vec3.hpp>

#include "exchange/CExportFile.h"
#include "model/CProject.h"

// Scene coordinates to the world coordinates the exchange files carry:
// easting X = x + reference R, northing N = reference H - z, elevation E = y,
// the sum and difference formed in double precision.
class CWorldFrame
{
public:
    explicit CWorldFrame(const CProject& project)
        : refR(project.referenceR), refH(project.referenceH)
    {
    }
    CWorldFrame(double referenceR, double referenceH) : refR(referenceR), refH(referenceH) {}
    virtual ~CWorldFrame() = default;

    double easting(const glm::vec3& p) const { return static_cast<double>(p.x) + refR; }
    double northing(const glm::vec3& p) const { return refH - static_cast<double>(p.z); }
    double elevation(const glm::vec3& p) const { return static_cast<double>(p.y); }

    // X, sep, then N, sep, E when northingFirst is set, else E, sep, N; each
    // with five decimals.
    void writePoint(CExportFile& out, const glm::vec3& p, bool northingFirst, char sep) const
    {
        out.fixed(easting(p)).ch(sep);
        if (northingFirst)
            out.fixed(northing(p)).ch(sep).fixed(elevation(p));
        else
            out.fixed(elevation(p)).ch(sep).fixed(northing(p));
    }

    double refR;
    double refH;
};
