#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/Mat4.h"
#include "core/Vec2.h"
#include "graphics/gpu/Gpu.h"

// The render device: starts and stops the GPU layer for the main window, owns the four vertex
// layouts, the four shader programs and the four uniforms of the framework's 2D drawing, and
// sets up the one orthographic view. Everything is drawn on view 0 in submission order.

// The programs, loaded from "shaders/windows/<folder>/<name>.vs.bin" and ".fs.bin".
enum class ShaderProgram {
  ColorFill,             // untextured rectangles and lines, colour from u_color
  ColoredTexture,        // one textured quad, colour from u_color
  VertexColoredTexture,  // batched textured quads with a colour per vertex
  NormalTexture,         // the textured sphere
};

enum class RenderUniform {
  Texture,     // "s_texture", sampler
  Color,       // "u_color", vec4
  Brightness,  // "u_brightness", vec4
  Hsl,         // "u_hsl", mat4: the colour transform
};

// Starts the GPU layer (on the window given to gpu::SetPlatformData) with a back buffer of
// width x height, stores the GPU's vendor id, and builds the layouts, programs, uniforms and
// view 0 (the whole back buffer, sequential). A renderer type the layer lacks falls back to
// OpenGL. False when the GPU layer does not start.
bool InitRenderDevice(int32_t width, int32_t height, int32_t rendererType);
// Destroys the uniforms and programs, then stops the GPU layer.
void ShutdownRenderDevice();

// The GPU's PCI vendor id as InitRenderDevice stored it; 0 before. BaseApp::GetGpuVendorId and
// SetGpuVendorId reach it.
uint16_t GetRenderDeviceVendorId();
void SetRenderDeviceVendorId(uint16_t vendorId);
// While set, drawing rounds positions up to whole pixels; the game sets it through
// BaseApp::SetPixelSnap.
bool IsPixelSnapping();
void SetPixelSnapping(bool snap);

// Vertex layouts (position, texture coordinates and colour are floats, floats and bytes):
const gpu::VertexLayout& PositionLayout();           // position; 12 bytes
const gpu::VertexLayout& PositionTexLayout();        // position, uv; 20 bytes
const gpu::VertexLayout& PositionTexColorLayout();   // position, uv, colour; 24 bytes
const gpu::VertexLayout& PositionNormalTexLayout();  // position, normal, uv; 32 bytes

gpu::ProgramHandle GetShaderProgram(ShaderProgram program);
gpu::UniformHandle GetRenderUniform(RenderUniform uniform);

// Caches the screen size and gives view 0 a projection in pixels, y pointing down.
void SetupOrthoView();
// The screen height when SetupOrthoView last ran: the lower culling bound of drawing.
float GetViewHeight();

// u_color := (channel 1, channel 2, channel 3, alpha) / 255.
void SetColorUniform(PackedColor color);
// u_brightness := (b * 0.5 + 0.5, 0, 0, 0).
void SetBrightnessUniform(float brightness);
// The colour transform that textured draws send as u_hsl; zero until set (the shaders then
// leave colours alone).
void SetColorTransformMatrix(const Mat4& matrix);
const Mat4& GetColorTransformMatrix();

// The model transform that turns by degrees about centre, clockwise on the screen for positive
// degrees; identity for exactly 0.
Mat4 MakeDrawRotation(float degrees, const Vec2& centre);
// Makes it the model transform of the next draw.
void SetDrawRotation(float degrees, const Vec2& centre);
// The turn of the screen orientation: 180 for 2, -90 for 3, 90 for 4, else 0.
float GetOrientationDegrees();

// Back to the state at process start: the device stopped, both clip stacks empty, no cached
// view, a zero colour transform, vendor id 0, no pixel snapping (the test harness calls it).
void ResetRenderDeviceState();
