#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Lit by a head light: a directional light shining along the viewing
// direction, so the side of an object facing the viewer is brightest for
// perspective and orthographic cameras alike.
in vec2 uv;
in vec3 eyeNormal;
in vec3 eyePosition;

uniform sampler2D textureMap;

layout(location = 0) out vec4 fragColour;

void main()
{
    vec3 base = texture(textureMap, uv).rgb;
    float len = length(eyeNormal);
    vec3 n = len > 0.0 ? eyeNormal / len : vec3(0.0, 0.0, 1.0);
    if (n.z < 0.0)
        n = -n;
    float diffuse = n.z;
    // A small highlight where the surface mirrors the light to the eye.
    float eyeDistance = length(eyePosition);
    vec3 toEye = eyeDistance > 0.0 ? -eyePosition / eyeDistance : vec3(0.0, 0.0, 1.0);
    float specular = pow(max(dot(reflect(vec3(0.0, 0.0, -1.0), n), toEye), 0.0), 32.0);
    fragColour = vec4(min(base * (0.35 + 0.65 * diffuse) + vec3(0.15 * specular), vec3(1.0)), 1.0);
}
