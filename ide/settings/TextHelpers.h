// Small text helpers of the settings subsystem: trimming white space at the end and lower-casing
// ASCII letters (the trim of both ends and the case-blind compare are platform/StringHelpers.h).
#pragma once

#include <string>
#include <string_view>

std::string TrimRight(std::string_view s);
std::string ToLowerAscii(std::string_view s);
