#pragma once

#include <glm/vec3.hpp>

// The one conversion between the world coordinates a user reads and types
// (easting R, northing H, elevation E) and scene coordinates:
// scene x = R - reference R, scene z = -(H - reference H), scene y = E, the
// sums and differences formed in double precision.
//
// The 3D view's GL coordinates are scene coordinates shifted to the scene
// centre C with the elevation multiplied by the vertical exaggeration X
// (gl y = (E - Cy) x X); the camera and light panes show world values, so
// they divide by X when showing and multiply when reading.
class CWorldFrame
{
public:
    CWorldFrame() = default;
    CWorldFrame(double referenceR, double referenceH) : refR(referenceR), refH(referenceH) {}
    // The frame of a project (anything with referenceR and referenceH).
    template <class Project>
    explicit CWorldFrame(const Project& project) : refR(project.referenceR), refH(project.referenceH)
    {
    }
    virtual ~CWorldFrame() = default;

    double easting(const glm::vec3& p) const { return static_cast<double>(p.x) + refR; }
    double northing(const glm::vec3& p) const { return refH - static_cast<double>(p.z); }
    double elevation(const glm::vec3& p) const { return static_cast<double>(p.y); }
    double eastingOfX(double x) const { return x + refR; }
    double northingOfZ(double z) const { return refH - z; }
    double sceneX(double easting) const { return easting - refR; }
    double sceneZ(double northing) const { return refH - northing; }
    glm::vec3 toScene(double easting, double northing, double elevation) const
    {
        return glm::vec3(static_cast<float>(sceneX(easting)), static_cast<float>(elevation),
                         static_cast<float>(sceneZ(northing)));
    }

    // Elevation of a GL y (centred and exaggerated) and back.
    static double shownElevation(double glY, double centreY, double exaggeration)
    {
        return glY / exaggeration + centreY;
    }
    static double glElevation(double shown, double centreY, double exaggeration)
    {
        return (shown - centreY) * exaggeration;
    }

    // X, sep, then N, sep, E when northingFirst is set, else E, sep, N; each
    // with five decimals (any writer with fixed(double) and ch(char)).
    template <class Out>
    void writePoint(Out& out, const glm::vec3& p, bool northingFirst, char sep) const
    {
        out.fixed(easting(p)).ch(sep);
        if (northingFirst)
            out.fixed(northing(p)).ch(sep).fixed(elevation(p));
        else
            out.fixed(elevation(p)).ch(sep).fixed(northing(p));
    }

    double refR = 0.0;
    double refH = 0.0;
};
