/*
 * Manages one CPU-side pixel buffer and its accounting. Every path that replaces or drops pixels
 * goes through FreePixels, which removes the buffer's bytes from the drawing state's image total,
 * and CreateBlank adds the new size back. Texture-file loading sets the sizes, allocates through
 * CreateBlank and copies level 0. The BMP writer reads the buffer back out with reordered channels
 * and padded rows.
 */
#include "graphics/SoftSurface.h"

#include <cstring>
#include <new>
#include <vector>

#include "file/File_Default.h"
#include "graphics/DrawingState.h"
#include "graphics/Mvtxtr.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// 54 is the 14-byte file header plus the 40-byte info header, so pixel data starts right after
// them.
constexpr uint32_t kBmpHeaderSize = 54;
constexpr uint32_t kBmpInfoHeaderSize = 40;

void PutU16(std::vector<uint8_t>& out, size_t offset, uint16_t value) {
  std::memcpy(&out[offset], &value, 2);
}
void PutU32(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
  std::memcpy(&out[offset], &value, 4);
}

}  // namespace

void PremultiplyPixels(uint8_t* rgba, size_t pixelCount) {
  if (rgba == nullptr) {
    LogMessage("Can't premult, it's null");
    return;
  }
  for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    const uint32_t alpha = rgba[3];
    for (int channel = 0; channel < 3; ++channel) {
      // Example: channel 200 at alpha 128 gives 200 * 128 / 255 = 100 after truncation; the
      // product is at most 255 * 255, so it cannot overflow.
      rgba[channel] = static_cast<uint8_t>(rgba[channel] * alpha / 255);
    }
  }
}

SoftSurface::~SoftSurface() { FreePixels(); }

void SoftSurface::FreePixels() {
  m_pixels.reset();
  GetDrawingState().imageBytes -= m_countedBytes;
  m_countedBytes = 0;
  // Clearing the flag here ties IsPremultiplied to the buffer now held, not to a freed one.
  m_premultiplied = false;
}

bool SoftSurface::CreateBlank(int32_t width, int32_t height, int32_t type) {
  FreePixels();
  if (width < 1 || height < 1 || width > kMvtxtrMaxSide || height > kMvtxtrMaxSide) {
    LogMessage("SoftSurface: a blank image of %d x %d is refused", width, height);
    m_type = TYPE_NONE;
    return false;
  }
  m_width = width;
  m_height = height;
  m_type = type;
  // Only a surface whose image size is still unset takes the blank size, so a file's picture size,
  // stored before allocation, survives.
  if (m_imageWidth == 0 && m_imageHeight == 0) {
    m_imageWidth = width;
    m_imageHeight = height;
  }
  if (type == TYPE_RGBA) {
    m_bytesPerPixel = 4;
  } else if (type == TYPE_RGB) {
    m_bytesPerPixel = 3;
  }
  // Computed in size_t from unsigned factors; at the 16384 limit with 4 bytes per pixel it is
  // 1073741824, which still fits the int32 count below.
  const size_t bytes = size_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) *
                       static_cast<uint32_t>(m_bytesPerPixel);
  // The nothrow form yields null instead of throwing, so the check below is the failure path.
  m_pixels.reset(new (std::nothrow) uint8_t[bytes]);
  if (m_pixels == nullptr) {
    LogMessage("SoftSurface: no memory for %zu bytes", bytes);
    m_type = TYPE_NONE;
    return false;
  }
  m_pitch = width * m_bytesPerPixel;
  m_countedBytes = static_cast<int32_t>(bytes);
  GetDrawingState().imageBytes += m_countedBytes;
  return true;
}

bool SoftSurface::LoadImageFromMemory(const uint8_t* data, size_t size) {
  FreePixels();
  m_type = TYPE_NONE;
  if (IsJpegData(data, size)) {
    ReportError("Can't open .jpg files unless MV_JPG_SUPPORT is defined and");
    ReportError(
        "we're compiled with the LibJPeg files included. Check MVSimpleApp for an example of how to do "
        "this.");
    return false;
  }
  if (IsMvtxtr(data, size)) {
    return LoadTextureFileData(data, size);
  }
  ReportError("Surface: Unknown file type");
  return false;
}

bool SoftSurface::LoadTextureFileData(const uint8_t* data, size_t size) {
  MvtxtrFile file;
  if (!ReadMvtxtr(data, size, file)) {
    FreePixels();
    m_type = TYPE_NONE;
    return false;
  }
  m_width = file.textureWidth;
  m_height = file.textureHeight;
  m_imageWidth = file.imageWidth;
  m_imageHeight = file.imageHeight;
  // For PVRTC only the sizes change; no pixels are allocated or copied.
  if (file.IsPvrtc()) {
    return true;
  }
  const MvtxtrLevel& level = file.levels[0];
  if (file.pixelFormat == MVTXTR_FORMAT_JPEG && file.IsJpegLevel(level)) {
    // The JPEG level goes back through LoadImageFromMemory, whose JPEG check reports it as
    // unsupported when it recognises the data.
    if (!LoadImageFromMemory(level.data, static_cast<size_t>(level.size))) {
      LogMessage("(Failed to load jpg in SoftSurface)");
      return false;
    }
    return true;
  }
  if (!CreateBlank(m_width, m_height, file.ChannelBytes() == 4 ? TYPE_RGBA : TYPE_RGB)) {
    return false;
  }
  const std::vector<uint8_t> pixels = MvtxtrLevelPixels(file, level);
  std::memcpy(m_pixels.get(), pixels.data(), pixels.size());
  // CreateBlank has just cleared the premultiplied mark, so this premultiplies the fresh copy
  // whenever the flag is on.
  if (m_type == TYPE_RGBA && m_premultiplyOnLoad && !m_premultiplied) {
    PremultiplyAlpha();
  }
  return true;
}

void SoftSurface::PremultiplyAlpha() {
  if (m_type != TYPE_RGBA || m_pixels == nullptr) {
    return;
  }
  PremultiplyPixels(m_pixels.get(), size_t{static_cast<uint32_t>(m_width)} * static_cast<uint32_t>(m_height));
  m_premultiplied = true;
}

bool SoftSurface::SaveAsBMP(const std::string& path) const {
  if ((m_type != TYPE_RGBA && m_type != TYPE_RGB) || m_pixels == nullptr) {
    ReportError("Can only save bmps for RGB and RGBA formats, not 8 bit stuff.");
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(m_width) * m_bytesPerPixel;
  // Rows are padded to a multiple of 4 bytes: a 3-pixel RGB row of 9 bytes takes 12.
  const size_t stride = (rowBytes + 3) & ~size_t{3};
  std::vector<uint8_t> bmp(kBmpHeaderSize + stride * static_cast<size_t>(m_height), 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutU32(bmp, 10, kBmpHeaderSize);
  PutU32(bmp, 14, kBmpInfoHeaderSize);
  PutU32(bmp, 18, static_cast<uint32_t>(m_width));
  // A positive height marks the rows as stored bottom-up, matching the buffer's order.
  PutU32(bmp, 22, static_cast<uint32_t>(m_height));
  PutU16(bmp, 26, 1);
  PutU16(bmp, 28, static_cast<uint16_t>(m_bytesPerPixel * 8));
  for (int32_t row = 0; row < m_height; ++row) {
    const uint8_t* source = m_pixels.get() + static_cast<size_t>(row) * rowBytes;
    uint8_t* target = &bmp[kBmpHeaderSize + static_cast<size_t>(row) * stride];
    for (int32_t x = 0; x < m_width; ++x, source += m_bytesPerPixel, target += m_bytesPerPixel) {
      // BMP stores blue first, so red and blue swap while green and alpha keep their place.
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
      if (m_bytesPerPixel == 4) {
        target[3] = source[3];
      }
    }
  }
  File_Default file;
  if (!file.Open(path, IFile::kModeWrite)) {
    ReportError("Unable to open %s for writing", path.c_str());
    return false;
  }
  const bool written =
      file.Write(bmp.data(), static_cast<int32_t>(bmp.size())) == static_cast<int32_t>(bmp.size());
  // Close runs even after a short write, so the file is closed either way.
  return file.Close() && written;
}
