/*
 * Writes the triangle meshes of a scene as an IDTF text file with a TGA colour texture beside it,
 * then runs an external converter to make a U3D file of them. The constructor opens the text file;
 * write() calls the section writers in file order, closes the file and starts the converter, so
 * one object serves one export. The sections find each other by name: model nodes name their group
 * and resource, shading modifiers the shader, and the shader its material and texture.
 * exportedLayers() decides which layers appear, and m_failure keeps the text of a failed step.
 */
#include "exchange/CIDTFile.h"

#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "exchange/CExportName.h"
#include "exchange/CFixedFormat.h"
#include "exchange/CTgaWriter.h"
#include "model/CConfiguration.h"
#include "model/CProject.h"
#include "model/CTriangle.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/WxUtf8.h"
#include "model/files/LocalPaths.h"
#include "model/files/RegularFile.h"

namespace
{
// Side in pixels of the colour block each mesh gets in the texture. The block size cancels out of
// the texture coordinate in writeModelResource, which is the block's centre as a fraction of the
// width, but it does limit how many meshes fit into CTgaWriter::MAX_SIDE.
const int kBlock = 10;

// Names of objects and fixed names alike, made safe for the string.
std::string quoted(const std::string& name)
{
    return CExportName::idtfString(name);
}

std::string number(double v)
{
    return CFixedFormat::fixedString(v, 5);
}

// An IDTF point (x, -z, y) of a scene point or direction.
std::string idtfTriple(const glm::vec3& p)
{
    // The scene's y becomes the third IDTF axis and its z is negated, which keeps the system
    // right-handed: (1, 2, 3) is written as "1.00000 -3.00000 2.00000".
    return number(p.x) + " " + number(-p.z) + " " + number(p.y);
}

// A corner normal scaled to unit length in single precision, as an IDTF
// triple; a normal of length zero is written as zeros instead of NaN.
std::string unitNormalTriple(const glm::vec3& n)
{
    const float length = glm::length(n);
    // The negated comparison also catches a NaN length, which "length <= 0" would let through; an
    // infinite length is tested on its own. As an example of the normal case, (0, 3, 4) has length
    // 5 and gives "0.00000 -0.80000 0.60000".
    if (!(length > 0.0f) || !std::isfinite(length))
        return "0.00000 0.00000 0.00000";
    return idtfTriple(n / length);
}

// The program a converter setting names: a path is taken as it is, a bare
// name is looked up in PATH as the child's start would. Empty when not found.
std::string locateProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return RegularFile::exists(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    // The "<=" lets the last entry be seen even when it is empty; the loop ends because start then
    // becomes size + 1. An empty entry means the current folder, so "/usr/bin::/opt" is searched
    // as "/usr/bin", "." and "/opt", and an unset PATH as "." alone.
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        if (LocalPaths::isExecutable(candidate))
            return candidate;
        start = end + 1;
    }
    return std::string();
}

} // namespace

CIDTFile::CIDTFile(const glm::vec3& sceneCentre, CProject* project, const std::string& path)
    : m_sceneCentre(sceneCentre), m_project(project), m_base(baseOf(path))
{
    // The failure text is shared by all export files, so it is cleared first to make sure that
    // what is read below belongs to this open. An empty path opens nothing and is reported later
    // by write().
    CExportFile::clearLastFailure();
    if (!path.empty() && !m_out.open(m_base + ".idtf"))
        m_failure = "The scene file " + CExportFile::lastFailure();
}

CIDTFile::~CIDTFile() = default;

std::string CIDTFile::baseOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot counts as the start of an extension only after the first character of the file name.
    // "a/b.u3d" becomes "a/b", while ".scene" and "/data.v2/model" stay whole, the latter because
    // its dot belongs to a folder.
    if (dot == std::string::npos || dot <= nameStart)
        return path;
    return path.substr(0, dot);
}

// Uses the same corner test as the face list in writeModelResource; the two must agree, or a layer
// could be announced by a node and then have no faces.
int CIDTFile::validTriangleCount(const CTriangleLayer& layer)
{
    int count = 0;
    for (const CTriangle& t : layer.triangles)
        if (t.cornersBelow(layer.vertices.size()))
            ++count;
    return count;
}

// Model nodes, model resources and both kinds of modifier all loop over this list, so each layer
// that gets a node also gets its resource and shading. Layers without a usable triangle are left
// out. The entries point into the project, which must not change while they are in use.
std::vector<CIDTFile::ExportedLayer> CIDTFile::exportedLayers() const
{
    std::vector<ExportedLayer> out;
    if (!m_project)
        return out;
    for (int m = 0; m < m_project->objects.getMeshCount(); ++m)
    {
        const CTriangleMesh* mesh = m_project->objects.getMesh(m);
        for (const CTriangleLayer* layer : mesh->layers)
            if (validTriangleCount(*layer) > 0)
                out.push_back({mesh, layer, m});
    }
    return out;
}

void CIDTFile::line(int depth, const std::string& text)
{
    for (int i = 0; i < depth; ++i)
        m_out.ch('\t');
    m_out.line(text);
}

// Ends a top-level block; inner braces must have been closed by the caller at their own depth.
void CIDTFile::blockEnd()
{
    line(0, "}");
    m_out.newline();
}

void CIDTFile::writeParentBlock(const std::string& parent, bool lightRows)
{
    line(1, "PARENT_LIST {");
    line(2, "PARENT_COUNT 1");
    line(2, "PARENT 0 {");
    line(3, "PARENT_NAME " + quoted(parent));
    line(3, "PARENT_TM {");
    // The light is the one node that is moved; the others get the identity matrix. The translation
    // stands in the fourth row: a scene centre of (10, 2, 30) gives "-10.00000 30.00000 1000.00
    // 1.000000".
    if (lightRows)
    {
        line(4, "1.000000 0.000000 0.000000 0.000000");
        line(4, "0.000000 1.000000 0.000000 0.000000");
        line(4, "0.000000 0.000000 1.000000 0.000000");
        line(4, number(-m_sceneCentre.x) + " " + number(m_sceneCentre.z) + " 1000.00 1.000000");
    }
    else
    {
        line(4, "1.000000 0.000000 0.000000  0.000000");
        line(4, "0.000000 1.000000 0.000000  0.000000");
        line(4, "0.000000 0.000000 1.000000  0.000000");
        line(4, "0.000000 0.000000 0.000000  1.000000");
    }
    line(3, "}");
    line(2, "}");
    line(1, "}");
}

void CIDTFile::writeHeader()
{
    // Each section writer returns quietly when the file is not open, so write() can call them all
    // in a row and test for the failure once at the end.
    if (!m_out.isOpen())
        return;
    line(0, "FILE_FORMAT \"IDTF\"");
    line(0, "FORMAT_VERSION 100");
    m_out.newline();
}

void CIDTFile::writeViewNode()
{
    if (!m_out.isOpen())
        return;
    line(0, "NODE \"VIEW\" {");
    line(1, "NODE_NAME \"DefaultView\"");
    writeParentBlock("<NULL>", false);
    line(1, "RESOURCE_NAME \"SceneViewResource\"");
    line(1, "VIEW_DATA {");
    line(2, "VIEW_TYPE \"PERSPECTIVE\"");
    line(2, "VIEW_PROJECTION 34.515877");
    line(1, "}");
    blockEnd();
}

void CIDTFile::writeGroupNode()
{
    if (!m_out.isOpen() || !m_project)
        return;
    // A mesh gets its group even when none of its layers is exported. Names go through quoted()
    // here and in writeParentBlock alike, so a model node's parent name matches the group's.
    for (int m = 0; m < m_project->objects.getMeshCount(); ++m)
    {
        line(0, "NODE \"GROUP\" {");
        line(1, "NODE_NAME " + quoted(m_project->objects.getMesh(m)->name));
        writeParentBlock("<NULL>", false);
        blockEnd();
    }
}

void CIDTFile::writeModelNodes()
{
    if (!m_out.isOpen())
        return;
    for (const ExportedLayer& e : exportedLayers())
    {
        line(0, "NODE \"MODEL\" {");
        line(1, "NODE_NAME " + quoted(e.layer->name));
        writeParentBlock(e.mesh->name, false);
        // The "_RES" name must be formed exactly as in writeModelResource, since it is the only
        // link between the node and its geometry.
        line(1, "RESOURCE_NAME " + quoted(e.layer->name + "_RES"));
        blockEnd();
    }
}

void CIDTFile::writeLightNode()
{
    if (!m_out.isOpen())
        return;
    line(0, "NODE \"LIGHT\"");
    line(0, "{");
    line(1, "NODE_NAME \"Omni01\"");
    writeParentBlock("<NULL>", true);
    line(1, "RESOURCE_NAME \"DefaultPointLight\"");
    blockEnd();
}

// Opens a list that holds exactly one resource, numbered 0, and leaves two braces open for
// endResourceList. Several models therefore give several MODEL lists, not one long list.
void CIDTFile::beginResourceList(const char* type)
{
    line(0, std::string("RESOURCE_LIST \"") + type + "\" {");
    line(1, "RESOURCE_COUNT 1");
    line(1, "RESOURCE 0 {");
}

void CIDTFile::endResourceList()
{
    line(1, "}");
    blockEnd();
}

void CIDTFile::writeViewResource()
{
    if (!m_out.isOpen())
        return;
    beginResourceList("VIEW");
    line(2, "RESOURCE_NAME \"SceneViewResource\"");
    line(2, "VIEW_PASS_COUNT 1");
    line(2, "VIEW_ROOT_NODE_LIST {");
    line(3, "ROOT_NODE 0 {");
    line(4, "ROOT_NODE_NAME \"<NULL>\"");
    line(3, "}");
    line(2, "}");
    endResourceList();
}

void CIDTFile::writeLightResource()
{
    if (!m_out.isOpen())
        return;
    beginResourceList("LIGHT");
    line(2, "RESOURCE_NAME \"DefaultPointLight\"");
    line(2, "LIGHT_TYPE \"POINT\"");
    line(2, "LIGHT_COLOR 1.000000 1.000000 1.000000");
    line(2, "LIGHT_ATTENUATION 1.000000 0.000000 0.000000");
    line(2, "LIGHT_INTENSITY 5.000000");
    endResourceList();
}

void CIDTFile::writeModelResource(const ExportedLayer& e)
{
    const CTriangleLayer& layer = *e.layer;
    // Face index triples and unit corner normals of the valid triangles.
    std::vector<const CTriangle*> faces;
    // Collected once so that positions, normals, shading and texture lists all run over the same
    // triangles in the same order; the announced FACE_COUNT depends on that.
    faces.reserve(layer.triangles.size());
    for (const CTriangle& t : layer.triangles)
        if (t.cornersBelow(layer.vertices.size()))
            faces.push_back(&t);
    const long long f = static_cast<long long>(faces.size());

    beginResourceList("MODEL");
    line(2, "RESOURCE_NAME " + quoted(layer.name + "_RES"));
    line(2, "MODEL_TYPE \"MESH\"");
    line(2, "MESH {");
    line(3, "FACE_COUNT " + std::to_string(f));
    // All vertices are written, used or not, so the triangles' corner indices hold without
    // renumbering. Unlike the GOCAD files, indices here count from 0.
    line(3, "MODEL_POSITION_COUNT " + std::to_string(layer.vertices.size()));
    line(3, "MODEL_NORMAL_COUNT " + std::to_string(3 * f));
    line(3, "MODEL_DIFFUSE_COLOR_COUNT 0");
    line(3, "MODEL_SPECULAR_COLOR_COUNT 0");
    line(3, "MODEL_TEXTURE_COORD_COUNT 1");
    line(3, "MODEL_BONE_COUNT 0");
    line(3, "MODEL_SHADING_COUNT 1");
    line(3, "MODEL_SHADING_DESCRIPTION_LIST {");
    line(4, "SHADING_DESCRIPTION 0 {");
    line(5, "TEXTURE_LAYER_COUNT 1");
    line(5, "TEXTURE_COORD_DIMENSION_LIST {");
    line(6, "TEXTURE_LAYER 0\tDIMENSION: 2");
    line(5, "}");
    line(5, "SHADER_ID 0");
    line(4, "}");
    line(3, "}");
    line(3, "MESH_FACE_POSITION_LIST {");
    for (const CTriangle* t : faces)
        line(4, std::to_string(t->a) + " " + std::to_string(t->b) + " " + std::to_string(t->c));
    line(3, "}");
    line(3, "MESH_FACE_NORMAL_LIST {");
    // Normals are not shared between faces: face k owns the three entries from 3k on, so the
    // second face refers to "3 4 5". MODEL_NORMAL_LIST below has to follow the same face and
    // corner order.
    for (long long k = 0; k < f; ++k)
        line(4, std::to_string(3 * k) + " " + std::to_string(3 * k + 1) + " " + std::to_string(3 * k + 2));
    line(3, "}");
    line(3, "MESH_FACE_SHADING_LIST {");
    for (long long k = 0; k < f; ++k)
        line(4, " 0");
    line(3, "}");
    line(3, "MESH_FACE_TEXTURE_COORD_LIST {");
    // All corners of all faces use the single texture coordinate 0, which gives the whole layer
    // one flat colour.
    for (long long k = 0; k < f; ++k)
    {
        line(4, "FACE " + std::to_string(k) + " {");
        line(5, "TEXTURE_LAYER 0 TEX_COORD: 0 0 0");
        line(4, "}");
    }
    line(3, "}");
    line(3, "MODEL_POSITION_LIST {");
    for (const glm::vec3& v : layer.vertices)
        line(4, idtfTriple(v));
    line(3, "}");
    line(3, "MODEL_NORMAL_LIST {");
    for (const CTriangle* t : faces)
        for (int c = 0; c < 3; ++c)
            line(4, unitNormalTriple(t->cornerNormal(c)));
    line(3, "}");
    line(3, "MODEL_TEXTURE_COORD_LIST {");
    // The coordinate is the middle of the mesh's colour block: the second of four meshes (index 1)
    // gets 15 / 40 = 0.375, the centre of pixel columns 10 to 19. The index is that of the mesh,
    // so all layers of a mesh share one colour. The count cannot be zero here, as e comes from an
    // existing mesh.
    const int meshCount = m_project->objects.getMeshCount();
    const double u = (e.meshIndex * 10.0 + 5.0) / (meshCount * 10.0);
    line(4, number(u) + " " + number(1.0) + " 0.00000 0.00000");
    line(3, "}");
    line(2, "}");
    endResourceList();
}

void CIDTFile::writeModelResources()
{
    if (!m_out.isOpen())
        return;
    for (const ExportedLayer& e : exportedLayers())
        writeModelResource(e);
}

void CIDTFile::writeShaderResource()
{
    if (!m_out.isOpen())
        return;
    beginResourceList("SHADER");
    line(2, "RESOURCE_NAME \"ModelShader1\"");
    line(2, "SHADER_MATERIAL_NAME \"ModelMaterial\"");
    line(2, "SHADER_ACTIVE_TEXTURE_COUNT 1");
    line(2, "SHADER_TEXTURE_LAYER_LIST {");
    line(3, "TEXTURE_LAYER 0 {");
    line(4, "TEXTURE_LAYER_INTENSITY\t1.000000");
    line(4, "TEXTURE_LAYER_BLEND_FUNCTION \"MULTIPLY\"");
    line(4, "TEXTURE_LAYER_BLEND_SOURCE \"CONSTANT\"");
    line(4, "TEXTURE_LAYER_BLEND_CONSTANT 0.500000");
    // This name must equal the RESOURCE_NAME in writeTextureResource, as "ModelMaterial" must
    // equal the one in writeMaterialResource.
    line(4, "TEXTURE_NAME \"texture\"");
    line(3, "}");
    line(2, "}");
    endResourceList();
}

void CIDTFile::writeTextureResource()
{
    if (!m_out.isOpen())
        return;
    beginResourceList("TEXTURE");
    line(2, "RESOURCE_NAME \"texture\"");
    // The path is written as it is: it names the texture file beside the
    // IDTF file, which the converter must find.
    line(2, "TEXTURE_PATH \"" + m_base + ".tga\"");
    endResourceList();
}

void CIDTFile::writeMaterialResource()
{
    if (!m_out.isOpen())
        return;
    beginResourceList("MATERIAL");
    line(2, "RESOURCE_NAME \"ModelMaterial\"");
    line(2, "MATERIAL_AMBIENT 0.2 0.2 0.2");
    line(2, "MATERIAL_DIFFUSE 0.8 0.8 0.8");
    line(2, "MATERIAL_SPECULAR 0.1 0.1 0.1");
    line(2, "MATERIAL_EMISSIVE 0.3 0.3 0.3");
    line(2, "MATERIAL_REFLECTIVITY 0.1");
    line(2, "MATERIAL_OPACITY 1.000000");
    endResourceList();
}

void CIDTFile::writeMotionResource()
{
    if (!m_out.isOpen())
        return;
    beginResourceList("MOTION");
    line(2, "RESOURCE_NAME \"scaleY\"");
    line(2, "MOTION_TRACK_COUNT 1");
    line(2, "MOTION_TRACK_LIST {");
    line(3, "MOTION_TRACK 0 {");
    line(4, "MOTION_TRACK_NAME \"scale_mot\"");
    line(4, "MOTION_TRACK_SAMPLE_COUNT 2");
    line(4, "KEY_FRAME_LIST {");
    const char* times[2] = {"0.0", "5.0"};
    // The third axis holds the scene's y (see idtfTriple), so the motion stretches the model from
    // 1 to 50 times its extent along y and leaves the other two axes alone.
    const char* scales[2] = {"1.0 1.0 1.0", "1.0 1.0 50.0"};
    for (int k = 0; k < 2; ++k)
    {
        line(5, "KEY_FRAME " + std::to_string(k) + " {");
        line(6, std::string("KEY_FRAME_TIME ") + times[k]);
        line(6, "KEY_FRAME_DISPLACEMENT 0.0 0.0 0.0");
        line(6, "KEY_FRAME_ROTATION 0.0 0.0 0.0 0.0");
        line(6, std::string("KEY_FRAME_SCALE ") + scales[k]);
        line(5, "}");
    }
    line(4, "}");
    line(3, "}");
    line(2, "}");
    endResourceList();
}

// Leaves the modifier and its PARAMETERS block open for endModifier. The name has to be that of
// the model node it acts on, which is why callers pass the layer name.
void CIDTFile::beginModifier(const char* type, const std::string& name)
{
    line(0, std::string("MODIFIER \"") + type + "\" {");
    line(1, "MODIFIER_NAME " + quoted(name));
    line(1, "PARAMETERS {");
}

void CIDTFile::endModifier()
{
    line(1, "}");
    blockEnd();
}

void CIDTFile::writeAnimationModifier()
{
    if (!m_out.isOpen())
        return;
    for (const ExportedLayer& e : exportedLayers())
    {
        beginModifier("ANIMATION", e.layer->name);
        line(2, "ATTRIBUTE_ANIMATION_PLAYING \"TRUE\"");
        line(2, "ATTRIBUTE_ROOT_BONE_LOCKED \"FALSE\"");
        line(2, "ATTRIBUTE_SINGLE_TRACK \"TRUE\"");
        line(2, "ATTRIBUTE_AUTO_BLEND \"TRUE\"");
        line(2, "TIME_SCALE 1.0");
        line(2, "BLEND_TIME 0.5");
        line(2, "MOTION_COUNT 1");
        line(2, "MOTION_INFO_LIST {");
        line(3, "MOTION_INFO 0 {");
        // Refers to the resource of writeMotionResource, so the two are written together or not at
        // all, as write() does under its animate flag.
        line(4, "MOTION_NAME \"scaleY\"");
        line(4, "ATTRIBUTE_LOOP \"TRUE\"");
        line(4, "ATTRIBUTE_SYNC \"FALSE\"");
        line(4, "TIME_OFFSET 0.0");
        line(4, "TIME_SCALE 1.0");
        line(3, "}");
        line(2, "}");
        endModifier();
    }
}

void CIDTFile::writeShadingModifiers()
{
    if (!m_out.isOpen())
        return;
    for (const ExportedLayer& e : exportedLayers())
    {
        beginModifier("SHADING", e.layer->name);
        line(2, "SHADER_LIST_COUNT 1");
        line(2, "SHADER_LIST_LIST {");
        line(3, "SHADER_LIST 0 {");
        line(4, "SHADER_COUNT 1");
        line(4, "SHADER_NAME_LIST {");
        line(5, "SHADER 0 NAME: \"ModelShader1\"");
        line(4, "}");
        line(3, "}");
        line(2, "}");
        endModifier();
    }
}

bool CIDTFile::writeTexture()
{
    const int meshes = m_project ? m_project->objects.getMeshCount() : 0;
    if (meshes < 1)
        return false;
    // Checked before the side is multiplied out, so neither the picture's side nor the buffer size
    // below can get out of range.
    if (meshes > CTgaWriter::MAX_SIDE / kBlock)
    {
        wxLogError(wxS("The scene has %d surfaces; its texture can hold at most %d. No u3d file was written."),
                   meshes, CTgaWriter::MAX_SIDE / kBlock);
        return false;
    }
    const int side = kBlock * meshes;
    // The cast makes the size computation run in size_t. Three meshes give a picture of 30 x 30
    // pixels, or 2700 bytes, which starts all black.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(side) * side * 3, 0);
    for (int m = 0; m < meshes; ++m)
    {
        const CTriangleMesh* mesh = m_project->objects.getMesh(m);
        const CTriangleLayer* coloured = nullptr;
        // The first layer with a usable triangle lends its colour to the whole mesh. A mesh
        // without one keeps its block black but still takes up its place, so the blocks of later
        // meshes do not shift.
        for (const CTriangleLayer* layer : mesh->layers)
            if (validTriangleCount(*layer) > 0)
            {
                coloured = layer;
                break;
            }
        if (!coloured)
            continue;
        // Only the top kBlock rows of the array are coloured: mesh 1 fills columns 10 to 19 of
        // rows 0 to 9.
        for (int row = 0; row < kBlock; ++row)
            for (int col = m * kBlock; col < (m + 1) * kBlock; ++col)
            {
                unsigned char* p = &rgb[(static_cast<std::size_t>(row) * side + col) * 3];
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<unsigned char>(coloured->colour[k] & 0xff);
            }
    }
    return CTgaWriter::write(m_base + ".tga", side, side, rgb.data());
}

// Answers 0 on success, the converter's own exit status if that is not 0, and -1 when it was not
// started; m_failure then holds the reason. Both input files must be complete before the call.
int CIDTFile::convertToU3D()
{
    const std::string program =
        m_project && m_project->configuration ? toUtf8(m_project->configuration->convertIDTF) : "";
    if (program.empty())
    {
        m_failure = "No U3D converter is set. Choose the IDTF-to-U3D converter program in Settings > "
                    "Edit settings, page \"General\", field \"U3D converter\".";
        return -1;
    }
    // A program that is not there is not started at all (the child would
    // only report a failed exec).
    const std::string located = locateProgram(program);
    if (located.empty())
    {
        m_failure = "The U3D converter \"" + program + "\" was not found. Choose it in Settings > Edit "
                    "settings, page \"General\", field \"U3D converter\".";
        return -1;
    }
    // Matters for settings that contain a slash: locateProgram only checks that such a file
    // exists, whereas a bare name found in PATH has already passed this test.
    if (!LocalPaths::isExecutable(located))
    {
        m_failure = "The U3D converter \"" + program + "\" is not an executable program.";
        return -1;
    }
    const std::string input = m_base + ".idtf";
    const std::string output = m_base + ".u3d";
    // The arguments go over as separate strings, so no shell splits paths with spaces. The array
    // must end with a null pointer, and the strings it points to must live until wxExecute
    // returns.
    const char* const argv[] = {program.c_str(), "-input", input.c_str(), "-output", output.c_str(),
                                "-pq", "1000", "-nq", "1000", "-tq", "100", "-rzf", "0", nullptr};
    // Waits for the converter to end and returns its exit status, or -1 if it did not start;
    // wxEXEC_NODISABLE keeps the program's windows enabled meanwhile.
    const long status = wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE);
    if (status == -1)
        m_failure = "The U3D converter \"" + program + "\" could not be started.";
    else if (status != 0)
        m_failure = "The U3D converter \"" + program + "\" ended with exit status " + std::to_string(status) + ".";
    return static_cast<int>(status);
}

int CIDTFile::write(bool animate)
{
    if (m_base.empty())
    {
        m_failure = "No target file is given.";
        return -1;
    }
    writeHeader();
    writeViewNode();
    writeGroupNode();
    writeModelNodes();
    writeLightNode();
    writeViewResource();
    writeLightResource();
    writeModelResources();
    writeShaderResource();
    writeTextureResource();
    writeMaterialResource();
    if (animate)
    {
        writeMotionResource();
        writeAnimationModifier();
    }
    writeShadingModifiers();
    // Noted because writeTexture also answers false for a scene without meshes, which is not
    // treated as an error further down.
    const bool hadMeshes = m_project && m_project->objects.getMeshCount() > 0;
    const bool textured = writeTexture();
    if (!m_out.isOpen())
    {
        // A failed open in the constructor has left its text in m_failure, and that reason is
        // kept. An empty text means the open succeeded and an earlier write() has since closed the
        // file.
        if (m_failure.empty())
            m_failure = "The scene file " + m_base + ".idtf was written already.";
        return -1;
    }
    CExportFile::clearLastFailure();
    // Closing comes before the conversion because the converter reads the file from disk and would
    // otherwise miss text still held in the stream.
    if (!m_out.close())
    {
        m_failure = "The scene file " + CExportFile::lastFailure();
        return -1;
    }
    if (hadMeshes && !textured)
    {
        m_failure = "The texture " + m_base + ".tga could not be written.";
        return -1;
    }
    return convertToU3D();
}
