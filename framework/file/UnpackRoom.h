#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The room a stream unpacks into, in pieces that lie one after another in the output. Grown by
// a new piece, it neither copies nor touches again what is unpacked, so a stream that runs on
// to the room's last byte costs about one inflate of the room. Grown by copying, it stays one
// piece, for a reader of the head that needs it in one run.
class UnpackRoom {
public:
  // One piece of size bytes.
  explicit UnpackRoom(size_t size);

  // False once an allocation failed; the room is then of no use.
  bool IsAllocated() const { return m_allocated; }
  size_t Size() const { return m_size; }
  // The first piece: all of the output while the room has only grown by copying.
  const uint8_t* Head() const { return m_pieces.front().bytes.get(); }
  // Where the output's byte at offset goes; it lies in the last piece.
  uint8_t* At(size_t offset);

  // To size bytes in one piece, into which the first used bytes are copied; only while the room
  // is one piece.
  void GrowByCopying(size_t size, size_t used);
  // To size bytes, by a piece after the others.
  void GrowByPiece(size_t size);

  // The room's bytes in one buffer, the last one set to 0 (the room is full but for it). Null
  // when the buffer cannot be allocated.
  std::unique_ptr<uint8_t[]> TakeWithClosingZero();

private:
  struct Piece {
    std::unique_ptr<uint8_t[]> bytes;
    size_t start;
    size_t size;
  };

  void Add(size_t size);

  std::vector<Piece> m_pieces;
  size_t m_size = 0;
  bool m_allocated = true;
};
