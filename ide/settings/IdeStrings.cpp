/*
 * Holds the ide string resources as one static table of number and text pairs, and hands that
 * table to the platform's process-wide string table. Texts of result codes sit at the code plus
 * IDS_RESULT_CODE_BASE, so GetErrorText(1106) loads 40106, "Linker error.", and result code 1408
 * is entry 40408.
 */
#include "ide/settings/IdeStrings.h"

namespace ide {

namespace {

// Static storage, so the span that IdeStringTable returns stays valid for the whole run and can be
// handed out without copying. Each group below uses the resource numbers of the result codes named
// in its heading, each shifted by 39000.
const platform::StringEntry kStrings[] = {
    {161, "Downloading program"},
    // Build steps (result codes 1101-1115).
    {40101, "Compiler Error."},
    {40102, "Compiler/Assembler error."},
    {40103, "Error in pre-build step."},
    {40104, "Error in post-build step."},
    {40105, "Error generating output."},
    {40106, "Linker error."},
    {40107, "No files to link."},
    {40108, "Invalid source file extension."},
    {40109, "Path failure."},
    {40110, "No files to build."},
    {40111, "No output file is specified."},
    {40112, "No build command is specified."},
    {40113, "ERROR: Input and output files are the same."},
    {40114, "The Toolkit Directory  is not valid."},
    {40115, "Custom build step error."},
    // The build's check of the names it writes (result code 1408).
    {40408, "A name the build would write is not a file of its own: nothing was built."},
    // Project file and default project (result codes 1205-1211).
    {40205, "Error opening file."},
    {40207, "Invalid file name"},
    {40208, "Empty file name is not allowed"},
    {40209, "Duplicate files are not allowed inside the same project."},
    {40210, "Project is already active. Cannot wrap file with a default project."},
    {40211, "The project was not created."},
    // Debug map preparation and loading.
    {39001, "Executable file is %1."},
    {39003, "Map file is %1."},
    {39005, "Map file '%1' cannot be located. No mappings from address to source or ASM listing available."},
    {40121, "Cannot delete file %1."},
    {40152, "MAP file format is unkown or the file is corrupt."},
    // Options sheet.
    {IDS_OPTIONS_APPLIED, "The changes you make to global options apply to all the projects that you create from now on.\nTo change only the project specific settings for a project, select Project and then Settings from the main menu."},
    {IDS_OPTIONS_CAPTION, "Options"},
    {IDS_OPTIONS_TERMINAL, "Terminal"},
    {IDS_OPTIONS_LOADER, "Loader"},
    // Terminal.
    {IDS_TERMINAL_CONNECT, "&Connect"},
    {IDS_TERMINAL_DISCONNECT, "Dis&connect"},
    {IDS_ERROR_OPENING_PROJECT, "Error opening the project."},
    {IDS_PROJECT_SETTINGS_CAPTION, "Project Settings"},
    {IDS_APPLICATION_NAME, "Tessaly"},
    {IDS_NO_LOG_FILE, "No log file selected."},
};

} // namespace

std::span<const platform::StringEntry> IdeStringTable()
{
    // The array converts to a span over all of its entries, and its length follows from the number
    // of initialisers.
    return kStrings;
}

void RegisterIdeStrings()
{
    // Passes the whole table to the singleton instance so that later lookups by number through the
    // platform can find these texts.
    platform::StringTable::instance().add(IdeStringTable());
}

} // namespace ide
