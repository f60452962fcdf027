// Ambient and diffuse lighting by up to MAX_LIGHTS lights, shared by the lit
// fragment stages (ADS_face.frag, ADS_line_face.frag), which take this file
// in through an #include line (see COGLShader::LoadFromFile). The lights
// come from COGLLighting: "numLights", then Light[k] and Material[k] for k
// below it.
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

// The colour base lit at a fragment whose eye-space normal is n (of any
// length) and whose eye-space position is eyePosition (point lights only);
// base itself without lights. Both sides of a surface are lit: the normal
// is turned towards the viewer.
vec3 shade(vec3 base, vec3 n, vec3 eyePosition)
{
    if (numLights <= 0)
        return base;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 0.0, 1.0);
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
            toLight = lightEye - eyePosition;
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
