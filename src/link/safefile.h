// Writing a whole file so that a failure or a crash leaves the old file or the new one,
// never a mixture: the bytes go to a temporary file that replaces the old one once it
// is complete.
#pragma once

#include <string>
#include <string_view>

// False (old file kept, reason in error) when anything went wrong.
bool WriteFileReplacing(const std::string &path, std::string_view bytes, std::string *error = nullptr);
