// Fuzzes the MVFONT reader, the limit its headers set, and a font loaded from the input (its
// texture made on the recording GPU backend): drawing, measuring, counting and wrapping a text
// with markup, newlines, spaces and codes outside any font.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "file/FileSource.h"
#include "file/FileSourceList.h"
#include "font/MVFont.h"
#include "font/MvfontFile.h"
#include "graphics/RenderBatcher.h"
#include "graphics/gpu/Gpu.h"

namespace {

constexpr char kFontName[] = "fuzz.mvfont";

// Serves the current input as the font file.
class InputSource : public FileSource {
public:
  void Set(const uint8_t* data, size_t size) {
    m_data = data;
    m_size = size;
  }
  std::unique_ptr<uint8_t[]> LoadWholeFile(const std::string& name, int32_t& size) override {
    if (name != kFontName) {
      return nullptr;
    }
    auto buffer = std::make_unique<uint8_t[]>(m_size + 1);
    if (m_size > 0) {
      std::memcpy(buffer.get(), m_data, m_size);
    }
    buffer[m_size] = 0;
    size = static_cast<int32_t>(m_size);
    return buffer;
  }
  bool FileExists(const std::string& name) override { return name == kFontName; }

private:
  const uint8_t* m_data = nullptr;
  size_t m_size = 0;
};

bool StartRecordingGpu() {
  gpu::UseRecordingBackend(true);
  gpu::InitRecord init;
  init.type = gpu::RendererType::None;
  return gpu::Init(init);
}

InputSource& Source() {
  static InputSource* source = [] {
    auto* created = new InputSource;
    FileSourceList::Instance().AddSource(created);
    return created;
  }();
  return *source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool gpuStarted = StartRecordingGpu();
  MvfontMostFileBytes(data, size);
  MvfontFile file;
  if (ReadMvfont("fuzz", data, size, file) &&
      (file.texture + file.textureSize != data + size || file.textureSize == 0)) {
    __builtin_trap();  // the texture is the non-empty rest of the input, after the tables
  }
  if (!gpuStarted || size > static_cast<size_t>(INT32_MAX)) {
    return 0;
  }
  Source().Set(data, size);
  MVFont font;
  if (font.LoadFromFile(kFontName, false)) {
    const std::string text = "Av`1x``y`2 z\n`` \xC3\xA9\xEF\xBF\xBD\x01\xFF q`";
    RenderBatcher batcher;
    font.DrawText(3, 4, text, 1.5f, 0xFFFFFFFF, nullptr, &batcher);
    font.DrawByteText(3, 4, text, 1, 0x336699FF, nullptr, &batcher);
    font.CountCharsWithinWidth(20, text, 1);
    std::deque<std::string> lines;
    Vec2 wrapped;
    font.MeasureTextAndAddByLinesIntoDeque(8, text, &lines, 1, wrapped);
  }
  gpu::Frame();
  return 0;
}
