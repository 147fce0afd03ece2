#version 330 core
#include "Color.glsl"
uniform vec4 u_color;
out vec4 o_color;

void main() { o_color = PackedColorToRgba(u_color); }
