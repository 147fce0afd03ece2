#version 330 core
#include "Color.glsl"
uniform sampler2D s_texture;
uniform mat4 u_hsl;
in vec2 v_texcoord0;
in vec4 v_color0;
out vec4 o_color;

void main() {
  vec4 color = texture(s_texture, v_texcoord0) * PackedColorToRgba(v_color0);
  o_color = vec4(TransformColor(u_hsl, color.rgb), color.a);
}
