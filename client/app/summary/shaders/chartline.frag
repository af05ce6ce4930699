#version 440

layout(location = 0) in float vAcross;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 color; // premultiplied
    float qt_Opacity;
    float edge; // half the line's width plus half the fringe's
    float feather; // the fringe's width
};

void main()
{
    // Full inside the core, fading linearly to nothing across the fringe.
    float coverage = clamp((edge - abs(vAcross)) / feather, 0.0, 1.0);
    fragColor = color * (coverage * qt_Opacity);
}
