#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// What a file's loader can use of it at most, judged from its first bytes. An MVPACK container
// whose header announces more is refused as soon as those bytes are unpacked, before the rest
// is inflated. The judge is given the bytes unpacked so far (more at each call, until it
// decides) and answers kUnpackLimitUnknown while they do not tell yet; 0 refuses the file.
using UnpackLimit = std::function<uint64_t(const uint8_t* head, size_t size)>;

constexpr uint64_t kUnpackLimitUnknown = UINT64_MAX;
