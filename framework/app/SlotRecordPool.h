#pragma once

#include <cstdint>
#include <memory>

// A process-wide array of records that the game reserves at start-up and frees at exit. The
// framework never reads the records; they belong to the game.

// What a record may own; deleted with the record when the record owns it.
class SlotRecordObject {
public:
  virtual ~SlotRecordObject() = default;
};

struct SlotRecord {
  SlotRecord() = default;
  SlotRecord(const SlotRecord&) = delete;
  SlotRecord& operator=(const SlotRecord&) = delete;
  ~SlotRecord();

  SlotRecordObject* object = nullptr;
  bool ownsObject = false;
};

// Makes count zeroed records, freeing any pool made before. A count below 1 makes none.
void AllocateSlotRecordPool(int32_t count);
// Deletes every record (and each object a record owns), then the array.
void FreeSlotRecordPool();

int32_t GetSlotRecordCount();
// The record at index, or null outside the pool.
SlotRecord* GetSlotRecord(int32_t index);
