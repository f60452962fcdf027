#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Ambient and diffuse lighting of faces by up to MAX_LIGHTS lights, and the
// triangle edges drawn in the line colour:
// lineMode 0 and 1 faces, 2 faces and lines, 3 lines only.
#define MAX_LIGHTS 16

struct LightInfo
{
    vec4 Position;      // directional: already in eye space; point: scene frame
    vec4 Target;
    vec2 Intensity;     // ambient, diffuse
    float Multiplier;
    int Mode;           // 1 directional, 0 point
    float lightConstAtt;
    float lightLinAtt;
    float lightQuadAtt;
};

struct MaterialInfo
{
    vec3 Ka;
    vec3 Kd;
};

uniform LightInfo Light[MAX_LIGHTS];
uniform MaterialInfo Material[MAX_LIGHTS];
uniform int numLights;
uniform mat4 ViewMatrix;
uniform int lineMode;
uniform int perVertex;
uniform sampler2D lineTextureMap;   // unit 0: the line colour
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

in vec3 gEyePosition;
in vec3 gColour;
#ifdef SHARED_VERTICES
// Built after ADS_line_face.geo with SHARED_VERTICES: each triangle's normal
// comes from the face normal table (three floats per triangle, in drawing
// order) by primitive number.
uniform mat3 NormalMatrix;
uniform samplerBuffer faceNormalMap;
#else
in vec3 gEyeNormal;
#endif
noperspective in vec3 gEdge;

layout(location = 0) out vec4 fragColour;

vec3 shade(vec3 base)
{
    if (numLights <= 0)
        return base;
#ifdef SHARED_VERTICES
    int first = 3 * gl_PrimitiveID;
    vec3 n = NormalMatrix * vec3(texelFetch(faceNormalMap, first).r, texelFetch(faceNormalMap, first + 1).r,
                                 texelFetch(faceNormalMap, first + 2).r);
#else
    vec3 n = gEyeNormal;
#endif
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 0.0, 1.0);
    // Both sides of a surface are lit: turn the normal towards the viewer.
    if (!gl_FrontFacing)
        n = -n;

    vec3 sum = vec3(0.0);
    int count = min(numLights, MAX_LIGHTS);
    for (int i = 0; i < count; ++i)
    {
        vec3 toLight;
        float attenuation = 1.0;
        if (Light[i].Mode == 1)
        {
            toLight = Light[i].Position.xyz - Light[i].Target.xyz;
        }
        else
        {
            vec3 lightEye = (ViewMatrix * vec4(Light[i].Position.xyz, 1.0)).xyz;
            toLight = lightEye - gEyePosition;
            float d = length(toLight);
            float denom = Light[i].lightConstAtt + Light[i].lightLinAtt * d
                        + Light[i].lightQuadAtt * d * d;
            attenuation = denom > 0.0 ? 1.0 / denom : 1.0;
        }
        float l = length(toLight);
        vec3 L = l > 0.0 ? toLight / l : vec3(0.0, 0.0, 1.0);
        vec3 ambient = Material[i].Ka * Light[i].Intensity.x;
        vec3 diffuse = Material[i].Kd * Light[i].Intensity.y * max(dot(n, L), 0.0);
        sum += Light[i].Multiplier * attenuation * (ambient + diffuse);
    }
    return clamp(base * sum, 0.0, 1.0);
}

void main()
{
    vec3 base = perVertex == 1 ? gColour : texture(meshTextureMap, vec2(0.5)).rgb;

    float lineAmount = 0.0;
    if (lineMode == 2 || lineMode == 3)
    {
        vec3 width = fwidth(gEdge);
        vec3 scaled = vec3(width.x > 0.0 ? gEdge.x / width.x : 1e6,
                           width.y > 0.0 ? gEdge.y / width.y : 1e6,
                           width.z > 0.0 ? gEdge.z / width.z : 1e6);
        float d = min(min(scaled.x, scaled.y), scaled.z);
        lineAmount = 1.0 - smoothstep(0.5, 1.5, d);
    }

    vec3 lineColour = texture(lineTextureMap, vec2(0.5)).rgb;
    if (lineMode == 3)
    {
        if (lineAmount <= 0.01)
            discard;
        fragColour = vec4(lineColour, 1.0);
        return;
    }
    vec3 face = shade(base);
    fragColour = vec4(mix(face, lineColour, lineAmount), 1.0);
}
