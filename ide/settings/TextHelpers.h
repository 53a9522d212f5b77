// Small text helpers of the settings subsystem: trimming white space and comparing
// without regard to case (ASCII letters, as the registry and the file masks do).
#pragma once

#include <string>
#include <string_view>

std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view s);
