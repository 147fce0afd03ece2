/*
 * Holds a tagged value: numbers, vectors and rectangles sit in an inline union sized by
 * VariantKindSize, while text, an entity or component pointer and a change signal sit in extras
 * made on demand. Each setter writes the kind and value first and then calls FireChanged, which
 * emits the change signal with a flag that DropExtras sets, so callers learn when a listener
 * destroyed the Variant. ToText, Interpolate and WriteSaveRecord read the value by its kind.
 */
#include "core/Variant.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "core/Color.h"
#include "core/GeometryText.h"
#include "core/InterpolationCurve.h"
#include "core/Serializers.h"
#include "core/TextFormat.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// Truncates toward zero and keeps the low 32 bits, going through 64 bits so that values
// beyond the 32-bit range (or NaN) never make the float-to-integer conversion undefined.
uint32_t TruncateToLow32Bits(float value) {
  // This is just under 2^63 as a float. NaN and infinities fail the test and give 0, while 5e9
  // passes through int64 as 5000000000 and keeps its low bits, 705032704.
  constexpr float kInt64Limit = 9.2233720e18f;
  if (!(value > -kInt64Limit && value < kInt64Limit)) {
    return 0;
  }
  return static_cast<uint32_t>(static_cast<int64_t>(value));
}

void AppendBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// The value's bytes are appended as they lie in memory, in the host's byte order.
void AppendU32(std::vector<uint8_t>& out, uint32_t value) { AppendBytes(out, &value, sizeof value); }

}  // namespace

// Two to a cache line: what a walk through the tree fetches of a store is mostly its Variants.
static_assert(sizeof(Variant) == 32, "a Variant keeps its kind, its value and a pointer to the rest");

uint32_t VariantKindSize(uint32_t kind) {
  switch (kind) {
    case VARIANT_FLOAT:
    case VARIANT_UINT32:
    case VARIANT_INT32: return 4;
    case VARIANT_VEC2: return 8;
    case VARIANT_VEC3: return 12;
    case VARIANT_RECT: return 16;
    // Zero for text, pointers and unknown kinds: SetFromBytes then copies nothing, and
    // WriteSaveRecord skips every non-text kind of size zero.
    default: return 0;
  }
}

const std::string& Variant::GetText() const {
  // A static empty string keeps the returned reference valid for a Variant without extras.
  static const std::string kNoText;
  return m_extras != nullptr ? m_extras->text : kNoText;
}

void Variant::CopyTextAndPointer(const Variant& other) {
  // No pointer and an empty text are what a Variant without extras reads: nothing to make.
  if (m_extras == nullptr && other.Pointer() == nullptr && other.GetText().empty()) {
    return;
  }
  // Once extras exist, both fields are overwritten even with null or empty, so no earlier text or
  // pointer lingers.
  Extras& extras = MakeExtras();
  extras.pointer = other.Pointer();
  extras.text = other.GetText();
}

void Variant::DropExtras() {
  // Listeners still to come in a running emission must not get this Variant.
  if (m_extras->changeSignal) {
    m_extras->changeSignal->disconnect_all_slots();
  }
  // An emission running in FireChanged on this Variant then sees its flag set and returns false
  // without touching the extras freed below.
  if (m_extras->destroyedWhileFiring) {
    *m_extras->destroyedWhileFiring = true;
  }
  m_extras.reset();
}

void Variant::BecomeZero(uint32_t kind) {
  m_kind = kind;
  // Only the inline value is zeroed; any text or pointer in the extras stays.
  m_value = Value();
  FireChanged();
}

void Variant::SetFloat(float value) {
  m_kind = VARIANT_FLOAT;
  m_value.f = value;
  FireChanged();
}

void Variant::SetText(const std::string& value) {
  m_kind = VARIANT_TEXT;
  std::string& text = MakeExtras().text;
  // This guards self-assignment such as v.SetText(v.GetText()), where GetText returns the very
  // string in the extras.
  if (&value != &text) {
    text = value;
  }
  FireChanged();
}

void Variant::SetVec2(const Vec2& value) {
  m_kind = VARIANT_VEC2;
  m_value.vec2 = value;
  FireChanged();
}

void Variant::SetVec3(const Vec3& value) {
  m_kind = VARIANT_VEC3;
  m_value.vec3 = value;
  FireChanged();
}

void Variant::SetUInt32(uint32_t value) {
  m_kind = VARIANT_UINT32;
  m_value.u32 = value;
  FireChanged();
}

void Variant::SetInt32(int32_t value) {
  m_kind = VARIANT_INT32;
  m_value.i32 = value;
  FireChanged();
}

void Variant::SetRect(const Rect& value) {
  m_kind = VARIANT_RECT;
  m_value.rect = value;
  FireChanged();
}

void Variant::SetEntity(Entity* value) {
  m_kind = VARIANT_ENTITY;
  MakeExtras().pointer = value;
  FireChanged();
}

void Variant::SetComponent(EntityComponent* value) {
  m_kind = VARIANT_COMPONENT;
  MakeExtras().pointer = value;
  FireChanged();
}

void Variant::SetFromBytes(uint32_t kind, const void* bytes) {
  m_kind = kind;
  // A kind of size zero copies nothing and keeps the old value bytes under the new kind.
  std::memcpy(&m_value, bytes, VariantKindSize(kind));
  FireChanged();
}

void Variant::Assign(const Variant& other) {
  // Unlike Replace, only the part that the other's kind uses is copied, and text or a pointer
  // already in the extras stays. An unknown kind changes nothing and only fires.
  switch (other.m_kind) {
    case VARIANT_FLOAT:
    case VARIANT_VEC2:
    case VARIANT_VEC3:
    case VARIANT_UINT32:
    case VARIANT_RECT:
    case VARIANT_INT32:
      m_kind = other.m_kind;
      std::memcpy(&m_value, &other.m_value, VariantKindSize(other.m_kind));
      break;
    case VARIANT_ENTITY:
    case VARIANT_COMPONENT:
      m_kind = other.m_kind;
      MakeExtras().pointer = other.Pointer();
      break;
    case VARIANT_TEXT:
      m_kind = VARIANT_TEXT;
      if (&other != this) {
        MakeExtras().text = other.GetText();
      }
      break;
    default: FireChanged(); return;
  }
  if (FireChanged()) {
    FireChanged();
  }
}

void Variant::Replace(const Variant& other) {
  m_kind = other.m_kind;
  // The whole union is copied whatever the kind; the change signal is not copied and stays this
  // Variant's own.
  m_value = other.m_value;
  if (&other != this) {
    CopyTextAndPointer(other);
  }
  FireChanged();
}

VariantChangeSignal& Variant::ChangeSignal() {
  // Asking for the signal always makes the extras, even for a numeric Variant.
  Extras& extras = MakeExtras();
  if (!extras.changeSignal) {
    extras.changeSignal = std::make_unique<VariantChangeSignal>();
  }
  return *extras.changeSignal;
}

void Variant::ResetKindAndSignal() {
  m_kind = VARIANT_UNSET;
  if (HasChangeSignal()) {
    m_extras->changeSignal->disconnect_all_slots();
    m_extras->changeSignal.reset();
  }
}

bool Variant::FireChanged() {
  if (!HasChangeSignal()) {
    return true;
  }
  // A listener may reset the signal or destroy this Variant (say, by deleting the entity that
  // owns it); the signal outlives the emission, and the flag tells the caller to stop.
  Extras& extras = *m_extras;
  bool destroyed = false;
  // Each emission saves the flag of any emission it runs inside and points the extras at its own
  // flag. When the Variant is destroyed, the enclosing flag is set too, so every level returns
  // false and none touches the freed extras.
  bool* const enclosingFlag = std::exchange(extras.destroyedWhileFiring, &destroyed);
  (*extras.changeSignal)(this);
  if (destroyed) {
    if (enclosingFlag) {
      *enclosingFlag = true;
    }
    return false;
  }
  extras.destroyedWhileFiring = enclosingFlag;
  return true;
}

std::string Variant::ToText() const {
  switch (m_kind) {
    case VARIANT_FLOAT: return FloatToText(m_value.f);
    case VARIANT_TEXT: return GetText();
    case VARIANT_VEC2: return Vec2ToText(m_value.vec2);
    case VARIANT_VEC3: return Vec3ToText(m_value.vec3);
    case VARIANT_UINT32: return UIntToText(m_value.u32);
    case VARIANT_INT32: return IntToText(m_value.i32);
    case VARIANT_RECT: return RectToText(m_value.rect);
    case VARIANT_ENTITY: return "An entity";
    case VARIANT_COMPONENT: return "A component";
    default: return "Unknown";
  }
}

void Variant::Interpolate(const Variant& from, Variant& to, float t, uint32_t interpolation) {
  // The result is from + (to - from) * shaped: from 10, to 20 and a shaped value of 0.25 give
  // 12.5. The kind comes from from, and to is read through its getters.
  const float shaped = ShapeInterpolation(t, interpolation);
  switch (from.m_kind) {
    case VARIANT_FLOAT: {
      const float a = from.m_value.f;
      m_value.f = a + (to.GetFloat() - a) * shaped;
      break;
    }
    case VARIANT_VEC2: {
      const Vec2 a = from.m_value.vec2;
      const Vec2& b = to.GetVec2();
      m_value.vec2 = Vec2(a.x + (b.x - a.x) * shaped, a.y + (b.y - a.y) * shaped);
      break;
    }
    case VARIANT_UINT32: {
      const uint32_t a = from.m_value.u32;
      const uint32_t b = to.GetUInt32();
      if (IsColorInterpolation(interpolation)) {
        m_value.u32 = LerpColor(a, b, shaped);
      } else {
        const float fa = static_cast<float>(a);
        m_value.u32 = TruncateToLow32Bits(fa + (static_cast<float>(b) - fa) * shaped);
      }
      break;
    }
    case VARIANT_INT32: {
      const float a = static_cast<float>(from.m_value.i32);
      // From -3 to 4 at 0.5 gives 0.5, which is truncated toward zero to 0.
      const float b = static_cast<float>(to.GetInt32());
      m_value.i32 = static_cast<int32_t>(TruncateToLow32Bits(a + (b - a) * shaped));
      break;
    }
    // Vec3, rect, text and pointer kinds end here; the Variant keeps its kind and value and fires
    // nothing.
    default: ReportError("Interpolate: Don't handle this combination yet"); return;
  }
  m_kind = from.m_kind;
  FireChanged();
}

void Variant::WriteSaveRecord(std::vector<uint8_t>& out, const std::string& name) const {
  const std::string& text = GetText();
  // Size zero, from an empty text or from a kind without inline bytes such as a pointer, skips the
  // whole record.
  const size_t valueSize = m_kind == VARIANT_TEXT ? text.size() : VariantKindSize(m_kind);
  if (valueSize == 0) {
    LogMessage("Warning: Not going to save variant %s because it was never actually set a value",
               name.c_str());
    return;
  }
  AppendU32(out, m_kind);
  WriteLengthPrefixedText(name, out);
  if (m_kind == VARIANT_TEXT) {
    WriteLengthPrefixedText(text, out);
  } else {
    AppendBytes(out, &m_value, valueSize);
  }
}
