#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// MVPACK containers of large files made in the test, never kept as files: the unpacked bytes
// are the head followed by the fill byte, repeated up to size bytes in all, deflated a piece at
// a time so that the whole file is never held. The header announces size bytes.
std::vector<uint8_t> MvpackOfRepeatedFill(const std::vector<uint8_t>& head, uint8_t fill, size_t size);
