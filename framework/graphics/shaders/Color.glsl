// Packed colours reach the shaders as (channel 1, channel 2, channel 3, alpha), from
// u_color or the vertex colour. Channel 3 is red and channel 1 blue, so that a colour written
// 0xRRGGBBAA reads as it looks.
vec4 PackedColorToRgba(vec4 channels) { return channels.zyxw; }

// The colour transform of the game layers. A zero matrix (never set) leaves the colour as it is.
vec3 TransformColor(mat4 transform, vec3 rgb) {
  bool unset = transform[0] == vec4(0.0) && transform[1] == vec4(0.0) && transform[2] == vec4(0.0) &&
               transform[3] == vec4(0.0);
  return unset ? rgb : (transform * vec4(rgb, 1.0)).rgb;
}
