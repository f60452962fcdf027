// Ambient and diffuse lighting by up to MAX_LIGHTS lights, shared by the lit
// stages, which take this file in through an #include line (see
// COGLShader::LoadFromFile): the fragment stages of faces lit per fragment
// (ADS_face.frag, ADS_line_face.frag) and the stages that light a whole
// triangle at once when every light is directional (ADS_face_shared.vert,
// ADS_line_face.geo built with LIGHT_PER_TRIANGLE). The lights come from
// COGLLighting: "numLights", then Light[k] and Material[k] for k below it.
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

// n of unit length; a normal of no length faces the viewer.
vec3 unitNormal(vec3 n)
{
    float len = length(n);
    return len > 0.0 ? n / len : vec3(0.0, 0.0, 1.0);
}

// What the lights give the two sides of a surface at eyePosition (eye
// space; point lights only) whose unit eye-space normal n points out of its
// front side: the factors its colour is multiplied by on the front (front)
// and on the back (back, lit as if its normal were -n). Built with
// LIGHT_PER_TRIANGLE, every light is taken for a directional one.
void lightBothSides(vec3 n, vec3 eyePosition, out vec3 front, out vec3 back)
{
    front = vec3(0.0);
    back = vec3(0.0);
    int count = min(numLights, MAX_LIGHTS);
    for (int i = 0; i < count; ++i)
    {
        vec3 toLight = Light[i].Position.xyz - Light[i].Target.xyz;
        float attenuation = 1.0;
#ifndef LIGHT_PER_TRIANGLE
        // Built to light whole triangles, the stage is used only while every
        // light is directional, and leaves this out: the software
        // rasteriser runs both sides of a branch for a batch of vertices.
        if (Light[i].Mode != 1)
        {
            vec3 lightEye = (ViewMatrix * vec4(Light[i].Position.xyz, 1.0)).xyz;
            toLight = lightEye - eyePosition;
            float d = length(toLight);
            float denom = Light[i].lightConstAtt + Light[i].lightLinAtt * d
                        + Light[i].lightQuadAtt * d * d;
            attenuation = denom > 0.0 ? 1.0 / denom : 1.0;
        }
#endif
        float l = length(toLight);
        vec3 L = l > 0.0 ? toLight / l : vec3(0.0, 0.0, 1.0);
        float weight = Light[i].Multiplier * attenuation;
        vec3 ambient = weight * (Material[i].Ka * Light[i].Intensity.x);
        vec3 diffuse = weight * (Material[i].Kd * Light[i].Intensity.y);
        float facing = dot(n, L);
        front += ambient + diffuse * max(facing, 0.0);
        back += ambient + diffuse * max(-facing, 0.0);
    }
}

// The colour base lit at a fragment whose eye-space normal is n (of any
// length) and whose eye-space position is eyePosition (point lights only);
// base itself without lights. Both sides of a surface are lit: the normal
// is turned towards the viewer on the back (frontFacing false).
vec3 shade(vec3 base, vec3 n, vec3 eyePosition, bool frontFacing)
{
    if (numLights <= 0)
        return base;
    n = unitNormal(n);
    vec3 front, back;
    lightBothSides(frontFacing ? n : -n, eyePosition, front, back);
    return clamp(base * front, 0.0, 1.0);
}
