// Runs the disassembler on a HEX file, as Open As Disassembly does: "d52 -hd <file without
// extension>" in the file's folder, the command and its output shown in the Build pane. The
// program in the program folder (beside `ide`) is used when it is there, else the one on the
// PATH.
#pragma once

#include <string>

namespace ide {

class IBuildOutputSink;
class ProcessRunner;

// The command line for a HEX file; the program's and the file's paths are quoted, so a
// folder with blanks stays one argument.
std::string DisassemblerCommandLine(const std::string& programFolder, const std::string& hexPath);

// True with the path of the written source (<file without extension>.d52) when the program
// ran, ended with 0 and left its file; false otherwise (the caller says "Error executing
// disassembler.").
bool RunDisassembler(ProcessRunner& runner, IBuildOutputSink& pane, const std::string& programFolder,
                     const std::string& hexPath, std::string& outputPath);

} // namespace ide
