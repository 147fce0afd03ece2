/*
 * Maps OpenGL's vendor and renderer texts to a PCI vendor id by lower-casing both and searching
 * them for known words. A renderer text naming a software rasterizer gives 0 before anything else
 * is looked at. Then the vendor text is searched, and the renderer text only when the vendor text
 * matched no word.
 */
#include "graphics/gpu/GlVendor.h"

#include <cctype>
#include <string>

namespace gpu {

namespace {

std::string Lowered(const char* text) {
  // A null text becomes an empty string, which mentions no word.
  std::string lowered = text != nullptr ? text : "";
  for (char& c : lowered) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lowered;
}

bool Mentions(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

struct VendorWord {
  const char* word;
  uint16_t id;
};

// Matched against the vendor text first, then against the renderer text, which is where
// Mesa names the hardware ("Mesa Intel(R) UHD Graphics", "AMD Radeon ... (radeonsi)", "NV94").
constexpr VendorWord kVendorWords[] = {
    {"nvidia", kPciVendorNvidia},
    {"nouveau", kPciVendorNvidia},
    {"advanced micro devices", kPciVendorAmd},
    {"amd", kPciVendorAmd},
    {"ati technologies", kPciVendorAmd},
    {"radeon", kPciVendorAmd},
    {"intel", kPciVendorIntel},
};

uint16_t FindVendorWord(const std::string& text) {
  // The first matching entry in table order decides the id.
  for (const VendorWord& entry : kVendorWords) {
    if (Mentions(text, entry.word)) {
      return entry.id;
    }
  }
  return 0;
}

}  // namespace

uint16_t PciVendorIdFromGlStrings(const char* vendor, const char* renderer) {
  const std::string vendorText = Lowered(vendor);
  const std::string rendererText = Lowered(renderer);
  // Tested before the vendor text, so a software renderer gives 0 even when the vendor text names
  // a hardware maker.
  for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader", "gdi generic"}) {
    if (Mentions(rendererText, software)) {
      return 0;
    }
  }
  const uint16_t fromVendor = FindVendorWord(vendorText);
  return fromVendor != 0 ? fromVendor : FindVendorWord(rendererText);
}

}  // namespace gpu
