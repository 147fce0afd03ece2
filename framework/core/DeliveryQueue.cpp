/*
 * The map finds a bucket by its tick, the heap of (tick, bucket) pairs orders the buckets, and
 * each bucket's head marks how far it has been drained. Push, PopFront and RemoveIf keep the map
 * and the heap naming the same live buckets, and Recycle puts emptied buckets on the spare list.
 */
#include "core/DeliveryQueue.h"

#include <algorithm>

const Message* DeliveryQueue::Peek(size_t behind) const {
  const Bucket& bucket = FrontBucket();
  // Messages before head are already taken, so the count starts at head. Looking past the end of
  // this bucket gives null even when later ticks hold more. The queue must not be empty.
  const size_t index = bucket.head + behind;
  return index < bucket.messages.size() ? bucket.messages[index] : nullptr;
}

void DeliveryQueue::Push(Message* message, uint32_t deliveryTick) {
  // try_emplace inserts tick -> 0 only for a new tick; the 0 is replaced below by a real bucket
  // index.
  const auto [found, isNew] = m_bucketOfTick.try_emplace(deliveryTick, 0);
  if (isNew) {
    if (m_spareBuckets.empty()) {
      // A fresh bucket goes onto the spare list first, so both cases take the same pop below.
      m_spareBuckets.push_back(static_cast<uint32_t>(m_buckets.size()));
      m_buckets.emplace_back();
    }
    found->second = m_spareBuckets.back();
    m_spareBuckets.pop_back();
    m_heap.push_back(HeapEntry{deliveryTick, found->second});
    std::push_heap(m_heap.begin(), m_heap.end(), DueAfter);
  }
  m_buckets[found->second].messages.push_back(message);
}

Message* DeliveryQueue::PopFront() {
  Bucket& bucket = m_buckets[m_heap.front().bucket];
  Message* front = bucket.messages[bucket.head++];
  if (bucket.head == bucket.messages.size()) {
    // The bucket is recycled while it is still at the front, before pop_heap moves that entry to
    // the back.
    Recycle(m_heap.front());
    std::pop_heap(m_heap.begin(), m_heap.end(), DueAfter);
    m_heap.pop_back();
  }
  return front;
}

void DeliveryQueue::RebuildAfterRemoval() {
  // The partition puts buckets that still hold messages first, but it breaks the heap order, so
  // make_heap restores it after the emptied ones are recycled and erased.
  const auto emptied = std::partition(m_heap.begin(), m_heap.end(), [this](const HeapEntry& entry) {
    const Bucket& bucket = m_buckets[entry.bucket];
    return bucket.head < bucket.messages.size();
  });
  std::for_each(emptied, m_heap.end(), [this](const HeapEntry& entry) { Recycle(entry); });
  m_heap.erase(emptied, m_heap.end());
  std::make_heap(m_heap.begin(), m_heap.end(), DueAfter);
}

void DeliveryQueue::Recycle(const HeapEntry& entry) {
  Bucket& bucket = m_buckets[entry.bucket];
  bucket.messages.clear();
  bucket.head = 0;
  m_spareBuckets.push_back(entry.bucket);
  // The tick leaves the map, so a later Push at that tick makes a fresh heap entry.
  m_bucketOfTick.erase(entry.tick);
}
