// Small surface files whose triangles each cover all or most of the
// surface's extent, through each surface reader (VRML, TSurf, DXF 3DFACE):
// the import succeeds, the x-z index it builds stays linear in the
// triangles, its answers are those of the full scan, and the import's peak
// memory is linear too. Every import runs in a forked child (a crash there
// fails the case instead of the test program).
#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <wx/string.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../support/ChildProcess.h"
#include "../support/HostileSurfaces.h"
#include "../support/ScratchDir.h"
#include "model/CLayerSpatialIndex.h"
#include "model/CPlane.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "model/WxUtf8.h"

namespace
{
// AddressSanitizer pads every block and holds freed ones back in its
// quarantine (up to 256 MB): there the peak says nothing about the reader.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakMeasurable = false;
#else
constexpr bool kPeakMeasurable = true;
#endif
} // namespace

TEST(HostileSurfaces, ImportWithAnIndexLinearInTheTriangles)
{
    for (const hostile_surfaces::Surface& surface : hostile_surfaces::all())
    {
        SCOPED_TRACE(surface.file);
        const std::string path = test_scratch::path(surface.file);
        {
            std::ofstream out(path, std::ios::binary);
            out << surface.text();
            ASSERT_TRUE(out.good());
        }
        const ChildResult child = runInChild([&]() {
            CProject project;
            const int index = project.importMesh(toWx(path), false, true);
            if (index < 0)
                return std::string("refused");
            CTriangleLayer* layer = project.objects.getMesh(index)->layers.at(0);
            const CLayerSpatialIndex* spatial = layer->spatialIndex();
            // A ray down near the middle and a section across: the index
            // answers as the scan of every triangle does.
            glm::vec3 lo = layer->vertices.at(0), hi = lo;
            for (const glm::vec3& v : layer->vertices)
                lo = glm::min(lo, v), hi = glm::max(hi, v);
            const glm::vec3 size = hi - lo;
            const glm::vec3 o(lo.x + 0.4f * size.x, hi.y + 100, lo.z + 0.45f * size.z), down(0, -1, 0);
            const int hit = layer->intersectRay(o, down, false, 0, 1, false, o, down);
            const int scanHit = layer->intersectRayScan(o, down, false, 0, 1, false, o, down);
            CPlane plane(glm::vec3(lo.x - 0.9f * size.x, 0, lo.z + 0.2f * size.z),
                         glm::vec3(hi.x + 0.9f * size.x, 0, lo.z + 0.7f * size.z));
            std::vector<CCutPoint> cut, scanCut;
            layer->cutWithPlane(plane, cut);
            layer->cutWithPlaneScan(plane, scanCut);
            std::ostringstream s;
            s << layer->triangles.size() << ' ' << spatial->entryCount() << ' ' << spatial->empty() << ' '
              << (hit == scanHit) << ' ' << (cut.size() == scanCut.size() && !cut.empty());
            return s.str();
        });
        ASSERT_TRUE(child.completed) << "the import did not come back";
        std::istringstream in(child.output);
        size_t triangles = 0, entries = 0;
        int empty = 1, sameHit = 0, sameCut = 0;
        ASSERT_TRUE(in >> triangles >> entries >> empty >> sameHit >> sameCut) << child.output;
        EXPECT_EQ(triangles, surface.triangles);
        EXPECT_FALSE(empty);
        EXPECT_LE(entries, 16 * triangles);
        EXPECT_TRUE(sameHit);
        EXPECT_TRUE(sameCut);
        // The scene keeps about 100 bytes per triangle; reading and indexing
        // may take a few times that, never the square of the triangles.
        ASSERT_GE(child.peakIncreaseKb, 0);
        if (kPeakMeasurable)
        {
            EXPECT_LT(child.peakIncreaseKb, 32 * 1024 + static_cast<long long>(triangles) * 600 / 1024)
                << child.peakIncreaseKb << " kB";
        }
    }
}
