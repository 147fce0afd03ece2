// Settings file save + load: VariantDB's own format against JSON (nlohmann-json) holding the
// same 10,000 variables, both written to and read back from a file the same way.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/VariantDB.h"
#include "file/FileFunctions.h"

namespace {

constexpr int kVariableCount = 10000;

std::string VariableName(int i) { return "setting" + std::to_string(i); }

// A mix of every kind a settings store holds.
void FillStore(VariantDB& db) {
  for (int i = 0; i < kVariableCount; ++i) {
    Variant* v = db.VarByName(VariableName(i));
    const float f = static_cast<float>(i) * 0.25f;
    // Cycles through seven kinds; for example i = 9 gives case 2, Vec2(2.25, -2.25).
    switch (i % 7) {
      case 0: v->SetFloat(f); break;
      case 1: v->SetText("value number " + std::to_string(i)); break;
      case 2: v->SetVec2(Vec2(f, -f)); break;
      case 3: v->SetVec3(Vec3(f, f + 1, f + 2)); break;
      // The product wraps modulo 2^32; i = 4 gives 10,617,743,044, which wraps to 2,027,808,452.
      case 4: v->SetUInt32(static_cast<uint32_t>(i) * 2654435761u); break;
      case 5: v->SetRect(Rect(f, f + 1, f + 2, f + 3)); break;
      default: v->SetInt32(-i); break;
    }
  }
}

nlohmann::json ToJson(VariantDB& db) {
  nlohmann::json object = nlohmann::json::object();
  std::string name;
  // The cursor is rewound first so the walk starts at the first variable; NextVarAtCursor fills
  // name and returns null at the end.
  db.RewindVarCursor();
  while (Variant* v = db.NextVarAtCursor(name)) {
    switch (v->GetKind()) {
      case VARIANT_FLOAT: object[name] = v->GetFloat(); break;
      case VARIANT_TEXT: object[name] = v->GetText(); break;
      // Vectors and rectangles become JSON arrays of their components.
      case VARIANT_VEC2: object[name] = {v->GetVec2().x, v->GetVec2().y}; break;
      case VARIANT_VEC3: object[name] = {v->GetVec3().x, v->GetVec3().y, v->GetVec3().z}; break;
      case VARIANT_UINT32: object[name] = v->GetUInt32(); break;
      case VARIANT_RECT: {
        const Rect& r = v->GetRect();
        object[name] = {r.left, r.top, r.right, r.bottom};
        break;
      }
      // Int32 is the only kind FillStore writes that the cases above do not cover.
      default: object[name] = v->GetInt32(); break;
    }
  }
  return object;
}

// A folder of the benchmark's own, removed when the benchmark ends.
class ScratchFolder {
public:
  ScratchFolder() : m_path(std::filesystem::temp_directory_path() / "corvel-bench") {
    // Succeeds if the folder already exists; this overload throws on failure.
    std::filesystem::create_directories(m_path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(m_path, ignored);
  }
  std::string File(const char* name) const { return (m_path / name).string(); }

private:
  std::filesystem::path m_path;
};

void BM_SettingsSaveLoad_VariantDB(benchmark::State& state) {
  ScratchFolder folder;
  const std::string path = folder.File("save.dat");
  VariantDB source;
  FillStore(source);
  size_t bytes = 0;
  // Each pass saves the whole store, then loads it into a fresh VariantDB; a failure stops the
  // loop with an error.
  for (auto _ : state) {
    if (!source.Save(path, false)) {
      state.SkipWithError("save failed");
      break;
    }
    VariantDB loaded;
    bool found = true;
    // Loading counts only when LoadFile succeeds and also reports the file as found.
    if (!loaded.LoadFile(path, &found) || !found) {
      state.SkipWithError("load failed");
      break;
    }
    // Looks up the last variable written, so the loaded data is used.
    benchmark::DoNotOptimize(loaded.FindVar("setting9999"));
    // Measured on each pass; the counter reports the size from the last one.
    bytes = std::filesystem::file_size(path);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SettingsSaveLoad_VariantDB)->Unit(benchmark::kMillisecond);

void BM_SettingsSaveLoad_Json(benchmark::State& state) {
  ScratchFolder folder;
  const std::string path = folder.File("save.json");
  VariantDB source;
  FillStore(source);
  // Built once, outside the loop, so only dump, write, read and parse are timed, not the
  // conversion from VariantDB.
  const nlohmann::json document = ToJson(source);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = document.dump();
    if (!WriteFileReplacing(path, text.data(), text.size())) {
      state.SkipWithError("save failed");
      break;
    }
    std::unique_ptr<uint8_t[]> read;
    int32_t readSize = 0;
    if (ReadWholeFile(path, read, readSize) != FileReadResult::kRead) {
      state.SkipWithError("load failed");
      break;
    }
    const nlohmann::json loaded = nlohmann::json::parse(read.get(), read.get() + readSize);
    benchmark::DoNotOptimize(loaded.find("setting9999"));
    // The text's size equals the bytes written to the file.
    bytes = text.size();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SettingsSaveLoad_Json)->Unit(benchmark::kMillisecond);

}  // namespace
