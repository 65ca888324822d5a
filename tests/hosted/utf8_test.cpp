/*
 * Tests utf8_sequence_length, which returns how many bytes the sequence at the start of the text
 * takes and stores its code point, or returns 0 where no well-formed sequence begins. One table
 * holds accepted sequences, many at the edges of their length's range, a second holds forbidden
 * ones, and the last test shortens the length over unchanged bytes.
 */
#include "platform/hosted/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string hex(const std::string& bytes) {
  std::string text;
  // Two hex digits, a space and the terminating NUL fill this exactly.
  char digits[4];
  // As unsigned char, 0xE9 prints as "E9 "; a signed char would widen to FFFFFFE9 and be cut off
  // by the buffer.
  for (unsigned char byte : bytes) {
    snprintf(digits, sizeof digits, "%02X ", byte);
    text += digits;
  }
  return text;
}

TEST(Utf8SequenceLength, WellFormedSequencesOfEveryLength) {
  const struct {
    // A std::string carries its own size, so the row holding a single NUL still passes one byte.
    std::string bytes;
    size_t length;
    uint32_t code_point;
  } cases[] = {
      {std::string("\0", 1), 1, 0x00},
      {"A", 1, 0x41},
      {"\x7F", 1, 0x7F},
      {"A\xFF", 1, 0x41},  // what follows is the next sequence's business
      {"\xC2\x80", 2, 0x80},
      {"\xC3\xA9", 2, 0xE9},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xE2\x82\xAC", 3, 0x20AC},
      {"\xED\x9F\xBF", 3, 0xD7FF},  // just below the surrogates
      {"\xEE\x80\x80", 3, 0xE000},  // just above them
      {"\xEF\xBF\xBF", 3, 0xFFFF},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
  };
  for (const auto& example : cases) {
    // Starts above U+10FFFF, a value no row expects, so a call that stores nothing fails even
    // where 0 is expected.
    uint32_t code_point = 0xFFFFFFFF;
    EXPECT_EQ(utf8_sequence_length(example.bytes.data(), example.bytes.size(), &code_point), example.length)
        << hex(example.bytes);
    EXPECT_EQ(code_point, example.code_point) << hex(example.bytes);
  }
}

TEST(Utf8SequenceLength, WhatUtf8ForbidsIsNoSequence) {
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {"\xC0\x80", "overlong: U+0000 in two bytes"},
      {"\xC1\xBF", "overlong: U+007F in two bytes"},
      {"\xE0\x80\xAE", "overlong: \".\" in three bytes"},
      {"\xE0\x9F\xBF", "overlong: U+07FF in three bytes"},
      {"\xF0\x8F\xBF\xBF", "overlong: U+FFFF in four bytes"},
      {"\xED\xA0\x80", "surrogate U+D800"},
      {"\xED\xBF\xBF", "surrogate U+DFFF"},
      {"\xF4\x90\x80\x80", "past U+10FFFF"},
      {"\xF7\xBF\xBF\xBF", "past U+10FFFF, as far as four bytes go"},
      {"\xF8\x88\x80\x80\x80", "a five-byte form"},
      {"\xFC\x84\x80\x80\x80\x80", "a six-byte form"},
      {"\xFE", "a byte that begins nothing"},
      {"\xFF", "a byte that begins nothing"},
      {"\x80", "a stray continuation byte"},
      {"\xBF\x41", "a stray continuation byte"},
      {"\xC2", "cut short"},
      {"\xE2\x82", "cut short"},
      {"\xF0\x9F\x98", "cut short"},
      {"\xC2\x41", "a continuation byte missing"},
      {"\xE2\x28\xA1", "a continuation byte missing"},
      {"\xF0\x9F\x98\x28", "a continuation byte missing"},
      {"", "nothing at all"},
  };
  for (const auto& example : cases) {
    uint32_t code_point = 0;
    EXPECT_EQ(utf8_sequence_length(example.bytes.data(), example.bytes.size(), &code_point), 0u)
        << example.why << ": " << hex(example.bytes);
  }
}

// The sequence must end within the length given, whatever lies past it.
TEST(Utf8SequenceLength, ReadsNoFurtherThanTheLengthGiven) {
  const char text[] = "\xE2\x82\xAC";
  uint32_t code_point = 0;
  EXPECT_EQ(utf8_sequence_length(text, 3, &code_point), 3u);
  // E2 calls for two continuation bytes; with only 82 inside the length, the AC behind it must not
  // complete the sequence.
  EXPECT_EQ(utf8_sequence_length(text, 2, &code_point), 0u);
  EXPECT_EQ(utf8_sequence_length(text, 0, &code_point), 0u);
}

}  // namespace
