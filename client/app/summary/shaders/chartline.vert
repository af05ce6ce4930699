#version 440

// The chart's line: each vertex lies on one edge of the line's outer fringe and carries its
// distance across the line from the middle, which the fragment shader turns into coverage.
layout(location = 0) in vec4 position;
layout(location = 1) in float across;

layout(location = 0) out float vAcross;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 color; // premultiplied
    float qt_Opacity;
    float edge; // half the line's width plus half the fringe's
    float feather; // the fringe's width
};

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    vAcross = across;
    gl_Position = qt_Matrix * position;
}
