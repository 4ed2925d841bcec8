#pragma once
// How the host's heap takes memory from the system and gives it back.

// Keeps what the host frees for its next use, and lets the heap's next gigabyte, past its first 64 MB, take huge
// pages. Called by each host made; the huge-page room is set up once in a process. True when the process's heap has
// that room (not under a sanitizer's allocator, nor where the system has no huge pages).
bool TuneHostHeap();
