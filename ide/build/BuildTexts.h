// The texts the build engine shows or writes to the Build pane and the build log.
#pragma once

namespace ide {

// Shown in a box when a build has no sources or no document is active; in batch mode the build log
// gets kTextNoSourceFilesSelected instead.
inline constexpr const char* kTextNoSourceSelected = "No source file has been selected";            // 41448
inline constexpr const char* kTextNoExtension = "The file can not be compiled because it has no extention."; // 61448
inline constexpr const char* kTextCommandEmpty = "Command line is empty.";                           // 61449
inline constexpr const char* kTextCannotCreateCommand = "Cannot create command line.";               // 61450
// These progress texts carry their own line feed, and their %1 is filled by withArgument in the
// engine; kTextCompiling and kTextAssembling go to the pane only, through Announce.
inline constexpr const char* kTextCompiling = "Compiling %1...\n";                                   // 41462
inline constexpr const char* kTextAssembling = "Assembling %1...\n";                                 // 41465
inline constexpr const char* kTextLinking = "Linking %1...\n";                                       // 41461
inline constexpr const char* kTextGenerating = "Generating '%1'...\n";                               // 41463
inline constexpr const char* kTextGeneratingOutput = "Generating output...";                         // 41464
inline constexpr const char* kTextCopyingProgram = "Copying the linked program to '%1'...\n";
inline constexpr const char* kTextModifiedSave = "%1 is modified.\nDo you want to save the file?";   // 41447
inline constexpr const char* kTextWantDefaultProject =
    "This build command requires an active project. Would you like to create a default project?"; // 40302
inline constexpr const char* kTextToolkitDirInvalid = "The Toolkit Directory '%1' is not valid."; // 40053
// CheckToolkitDirForBatch puts "ERROR: " before it for the log, while the box shows it bare.
inline constexpr const char* kTextNoToolkit = "No build toolkit is selected...";
inline constexpr const char* kTextToolkitNotInstalledQuestion =
    "The project uses toolkit that is not installed. This may cause unstable work. Do you want to continue?";
// The command that could not be started is appended after the colon and blank.
inline constexpr const char* kTextSpawnError = "Error spawning the command : ";
// Reported when a pre- or post-build command names {SOURCEFILE} and more than one source is built:
// with this text the step is skipped, and with the next one an Arduino-kind toolkit refuses the
// build.
inline constexpr const char* kTextMultipleSources =
    "WARNING: There are multiple source files in this project, skipping pre/post-build step...";
inline constexpr const char* kTextWiringOneSource = "Wiring Toolkits doesn't allow number of source files more then 1.";
inline constexpr const char* kTextRunningPreBuild = "Running pre-build command...";
inline constexpr const char* kTextRunningPostBuild = "Running post-build command...";
inline constexpr const char* kTextNoSourceFilesSelected = "ERROR: No source files selected!";

} // namespace ide
