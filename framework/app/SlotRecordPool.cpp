/*
 * Holds the records in one process-wide vector of unique_ptr, so clearing the vector runs each
 * record's destructor.
 */
#include "app/SlotRecordPool.h"

#include <vector>

namespace {

std::vector<std::unique_ptr<SlotRecord>> g_records;

}  // namespace

SlotRecord::~SlotRecord() {
  // A record deletes its object only when it owns it; otherwise the object outlives the record.
  if (ownsObject) {
    delete object;
  }
}

void AllocateSlotRecordPool(int32_t count) {
  // Freeing first means a second allocation replaces the pool and never grows it.
  FreeSlotRecordPool();
  for (int32_t i = 0; i < count; ++i) {
    g_records.push_back(std::make_unique<SlotRecord>());
  }
}

void FreeSlotRecordPool() { g_records.clear(); }

int32_t GetSlotRecordCount() { return static_cast<int32_t>(g_records.size()); }

SlotRecord* GetSlotRecord(int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < g_records.size()
             ? g_records[static_cast<size_t>(index)].get()
             : nullptr;
}
