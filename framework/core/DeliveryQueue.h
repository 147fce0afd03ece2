#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Message;

// The messages of one clock in the order they are due: by delivery tick, and among equal ticks
// in the order queued. Messages that share a tick wait in one bucket, a list in queue order, and
// only the buckets are kept in a heap: queuing costs a lookup of the tick, and delivery walks a
// bucket front to back, knowing which messages come next. Emptied buckets keep their storage
// for the ticks to come, so that a queue that has grown allocates nothing more.
class DeliveryQueue {
public:
  bool IsEmpty() const { return m_heap.empty(); }
  // The delivery tick of the message due first; the queue must not be empty.
  uint32_t FrontTick() const { return m_heap.front().tick; }
  // The message that many places behind the first one in its bucket, or null.
  const Message* Peek(size_t behind) const;

  // Queues the message behind every one whose delivery tick is less than or equal to the given.
  void Push(Message* message, uint32_t deliveryTick);
  // Takes out the message due first; the queue must not be empty.
  Message* PopFront();
  // Takes out every message for which matches is true, appending it to removed.
  template <typename Matches>
  void RemoveIf(const Matches& matches, std::vector<Message*>& removed);

private:
  struct Bucket {
    std::vector<Message*> messages;  // those before head have been taken out
    size_t head = 0;
  };
  struct HeapEntry {
    uint32_t tick;
    uint32_t bucket;
  };
  // The heap's order, for the standard heap functions: true when a is due after b.
  static bool DueAfter(const HeapEntry& a, const HeapEntry& b) { return a.tick > b.tick; }

  const Bucket& FrontBucket() const { return m_buckets[m_heap.front().bucket]; }
  // Drops the buckets left empty and makes the heap again.
  void RebuildAfterRemoval();
  // Empties the bucket of the entry and keeps it for reuse; the heap is left to the caller.
  void Recycle(const HeapEntry& entry);

  // Buckets in use are named by the heap and the map; the others wait in m_spareBuckets.
  std::vector<Bucket> m_buckets;
  std::vector<uint32_t> m_spareBuckets;
  std::vector<HeapEntry> m_heap;
  std::unordered_map<uint32_t, uint32_t> m_bucketOfTick;
};

template <typename Matches>
void DeliveryQueue::RemoveIf(const Matches& matches, std::vector<Message*>& removed) {
  const size_t before = removed.size();
  for (const HeapEntry& entry : m_heap) {
    Bucket& bucket = m_buckets[entry.bucket];
    size_t kept = bucket.head;
    for (size_t index = bucket.head; index < bucket.messages.size(); ++index) {
      Message* message = bucket.messages[index];
      if (matches(*message)) {
        removed.push_back(message);
      } else {
        bucket.messages[kept++] = message;
      }
    }
    bucket.messages.resize(kept);
  }
  if (removed.size() != before) {
    RebuildAfterRemoval();
  }
}
