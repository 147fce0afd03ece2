/*
 * Checks that the GL vendor and renderer strings map to a PCI vendor id. Drivers named only in the
 * renderer text, such as Mesa Intel or nouveau, still resolve. Software rasterizers, unknown names
 * and null strings give 0.
 */
#include <gtest/gtest.h>

#include "graphics/gpu/GlVendor.h"

TEST(GlVendor, VendorAndRendererTextsNameThePciVendor) {
  const struct {
    const char* vendor;
    const char* renderer;
    uint16_t id;
  } cases[] = {
      {"NVIDIA Corporation", "NVIDIA GeForce GTX 1060/PCIe/SSE2", 0x10DE},
      {"ATI Technologies Inc.", "AMD Radeon RX 580", 0x1002},
      {"AMD", "AMD Radeon RX 6600 (radeonsi, navi23)", 0x1002},
      {"Intel", "Intel(R) UHD Graphics 620", 0x8086},
      {"Intel Open Source Technology Center", "Mesa DRI Intel(R) HD Graphics 5500", 0x8086},
      {"Mesa", "Mesa Intel(R) UHD Graphics 630 (CFL GT2)", 0x8086},
      {"nouveau", "NV94", 0x10DE},
      {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
      {"VMware, Inc.", "llvmpipe (LLVM 11.0.1, 256 bits)", 0},
      {"Microsoft Corporation", "GDI Generic", 0},
      {"Some Vendor", "Some Renderer", 0},
      {nullptr, nullptr, 0},
  };
  for (const auto& c : cases) {
    // The llvmpipe rows give 0 whatever vendor string comes with them, so the renderer text can
    // override the vendor text.
    EXPECT_EQ(gpu::PciVendorIdFromGlStrings(c.vendor, c.renderer), c.id) << (c.vendor ? c.vendor : "null");
  }
}
