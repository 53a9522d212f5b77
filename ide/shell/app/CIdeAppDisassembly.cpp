// Opening a HEX file as disassembly: a new project with the 8051 assembler toolkit, the
// disassembler run on a copy of the file in the project's folder, its source moved into the
// project as <project>.asm and opened as an assembler document.
#include "ide/shell/app/CIdeApp.h"

#include "ide/debugger/SimDeviceCatalogue.h"
#include "ide/settings/DisassemblyToolkit.h"
#include "ide/settings/PathHelpers.h"
#include "ide/settings/ui/CNewProjectDlg.h"
#include "ide/shell/documents/RunDisassembler.h"
#include "platform/FileHelpers.h"
#include "platform/MessageBox.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace ide {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempHexName = "_temp.hex";

// The project's source: its file name with ".asm" in place of the extension.
std::string AsmNameOf(const std::string& projectFileName)
{
    const std::size_t dot = projectFileName.rfind('.');
    return (dot == std::string::npos ? projectFileName : projectFileName.substr(0, dot)) + ".asm";
}

} // namespace

void CIdeApp::EnableHexDisassembly()
{
    docManager_->SetHexDisassembly({[this] { return options_ && !DisassemblyToolkitName(*options_).empty(); },
                                    [this](const std::string& hexPath) { OpenHexAsDisassembly(hexPath); }});
}

void CIdeApp::OpenHexAsDisassembly(const std::string& hexPath)
{
    if (!options_)
        return;
    const SimDeviceCatalogue simDevices;
    CNewProjectDlg dialog(*options_, simDevices, fs::path(hexPath).parent_path().string(), true, GetFileBaseName(hexPath),
                          DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    CreateProject(dialog.GetManufacturerId(), dialog.GetChipId(), dialog.GetDebuggerName(), dialog.GetToolkitName(),
                  dialog.GetProjectName(), dialog.GetLocation());
    if (!project_ || !project_->IsNamed())
        return;
    auto fail = [this](const std::string& text) {
        platform::messageBox(text, brand_.applicationName, platform::MB_OK | platform::MB_ICONERROR);
    };

    std::error_code ec;
    fs::path folder = fs::absolute(dialog.GetLocation(), ec).lexically_normal();
    while (folder.has_relative_path() && folder.filename().empty())
        folder = folder.parent_path();
    const fs::path copy = folder / kTempHexName;
    // A file that is itself the copy's name is used in place and kept.
    const bool ownCopy = !fs::equivalent(hexPath, copy, ec);
    // Copied through a link, the HEX file would take the place of whatever it leads to.
    if (const std::optional<std::string> leadsTo = ownCopy ? platform::symbolicLinkTarget(copy.string()) : std::nullopt)
        return fail("Cannot copy file\n" + copy.string() + " is a link to " + *leadsTo +
                    "; the copy of the HEX file is not written through it.");
    // Copied into a file with other names, it would take the place of what those names show.
    if (ownCopy && platform::fileWithOtherNames(copy.string()))
        return fail("Cannot copy file\n" + copy.string() +
                    " is a file that has other names too; the copy of the HEX file is not written into it.");
    if (ownCopy && !fs::copy_file(hexPath, copy, fs::copy_options::overwrite_existing, ec))
        return fail("Cannot copy file");
    auto removeCopy = [&] {
        if (ownCopy)
            fs::remove(copy, ec);
    };

    buildHost_->ClearAndShowBuildPane();
    std::string source;
    if (!RunDisassembler(runner_, buildHost_->GetBuildPane(), programFolder_, copy.string(), source)) {
        removeCopy();
        return fail("Error executing disassembler.");
    }
    const fs::path target = folder / AsmNameOf(dialog.GetProjectName());
    // A source of the same name (the user's, or the template's just made) goes only on a Yes.
    if (fs::exists(target, ec) &&
        platform::messageBox("File '" + target.filename().string() + "' already exists. Do you want to overwrite it?",
                             brand_.applicationName, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
        fs::remove(source, ec);
        removeCopy();
        return;
    }
    fs::rename(source, target, ec);
    if (ec) {
        fs::remove(source, ec);
        removeCopy();
        return fail("Cannot rename file.");
    }
    project_->AddSource(target.string(), true);
    project_->Save();
    RefreshWorkspace();
    docManager_->OpenDocumentFile(target.string());
    removeCopy();
}

} // namespace ide
