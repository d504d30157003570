#pragma once
// Reading and writing floating-point numbers in plain decimal text, the same
// on every standard library. Where the library has floating-point
// std::from_chars and std::to_chars, those do the work; where it lacks them
// (the web toolchain's), a portable path gives the same answers.

#include <string_view>

namespace engine {

// The whole text as a float, as std::from_chars reads it in general format:
// an optional '-', digits with an optional '.', an optional exponent, or
// "inf"/"nan". No leading space or '+'. False when anything is left over or
// the value is out of a float's range.
bool ParseFloat(std::string_view text, float& out);
// The same for a double.
bool ParseDouble(std::string_view text, double& out);

// Writes the shortest text that reads back as the same float ("640", "360.5",
// "0.1") into [first, last) and returns its end; no terminating zero. Needs
// at most 32 characters.
char* FormatFloat(char* first, char* last, float value);
// Writes value with exactly `decimals` digits after the point ("0.500").
char* FormatFixed(char* first, char* last, double value, int decimals);

// The portable paths, compiled everywhere so that the desktop's tests check
// them against the standard library's.
namespace portable {
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
char* FormatFloat(char* first, char* last, float value);
char* FormatFixed(char* first, char* last, double value, int decimals);
}  // namespace portable

}  // namespace engine
