// The result codes of the build steps, the project file, the default project and the folder
// and record look-ups; the string table holds each code's text under 39000 + its number
// (GetErrorText).
#pragma once

namespace ide {

// Build steps.
inline constexpr int kBuildCompilerError = 1101;
inline constexpr int kBuildAssemblerError = 1102;
inline constexpr int kBuildPreBuildError = 1103;
inline constexpr int kBuildPostBuildError = 1104;
inline constexpr int kBuildOutputError = 1105;
inline constexpr int kBuildLinkerError = 1106;
inline constexpr int kBuildNoFilesToLink = 1107;
inline constexpr int kBuildBadSourceExtension = 1108;
inline constexpr int kBuildPathFailure = 1109;
inline constexpr int kBuildNoFiles = 1110;
inline constexpr int kBuildNoOutputFile = 1111;
inline constexpr int kBuildNoCommand = 1112;
inline constexpr int kBuildSameInputAndOutput = 1113;
inline constexpr int kBuildBadToolkitFolder = 1114;
inline constexpr int kBuildCustomStepError = 1115;
// The BASCOM 8051 post-build step found "Error" in its output.
inline constexpr int kBuildBascomFailed = 1212;
// The Build command's checks (1400-1407 in CBuildEngine.h) and the one of them with a text:
// a name the build would write is not a file of its own (a link out of the project or onto
// another file, a FIFO, socket or device, a file with other names).
inline constexpr int kBuildNameNotItsOwn = 1408;

// Folders and records.
inline constexpr int kPathEmpty = 1141;
inline constexpr int kPathNotCreated = 1142;
inline constexpr int kRecordNotFound = 1160;

// The project file and the default project.
inline constexpr int kProjectOpenFailed = 1205;
inline constexpr int kProjectBadFileName = 1207;
inline constexpr int kProjectEmptyFileName = 1208;
inline constexpr int kProjectDuplicateFile = 1209;
inline constexpr int kProjectAlreadyActive = 1210;
inline constexpr int kProjectNotCreated = 1211;

} // namespace ide
