// The fragment stage of single textured draws: the texture sample times u_color, scaled by
// the brightness and passed through the colour transform.
#include "Color.glsl"
uniform sampler2D s_texture;
uniform vec4 u_color;
uniform vec4 u_brightness;  // x: 1 keeps the colour, 0.5 halves it
uniform mat4 u_hsl;
in vec2 v_texcoord0;
out vec4 o_color;

void main() {
  vec4 color = texture(s_texture, v_texcoord0) * PackedColorToRgba(u_color);
  o_color = vec4(TransformColor(u_hsl, color.rgb * u_brightness.x), color.a);
}
