#pragma once
// The single-byte code pages of Windows beyond Latin-1 and US-ASCII (Western, Central European, Cyrillic, Greek,
// Turkish, Hebrew, Arabic, Baltic, Vietnamese, Thai, Mac Roman, the DOS pages, KOI8 and ISO 8859-2 to -16): the
// characters of bytes 0x80 to 0xFF, 0xFFFF for a byte the code page leaves undefined.
#include <cstdint>

// The 128 units of `codePage`, or null when it is none of these.
const char16_t* SingleByteCodePageHigh(uint32_t codePage);
