#pragma once
// How the host's heap takes memory from the system and gives it back.

// Keeps what the host frees for its next use, on any of its threads. Called by each host made.
void KeepFreedMemory();

// Keeps freed memory, and lets the heap's next gigabyte, past its first 64 MB, take huge pages: for a program that
// holds surveys of millions of points (standin-host, the benchmarks), called before its first host; the room is made
// once in a process. Not for a process that forks runs from its state (the tests). True when the process's heap has
// that room (not under a sanitizer's allocator, nor where the system has no huge pages).
bool MakeHeapRoomInHugePages();
