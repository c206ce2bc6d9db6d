#pragma once

#include <cstdint>

// What WaitForProcessEnd gives when the process has ended but its exit code is
// not this process's to read: only a process's parent may read it on Linux.
constexpr int32_t ExitCodeUnknown = -1;

enum class TProcessWait { Ended, NoSuchProcess, Failed };

// Waits, without a time limit and without spinning, until the process ends.
// The exit code is set when the process is a child of this one, else it is
// ExitCodeUnknown. NoSuchProcess: the process has already ended (or never ran).
TProcessWait WaitForProcessEnd(int64_t pid, int32_t& exitCode);
