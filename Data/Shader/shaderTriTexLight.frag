#version 150 core
#extension GL_ARB_explicit_attrib_location : require
in vec2 uv;
in vec3 eyeNormal;
in vec3 eyePosition;

uniform sampler2D textureMap;

layout(location = 0) out vec4 fragColour;

void main()
{
    vec3 base = texture(textureMap, uv).rgb;
    vec3 n = eyeNormal;
    float len = length(n);
    float diffuse = 1.0;
    if (len > 0.0)
    {
        n /= len;
        // The light sits at the eye; for an orthographic camera the eye looks
        // along -z, so +z is used when the position gives no direction.
        vec3 toEye = length(eyePosition) > 0.0 ? normalize(-eyePosition) : vec3(0.0, 0.0, 1.0);
        diffuse = abs(dot(n, toEye));
    }
    fragColour = vec4(base * (0.35 + 0.65 * diffuse), 1.0);
}
