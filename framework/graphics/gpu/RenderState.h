#pragma once

#include <cstdint>

// The bit layouts of the 64-bit render state, the 32-bit stencil state and the sampler flags.
// Each field has a shift and a mask; the values are part of the layer's interface (callers
// combine them into literals such as 0x000100400656500F).
namespace gpu {

// ---- Render state (SetState) ----

constexpr uint64_t kStateWriteR = 0x0000000000000001;  // write the red channel
constexpr uint64_t kStateWriteG = 0x0000000000000002;  // write the green channel
constexpr uint64_t kStateWriteB = 0x0000000000000004;  // write the blue channel
constexpr uint64_t kStateWriteA = 0x0000000000000008;  // write the alpha channel
constexpr uint64_t kStateWriteRgb = kStateWriteR | kStateWriteG | kStateWriteB;
constexpr uint64_t kStateWriteZ = 0x0000004000000000;  // write depth

// Blend factors, four bits each: colour source, colour destination, alpha source, alpha
// destination, from bit 12 up. A zero field means no blending.
constexpr int kStateBlendShift = 12;
constexpr uint64_t kStateBlendMask = 0x000000000FFFF000;

enum class BlendFactor : uint64_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DstAlpha = 7,
  InvDstAlpha = 8,
  DstColor = 9,
  InvDstColor = 10,
};

constexpr uint64_t StateBlendFuncSeparate(BlendFactor srcRgb, BlendFactor dstRgb, BlendFactor srcAlpha,
                                          BlendFactor dstAlpha) {
  return (static_cast<uint64_t>(srcRgb) | static_cast<uint64_t>(dstRgb) << 4 |
          static_cast<uint64_t>(srcAlpha) << 8 | static_cast<uint64_t>(dstAlpha) << 12)
         << kStateBlendShift;
}

// The same factors for colour and alpha.
constexpr uint64_t StateBlendFunc(BlendFactor src, BlendFactor dst) {
  return StateBlendFuncSeparate(src, dst, src, dst);
}

constexpr uint64_t kStateBlendAlpha = StateBlendFunc(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);

// Primitive type; zero is a triangle list.
constexpr int kStatePtShift = 48;
constexpr uint64_t kStatePtMask = 0x0007000000000000;
constexpr uint64_t kStatePtTriangles = 0x0000000000000000;
constexpr uint64_t kStatePtTriStrip = 0x0001000000000000;
constexpr uint64_t kStatePtLines = 0x0002000000000000;
constexpr uint64_t kStatePtLineStrip = 0x0003000000000000;
constexpr uint64_t kStatePtPoints = 0x0004000000000000;

constexpr uint64_t kStateLineAa = 0x0200000000000000;  // antialiased lines

// What a draw uses when SetState was not called: write every channel and depth, triangles.
constexpr uint64_t kStateDefault = kStateWriteRgb | kStateWriteA | kStateWriteZ;

// ---- Stencil state (SetStencil) ----

constexpr uint32_t kStencilNone = 0;  // no stencil test

constexpr int kStencilFuncRefShift = 0;  // reference value, 8 bits
constexpr uint32_t kStencilFuncRefMask = 0x000000FF;
constexpr int kStencilFuncRmaskShift = 8;  // mask applied to both sides of the test, 8 bits
constexpr uint32_t kStencilFuncRmaskMask = 0x0000FF00;

constexpr uint32_t StencilFuncRef(uint32_t ref) {
  return (ref << kStencilFuncRefShift) & kStencilFuncRefMask;
}
constexpr uint32_t StencilFuncRmask(uint32_t mask) {
  return (mask << kStencilFuncRmaskShift) & kStencilFuncRmaskMask;
}

// The comparison of (reference & mask) with (stored & mask); zero means no test.
constexpr int kStencilTestShift = 16;
constexpr uint32_t kStencilTestMask = 0x000F0000;
constexpr uint32_t kStencilTestLess = 0x00010000;
constexpr uint32_t kStencilTestLequal = 0x00020000;
constexpr uint32_t kStencilTestEqual = 0x00030000;
constexpr uint32_t kStencilTestGequal = 0x00040000;
constexpr uint32_t kStencilTestGreater = 0x00050000;
constexpr uint32_t kStencilTestNotEqual = 0x00060000;
constexpr uint32_t kStencilTestNever = 0x00070000;
constexpr uint32_t kStencilTestAlways = 0x00080000;

// What happens to the stored value when the stencil test fails, when it passes but the depth
// test fails, and when both pass; four bits each.
enum class StencilOp : uint32_t {
  Zero = 0,
  Keep = 1,
  Replace = 2,
  Incr = 3,
  IncrSat = 4,
  Decr = 5,
  DecrSat = 6,
  Invert = 7
};
constexpr int kStencilOpFailSShift = 20;
constexpr int kStencilOpFailZShift = 24;
constexpr int kStencilOpPassZShift = 28;
constexpr uint32_t kStencilOpFieldMask = 0xF;

constexpr uint32_t StencilOps(StencilOp failS, StencilOp failZ, StencilOp passZ) {
  return static_cast<uint32_t>(failS) << kStencilOpFailSShift |
         static_cast<uint32_t>(failZ) << kStencilOpFailZShift |
         static_cast<uint32_t>(passZ) << kStencilOpPassZShift;
}

// ---- Sampler flags (SetTexture) ----
// Zero samples bilinearly with wrapping and linear mip selection.

constexpr uint32_t kSamplerUClamp = 0x00000002;    // clamp u to the edge
constexpr uint32_t kSamplerVClamp = 0x00000008;    // clamp v to the edge
constexpr uint32_t kSamplerMinPoint = 0x00000040;  // nearest texel when minifying
constexpr uint32_t kSamplerMagPoint = 0x00000100;  // nearest texel when magnifying
constexpr uint32_t kSamplerMipPoint = 0x00000400;  // nearest mip level
constexpr uint32_t kSamplerPoint = kSamplerMinPoint | kSamplerMagPoint | kSamplerMipPoint;

}  // namespace gpu
