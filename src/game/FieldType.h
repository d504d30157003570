#pragma once
// Kind of a board field (stored as a 32-bit integer). A dart that meets no
// field is reported as SINGLE with 0 points; UNKNOWN means that no dart has
// landed before.

#include <cstdint>

enum class FieldType : std::int32_t { SINGLE = 0, DOUBLE = 1, TRIPLE = 2, BULLSEYE = 3, WIRE = 4, UNKNOWN = 5 };
