// Brevik's name, version and release date, as the title bar and the About box show them.
#pragma once

namespace brevik {

inline constexpr const char* ProgramName = "Brevik";
inline constexpr const char* ProgramVersion = "1.01.012";
inline constexpr const char* ProgramReleaseDate = "23 February 2010";

} // namespace brevik
