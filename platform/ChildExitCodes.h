// What a program that starts other programs does at its start so that it learns how each of
// them ended.
#pragma once

namespace platform {

// Makes the system keep an ended child's exit code until its parent collects it. A program
// started with SIGCHLD ignored (a starter can leave it so, and an ignored signal stays
// ignored across exec) has every child reaped the moment it ends: no tool run could tell
// success from failure, and each would seem to run on after closing its output. Called first
// in main by every program that runs tools, before any thread or child is started.
void keepChildExitCodes();

} // namespace platform
