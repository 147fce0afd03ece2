#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A CPU-side image of 8-bit channels, rows stored bottom-up as in texture files: allocated
// blank or filled from level 0 of an MVTXTR file, premultiplied, written out as a BMP file, and
// uploaded by Surface::UploadSoftSurface. Its bytes count towards the drawing state's image
// total ("M:" of the frame-rate line) while it holds them. No JPEG decoder is part of it.
class SoftSurface {
public:
  enum Type : int32_t {
    TYPE_NONE = 0,  // no pixels
    TYPE_RGBA = 1,  // 4 bytes per pixel
    TYPE_RGB = 2,   // 3 bytes per pixel
  };

  SoftSurface() = default;
  SoftSurface(const SoftSurface&) = delete;
  SoftSurface& operator=(const SoftSurface&) = delete;
  virtual ~SoftSurface();

  // New pixels of width x height (contents undefined) in the type's layout; an unknown type
  // keeps the previous bytes per pixel. The image size takes width and height while it is
  // still 0. False, with a log line, for sizes outside 1 to 16384 or when memory runs out.
  bool CreateBlank(int32_t width, int32_t height, int32_t type);
  // MVTXTR data, through LoadTextureFileData; JPEG data and anything else are refused with an
  // error report. The old pixels are let go first (type none).
  bool LoadImageFromMemory(const uint8_t* data, size_t size);
  // Level 0 of an MVTXTR file: the texture-sized pixels, RGBA when the file uses alpha, else
  // RGB, premultiplied when premultiply-on-load is set. PVRTC files load nothing and succeed.
  bool LoadTextureFileData(const uint8_t* data, size_t size);
  // R, G and B of every RGBA pixel := channel * A / 255; marks the pixels premultiplied.
  void PremultiplyAlpha();
  // Writes an uncompressed BMP (54-byte headers, rows bottom-up as stored, B G R (A) per pixel,
  // each row padded to 4 bytes). Only RGBA and RGB are written; failures are reported.
  bool SaveAsBMP(const std::string& path) const;

  int32_t GetType() const { return m_type; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  int32_t GetBytesPerPixel() const { return m_bytesPerPixel; }
  int32_t GetPitch() const { return m_pitch; }
  uint8_t* GetPixels() { return m_pixels.get(); }
  const uint8_t* GetPixels() const { return m_pixels.get(); }
  // The size of the picture inside the pixels (from the file, or the first blank size).
  int32_t GetImageWidth() const { return m_imageWidth; }
  int32_t GetImageHeight() const { return m_imageHeight; }

  // On by default: RGBA pixels read from a texture file are premultiplied.
  void SetPremultiplyOnLoad(bool on) { m_premultiplyOnLoad = on; }
  // Whether the current pixels have been premultiplied; new pixels start unpremultiplied.
  bool IsPremultiplied() const { return m_premultiplied; }

private:
  void FreePixels();

  int32_t m_type = TYPE_NONE;
  int32_t m_width = 0;
  int32_t m_height = 0;
  std::unique_ptr<uint8_t[]> m_pixels;
  int32_t m_bytesPerPixel = 0;
  int32_t m_pitch = 0;
  int32_t m_countedBytes = 0;
  bool m_premultiplyOnLoad = true;
  bool m_premultiplied = false;
  int32_t m_imageWidth = 0;
  int32_t m_imageHeight = 0;
};

// R, G and B of each of the pixelCount RGBA pixels := channel * A / 255 (integer division).
// Null pixels are logged ("Can't premult, it's null") and left alone.
void PremultiplyPixels(uint8_t* rgba, size_t pixelCount);
