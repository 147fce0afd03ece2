#pragma once

#include <cstdint>

namespace gpu {

constexpr uint16_t kPciVendorAmd = 0x1002;
constexpr uint16_t kPciVendorNvidia = 0x10DE;
constexpr uint16_t kPciVendorIntel = 0x8086;

// The PCI vendor id behind OpenGL's GL_VENDOR and GL_RENDERER texts (null counts as empty):
// NVIDIA, AMD (or ATI) and Intel hardware, also behind Mesa's drivers for it; 0 for software
// renderers and anything unknown.
uint16_t PciVendorIdFromGlStrings(const char* vendor, const char* renderer);

}  // namespace gpu
