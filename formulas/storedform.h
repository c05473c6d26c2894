#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The form OK stores a formula in, and the size rule that keeps every file OK writes one that
// the next start can read.
namespace formulas {

// As the editor's OK stores a formula: normalised, runs of spaces made one. Nothing when even
// the fewest characters that form could have pass the data file's whole limit: then it is not
// built at all, for "pi" writes out 202 characters and "ans" the whole answer, so a pasted
// text can stand for gigabytes. Built, it takes at most a few times the text and the limit.
std::optional<std::string> storedForm(const std::string &text, const std::string &ansText);

// The fewest characters storedForm can give for text: "ans" and "pi" written out, every
// character kept but blanks and commas (normalising only adds blanks, which are then made
// single, and turns commas into blanks).
std::uint64_t leastStoredLength(std::string_view text, std::string_view ansText);

// How many bytes a slot's UTF-8 text takes on its line of the file, where each character is
// one byte.
std::uint64_t lineLength(std::string_view utf8);

} // namespace formulas
