/*
 * Holds the output of an unpacking stream as pieces laid end to end. At writes into the last
 * piece, growth either appends a piece or replaces the single piece with a larger copy, and
 * TakeWithClosingZero joins the pieces into one buffer ending in 0.
 */
#include "file/UnpackRoom.h"

#include <cstring>
#include <new>

UnpackRoom::UnpackRoom(size_t size) { Add(size); }

uint8_t* UnpackRoom::At(size_t offset) {
  // Only the last piece is addressed, so offset must be at least its start; the stream's total
  // output so far always lies there.
  Piece& last = m_pieces.back();
  return last.bytes.get() + (offset - last.start);
}

void UnpackRoom::GrowByCopying(size_t size, size_t used) {
  std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[size]);
  m_allocated = larger != nullptr;
  if (m_allocated) {
    std::memcpy(larger.get(), Head(), used);
  }
  // The first piece is replaced even when allocation failed, so callers must check IsAllocated
  // before writing.
  m_pieces.front() = Piece{std::move(larger), 0, size};
  m_size = size;
}

void UnpackRoom::GrowByPiece(size_t size) { Add(size - m_size); }

std::unique_ptr<uint8_t[]> UnpackRoom::TakeWithClosingZero() {
  Piece& last = m_pieces.back();
  last.bytes[last.size - 1] = 0;
  if (m_pieces.size() == 1) {
    // A single piece is handed over without copying.
    return std::move(last.bytes);
  }
  std::unique_ptr<uint8_t[]> whole(new (std::nothrow) uint8_t[m_size]);
  if (whole != nullptr) {
    for (const Piece& piece : m_pieces) {
      std::memcpy(whole.get() + piece.start, piece.bytes.get(), piece.size);
    }
  }
  return whole;
}

void UnpackRoom::Add(size_t size) {
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
  m_allocated = bytes != nullptr;
  m_pieces.push_back(Piece{std::move(bytes), m_size, size});
  // Example: a 64 KiB room grown to 128 KiB gains a piece starting at 65536, 65536 bytes long.
  m_size += size;
}
