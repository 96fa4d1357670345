// Writing a whole buffer to a file descriptor, so that a message leaves in one piece.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string_view>

/// The call that writes to a file descriptor, with the contract of write(2).
using write_call = ssize_t (*)(int fd, const void* data, std::size_t size);

/// Writes every byte of `bytes` to `fd` with as few calls as the system allows: one, unless a
/// call writes only a part or is interrupted; false when a call fails otherwise or takes nothing.
bool write_all(int fd, std::string_view bytes, write_call call = ::write);
