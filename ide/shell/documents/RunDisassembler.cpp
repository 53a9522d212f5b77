/*
 * Builds the disassembler command for a HEX file, runs it in the file's folder through the
 * ProcessRunner, and judges the run by the output file it must leave beside the HEX file.
 */
#include "ide/shell/documents/RunDisassembler.h"

#include "contracts/DisassemblerCommand.h"
#include "ide/build/ProcessRunner.h"
#include "platform/Process.h"

#include <filesystem>
#include <system_error>

namespace ide {

namespace fs = std::filesystem;

std::string DisassemblerCommandLine(const std::string& programFolder, const std::string& hexPath)
{
    std::string program = kDisassemblerProgram;
    std::error_code ec;
    // The program folder's copy is used only when a regular file of that name is there; a failed
    // check counts as absent, leaving the bare name for the PATH.
    if (!programFolder.empty() && fs::is_regular_file(fs::path(programFolder) / program, ec))
        program = (fs::path(programFolder) / program).string();
    // The program gets the path without extension: /work/a.hex becomes /work/a.
    const std::string base = (fs::path(hexPath).parent_path() / fs::path(hexPath).stem()).string();
    return platform::quoteCommandArgument(program) + " " + kDisassemblerOptions + " " +
           platform::quoteCommandArgument(base);
}

bool RunDisassembler(ProcessRunner& runner, IBuildOutputSink& pane, const std::string& programFolder,
                     const std::string& hexPath, std::string& outputPath)
{
    const fs::path hex(hexPath);
    const fs::path output = hex.parent_path() / (hex.stem().string() + kDisassemblerOutputExtension);
    std::error_code ec;
    // A file left by an earlier run must not pass for this run's output.
    fs::remove(output, ec);
    const std::string folder = hex.parent_path().string();
    // Only a return of 1 from ExecuteCommand counts as success; any other value fails before the
    // output file is looked for.
    if (runner.ExecuteCommand(DisassemblerCommandLine(programFolder, hexPath), folder, pane) != 1)
        return false;
    if (!fs::is_regular_file(output, ec))
        return false;
    outputPath = output.string();
    return true;
}

} // namespace ide
