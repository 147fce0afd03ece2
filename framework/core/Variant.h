#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/Signal.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

class Entity;
class EntityComponent;
class Variant;

// The numbers are stored in files and packets and must not change.
enum VariantKind : uint32_t {
  VARIANT_UNSET = 0,
  VARIANT_FLOAT = 1,
  VARIANT_TEXT = 2,
  VARIANT_VEC2 = 3,
  VARIANT_VEC3 = 4,
  VARIANT_UINT32 = 5,
  VARIANT_ENTITY = 6,
  VARIANT_COMPONENT = 7,
  VARIANT_RECT = 8,
  VARIANT_INT32 = 9,
};

// Bytes of the fixed-size kinds' values; 0 for every other number, text included.
uint32_t VariantKindSize(uint32_t kind);

// Fired with the changed Variant. Any callable may listen; to make one Variant follow another:
//   source.ChangeSignal().connect([&follower](Variant* v) { follower.Assign(*v); });
using VariantChangeSignal = Signal<void(Variant*)>;

// The framework's one typed value: a kind, a value of that kind, and a change signal that is
// created the first time somebody asks for it.
//
// A Variant is 32 bytes, so that the variables that a component reads every frame lie two to a
// cache line; the text, the pointer of the pointer kinds and the signal live apart, made on first
// use (see Extras).
class Variant {
public:
  Variant() = default;
  // Copies kind, pointer, value and text; the copy has no signal of its own.
  Variant(const Variant& other) : m_kind(other.m_kind), m_value(other.m_value) {
    if (other.m_extras != nullptr) {
      CopyTextAndPointer(other);
    }
  }
  Variant& operator=(const Variant&) = delete;
  ~Variant() {
    if (m_extras != nullptr) {
      DropExtras();
    }
  }

  explicit Variant(float value) { SetFloat(value); }
  explicit Variant(const std::string& value) { SetText(value); }
  explicit Variant(const char* value) { SetText(value); }
  explicit Variant(const Vec2& value) { SetVec2(value); }
  explicit Variant(const Vec3& value) { SetVec3(value); }
  explicit Variant(uint32_t value) { SetUInt32(value); }
  explicit Variant(int32_t value) { SetInt32(value); }
  explicit Variant(const Rect& value) { SetRect(value); }
  explicit Variant(Entity* value) { SetEntity(value); }
  explicit Variant(EntityComponent* value) { SetComponent(value); }

  uint32_t GetKind() const { return m_kind; }
  bool IsSet() const { return m_kind != VARIANT_UNSET; }

  // References into the stored value, for reading or changing it in place (a change made
  // through the reference fires nothing). An unset Variant first becomes a zero of the
  // accessor's kind and fires its signal; a Variant of another kind is read as stored.
  float& GetFloat() { return ValueAs(VARIANT_FLOAT, m_value.f); }
  Vec2& GetVec2() { return ValueAs(VARIANT_VEC2, m_value.vec2); }
  Vec3& GetVec3() { return ValueAs(VARIANT_VEC3, m_value.vec3); }
  uint32_t& GetUInt32() { return ValueAs(VARIANT_UINT32, m_value.u32); }
  int32_t& GetInt32() { return ValueAs(VARIANT_INT32, m_value.i32); }
  Rect& GetRect() { return ValueAs(VARIANT_RECT, m_value.rect); }
  // The text field, whatever the kind; nothing is converted. The reference stays good for the
  // Variant's life.
  std::string& GetText() { return MakeExtras().text; }
  const std::string& GetText() const;
  Entity* GetEntity() const { return m_kind == VARIANT_ENTITY ? static_cast<Entity*>(Pointer()) : nullptr; }
  EntityComponent* GetComponent() const {
    return m_kind == VARIANT_COMPONENT ? static_cast<EntityComponent*>(Pointer()) : nullptr;
  }

  // Each stores the kind and the value, then fires the change signal once. The text field
  // survives a change to another kind.
  void SetFloat(float value);
  void SetText(const std::string& value);
  void SetVec2(const Vec2& value);
  void SetVec3(const Vec3& value);
  void SetUInt32(uint32_t value);
  void SetInt32(int32_t value);
  void SetRect(const Rect& value);
  void SetEntity(Entity* value);
  void SetComponent(EntityComponent* value);

  void Set(float value) { SetFloat(value); }
  void Set(const std::string& value) { SetText(value); }
  void Set(const char* value) { SetText(value); }
  void Set(const Vec2& value) { SetVec2(value); }
  void Set(const Vec3& value) { SetVec3(value); }
  void Set(uint32_t value) { SetUInt32(value); }
  void Set(int32_t value) { SetInt32(value); }
  void Set(const Rect& value) { SetRect(value); }
  void Set(Entity* value) { SetEntity(value); }
  void Set(EntityComponent* value) { SetComponent(value); }

  // Takes the other's kind and value (its text only for the text kind). Listeners hear the
  // store and then once more at the end; from an unset source only the final call, with this
  // Variant unchanged.
  void Assign(const Variant& other);

  // Takes kind, pointer, value and text whole, then fires once.
  void Replace(const Variant& other);

  VariantChangeSignal& ChangeSignal();
  bool HasChangeSignal() const { return m_extras != nullptr && m_extras->changeSignal != nullptr; }
  // Makes the Variant unset and drops its change signal with every connection; the text stays.
  void ResetKindAndSignal();

  std::string ToText() const;

  // Sets this Variant between from (t = 0) and to (t = 1) along the curve of the given number
  // (0 linear ... 8 linear per colour channel); see InterpolationCurve.
  void Interpolate(const Variant& from, Variant& to, float t, uint32_t interpolation);

  // Reads the value of a fixed-size kind (VariantKindSize bytes, little-endian), then fires.
  void SetFromBytes(uint32_t kind, const void* bytes);
  // The value of a fixed-size kind as stored in files and packets.
  const void* ValueBytes() const { return &m_value; }

  // Appends this Variant's record of the settings file under the name (see VariantDB). A
  // Variant without a value to store (unset, a pointer kind, an empty text) logs a warning and
  // appends nothing.
  void WriteSaveRecord(std::vector<uint8_t>& out, const std::string& name) const;

private:
  // 16 bytes; each kind's value is laid from the start.
  union Value {
    Value() : raw{} {}
    float raw[4];
    float f;
    Vec2 vec2;
    Vec3 vec3;
    uint32_t u32;
    int32_t i32;
    Rect rect;
  };

  // What most Variants never use: kept out of the Variant's own bytes. Once made, it lives as long
  // as the Variant, so that references to the text stay good.
  struct Extras {
    std::string text;
    void* pointer = nullptr;
    std::unique_ptr<VariantChangeSignal> changeSignal;
    // Set while the signal fires: a listener that destroys the Variant raises the flag.
    bool* destroyedWhileFiring = nullptr;
  };

  Extras& MakeExtras() {
    if (m_extras == nullptr) {
      m_extras = std::make_unique<Extras>();
    }
    return *m_extras;
  }
  void* Pointer() const { return m_extras != nullptr ? m_extras->pointer : nullptr; }
  // Takes the other's text and pointer, making the extras only when there is something to keep.
  void CopyTextAndPointer(const Variant& other);
  void DropExtras();

  // Read in place every frame, so the common case, a Variant that has its kind, is inline.
  template <typename T>
  T& ValueAs(uint32_t kind, T& member) {
    if (m_kind == VARIANT_UNSET) {
      BecomeZero(kind);
    }
    return member;
  }
  // Makes an unset Variant a zero of the kind and fires.
  void BecomeZero(uint32_t kind);
  // False when a listener destroyed this Variant: the caller must not touch it again.
  bool FireChanged();

  uint32_t m_kind = VARIANT_UNSET;
  Value m_value;
  std::unique_ptr<Extras> m_extras;
};
