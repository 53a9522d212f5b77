// The exports of a debug-map library, as the program calls them and the libraries define
// them: "Copyright" hands out the library's banner, "GenerateMapFile" writes the map file
// of a program file and reports its progress through the message callback. Both sides
// build from this header; with a prefix P the exports are "P_Copyright" and
// "P_GenerateMapFile".
#pragma once

extern "C" {

// Takes one text (it may hold several lines) for the Debug pane.
typedef void DebugMapMessageCallbackFunction(const char* text);

// Points *text at a banner that stays valid while the library is loaded; returns 0.
typedef int DebugMapCopyrightFunction(const char** text);

// Writes mapFile for programFile: 0 on success, non-zero on failure (the callback has said
// why).
typedef int DebugMapGenerateFunction(const char* programFile, const char* mapFile,
                                     DebugMapMessageCallbackFunction* callback);
}

// The failure of GenerateMapFile when an input of the map (a file the toolkit wrote beside the
// program) stands at its name but is no regular file: a named pipe, a folder, a device. A
// rebuild would not make that file but write into what stands there (or wait on a pipe for
// ever), so the caller does not rebuild; any other non-zero result may mean output a rebuild
// makes is missing.
inline constexpr int kDebugMapInputNotAFile = 2;

// The failure of GenerateMapFile when a file it writes (the map, or a listing beside it) is
// named by a symbolic link: the library does not write through it onto a file it did not
// make (a source, the project file). A rebuild leaves the link as it is, so the caller does
// not rebuild either.
inline constexpr int kDebugMapOutputIsALink = 3;
