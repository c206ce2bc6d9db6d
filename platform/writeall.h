#pragma once

#include <QtGlobal>

// Writes all `size` bytes to the descriptor, resuming after short writes and
// interruptions. False with the system's reason for the failing call in
// `failure` (an errno value), never a value left over from an earlier call.
bool WriteAll(int fd, const char* data, qsizetype size, int& failure);
