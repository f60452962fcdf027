#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Ambient and diffuse lighting of faces by up to MAX_LIGHTS lights, without
// lines (render modes that draw no edges): the faces of ADS_line_face.frag.
// Built with SHARED_VERTICES after ADS_face_shared.vert, it takes each
// triangle's normal from "faceNormalMap" (three floats per triangle, in
// drawing order) by primitive number. Built with FLAT_NORMAL after
// ADS_face_flat.vert, it takes the flat normal of the triangle's last
// corner; that program is only drawn with directional lights and without
// per-vertex colours, so it has no eye position or colour to interpolate.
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
uniform int perVertex;
uniform sampler2D meshTextureMap;   // unit 1: the object's single colour

#ifdef FLAT_NORMAL
flat in vec3 gEyeNormal;
const vec3 gEyePosition = vec3(0.0);
const vec3 gColour = vec3(1.0);
#else
in vec3 gEyePosition;
in vec3 gColour;
#endif
#if defined(SHARED_VERTICES)
uniform mat3 NormalMatrix;
uniform samplerBuffer faceNormalMap;
#elif !defined(FLAT_NORMAL)
in vec3 gEyeNormal;
#endif

layout(location = 0) out vec4 fragColour;

vec3 eyeNormal()
{
#ifdef SHARED_VERTICES
    int first = 3 * gl_PrimitiveID;
    vec3 n = vec3(texelFetch(faceNormalMap, first).r, texelFetch(faceNormalMap, first + 1).r,
                  texelFetch(faceNormalMap, first + 2).r);
    return NormalMatrix * n;
#else
    return gEyeNormal;
#endif
}

vec3 shade(vec3 base)
{
    if (numLights <= 0)
        return base;
    vec3 n = eyeNormal();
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

    vec3 face = shade(base);
    fragColour = vec4(face, 1.0);
}
