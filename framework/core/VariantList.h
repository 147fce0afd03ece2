#pragma once

#include <cstddef>

#include "core/Variant.h"

// The argument list of every named function: exactly seven Variants, an unset one counting as
// an absent argument. Functions read their arguments from the front.
class VariantList {
public:
  static constexpr int kSize = 7;

  VariantList() = default;
  // Copies each Variant whole; the copies have no signals.
  VariantList(const VariantList& other) = default;
  VariantList& operator=(const VariantList&) = delete;

  Variant& Get(int index) { return m_variants[index]; }
  const Variant& Get(int index) const { return m_variants[index]; }
  Variant& operator[](int index) { return m_variants[index]; }
  const Variant& operator[](int index) const { return m_variants[index]; }

  // Copies each Variant whole (kind, pointer, value, text) and fires its signal once.
  void Assign(const VariantList& other);

  // Copies Variants first..6 whole to positions 0..6-first of target, firing each; positions
  // beyond keep what they held. A first index of 7 or more copies nothing.
  void CopyTailTo(VariantList& target, int first) const;

  // Fills the list from the byte encoding that game packets carry:
  //   count (1 byte), then count entries of index (1 byte, 0..6), kind (1 byte), payload:
  //   float 4, text (uint32 length + bytes), Vec2 8, Vec3 12, uint32 4, Rect 16, int32 4.
  // On success returns true and the bytes consumed. A truncated entry, an index above 6 or a
  // kind without an encoding logs, returns false with consumed 0, and reads nothing past size;
  // the entries before it stay set.
  bool ReadFromBytes(const void* bytes, size_t size, size_t& consumed);

private:
  Variant m_variants[kSize];
};

VariantList MakeVariantList1(const Variant& v0);
VariantList MakeVariantList2(const Variant& v0, const Variant& v1);
VariantList MakeVariantList3(const Variant& v0, const Variant& v1, const Variant& v2);
VariantList MakeVariantList4(const Variant& v0, const Variant& v1, const Variant& v2, const Variant& v3);
// The arguments of a named function that may be fired without a list: a copy of the list, or a
// list of unset items for none.
VariantList ArgumentsOf(const VariantList* arguments);
