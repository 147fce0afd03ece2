/*
 * Copies between seven-slot argument lists and reads lists from packet bytes. Every copy goes
 * through Variant::Replace, so each target slot takes kind, pointer, value and text and fires
 * once. ReadFromBytes walks the encoding with a ByteReader and checks each entry's kind and index
 * before writing its slot. It reports consumed bytes only on full success. The MakeVariantListN
 * helpers and ArgumentsOf build fresh lists for callers.
 */
#include "core/VariantList.h"

#include <initializer_list>

#include "core/ByteReader.h"
#include "runtime/LogMessage.h"

namespace {

// Fills slots from the front in order, and slots not given stay unset. The helpers pass at most
// four items, inside the seven slots.
VariantList MakeVariantList(std::initializer_list<const Variant*> items) {
  VariantList list;
  int index = 0;
  for (const Variant* item : items) {
    list[index++].Replace(*item);
  }
  return list;
}

// Text has its length-prefixed encoding. Any other kind needs a nonzero fixed size, so unset and
// unknown numbers are refused.
bool HasByteEncoding(uint32_t kind) { return kind == VARIANT_TEXT || VariantKindSize(kind) != 0; }

}  // namespace

void VariantList::Assign(const VariantList& other) {
  for (int i = 0; i < kSize; ++i) {
    m_variants[i].Replace(other.m_variants[i]);
  }
}

void VariantList::CopyTailTo(VariantList& target, int first) const {
  for (int i = first; i < kSize; ++i) {
    target.m_variants[i - first].Replace(m_variants[i]);
  }
}

bool VariantList::ReadFromBytes(const void* bytes, size_t size, size_t& consumed) {
  consumed = 0;
  ByteReader reader(bytes, size);
  uint8_t count = 0;
  if (!reader.ReadU8(count)) {
    LogMessage("VariantList: no entry count");
    return false;
  }
  // The count is one byte, so a list carries at most 255 entries. A later entry for the same index
  // overwrites the earlier one.
  for (int entry = 0; entry < count; ++entry) {
    uint8_t index = 0;
    uint8_t kind = 0;
    if (!reader.ReadU8(index) || !reader.ReadU8(kind)) {
      LogMessage("VariantList: entry %d is truncated", entry);
      return false;
    }
    if (!HasByteEncoding(kind)) {
      LogMessage("unknown var type");
      return false;
    }
    if (index >= kSize) {
      LogMessage("VariantList: entry %d names item %d of %d", entry, index, kSize);
      return false;
    }
    if (kind == VARIANT_TEXT) {
      uint32_t length = 0;
      std::string text;
      if (!reader.ReadU32(length) || !reader.ReadText(text, length)) {
        LogMessage("VariantList: text of entry %d runs past the end", entry);
        return false;
      }
      m_variants[index].SetText(text);
    } else {
      uint8_t value[16];
      if (!reader.ReadRaw(value, VariantKindSize(kind))) {
        LogMessage("VariantList: value of entry %d runs past the end", entry);
        return false;
      }
      m_variants[index].SetFromBytes(kind, value);
    }
  }
  // The position after the last entry, so the caller can find whatever follows the list in the
  // packet.
  consumed = reader.Position();
  return true;
}

VariantList MakeVariantList1(const Variant& v0) { return MakeVariantList({&v0}); }

VariantList MakeVariantList2(const Variant& v0, const Variant& v1) { return MakeVariantList({&v0, &v1}); }

VariantList MakeVariantList3(const Variant& v0, const Variant& v1, const Variant& v2) {
  return MakeVariantList({&v0, &v1, &v2});
}

VariantList MakeVariantList4(const Variant& v0, const Variant& v1, const Variant& v2, const Variant& v3) {
  return MakeVariantList({&v0, &v1, &v2, &v3});
}

VariantList ArgumentsOf(const VariantList* arguments) {
  return arguments != nullptr ? *arguments : VariantList();
}
