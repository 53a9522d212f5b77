/*
 * Starts and ends the application object: it loads branding, opens the profile, loads and saves
 * the options, and installs itself as thread message handler and project host. A global pointer
 * returned by Current refers to the latest instance constructed and is cleared when that instance
 * is destroyed. When the stored version differs, the toolbar and docking layouts kept in the
 * profile are deleted. Output messages go to the main window, or their payload is freed when there
 * is no main window.
 */
#include "ide/shell/CIdeApp.h"

#include "ide/settings/IdeStrings.h"
#include "ide/settings/PathHelpers.h"
#include "ide/shell/CommandLineOptions.h"
#include "ide/shell/IdeMessages.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <cctype>

namespace {

CIdeApp* g_current = nullptr;

const char* const kVersion = "2.22";

// Sub-keys of the profile that hold toolbar and docking layouts, lower-cased.
const char* const kLayoutPrefixes[] = {"ide bar state-", "bar state-", "ide-bar", "ide-summary"};

std::string lowerCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isLayoutKey(const std::string& name)
{
    std::string lower = lowerCase(name);
    return std::any_of(std::begin(kLayoutPrefixes), std::end(kLayoutPrefixes),
                       [&](const char* prefix) { return lower.starts_with(prefix); });
}

} // namespace

CIdeApp::CIdeApp() : CIdeApp(platform::programFolder()) {}

CIdeApp::CIdeApp(std::string programFolder) : programFolder_(std::move(programFolder))
{
    RegisterIdeStrings();
    applicationName = platform::loadString(IDS_APPLICATION_NAME);
    g_current = this;
}

// Handlers are removed only if InitInstance installed them; the board port is deinstalled before
// it is released.
CIdeApp::~CIdeApp()
{
    if (installed_) {
        platform::MessageQueue::current().setThreadMessageHandler(nullptr);
        SetProjectHost(nullptr);
    }
    if (boardPort)
        boardPort->Deinstall();
    boardPort.reset();
    if (g_current == this)
        g_current = nullptr;
}

CIdeApp* CIdeApp::Current()
{
    return g_current;
}

bool CIdeApp::InitInstance(const std::vector<std::string>& arguments)
{
    commandLine_ = arguments;
    // A /cmd argument marks a batch run, which skips the branding library.
    const bool batch = HasCommandLineOption(arguments, "/cmd");
    if (!batch)
        LoadBrandingLibrary();

    // The profile key comes from the machine key that branding may have replaced, so branding has
    // to load first.
    profile_ = std::make_unique<platform::Profile>(ChooseProfileKey(machineRegistryKey), applicationName);

    options_ = std::make_unique<COptions>(programFolder_);
    // Options read the toolkit from the current project, or get an empty name when there is none.
    options_->SetProjectToolkitSource([this] { return project_ ? project_->GetToolkitName() : std::string(); });
    options_->Load();
    // Runs once the profile exists, because the version check reads and writes it.
    CheckVersion();

    platform::MessageQueue::current().setThreadMessageHandler(
        [this](const platform::Message& m) { return OnThreadMessage(m); });
    SetProjectHost(this);
    // Recorded so that the destructor undoes only what was installed.
    installed_ = true;

    if (batch) {
        // The batch build and its report run here; the program then ends without a
        // message loop.
        return false;
    }
    return true;
}

int CIdeApp::ExitInstance()
{
    // The project is released before the options are saved.
    project_.reset();
    if (options_)
        options_->Save();
    options_.reset();
    return 0;
}

void CIdeApp::LoadBrandingLibrary()
{
    branding_ = std::make_unique<BrandingLibrary>(programFolder_);
    if (!branding_->IsLoaded())
        return;
    // Each branding value replaces the default only when the library supplies it; the key and the
    // name must also be non-empty.
    if (auto key = branding_->Text("_HKLMRegKey@0"); key && !key->empty())
        machineRegistryKey = *key;
    branding_->CallWithModule("_ShowSplashScreen@4");
    if (auto path = branding_->TextForModule("_GetIcon@4"))
        icon = *path;
    if (auto name = branding_->Text("_GetAppName@0"); name && !name->empty())
        applicationName = *name;
    if (auto text = branding_->Text("_Copyright@0"))
        copyright = *text;
    if (auto text = branding_->Text("_EmailAddress@0"))
        emailAddress = *text;
    if (auto text = branding_->Text("_WebAddress@0"))
        webAddress = *text;
}

// Takes the part between the first and last backslash, so "A\B\C" gives "B"; a path naming the
// kit's own company, or with nothing between the backslashes (as in "A\\C" or "A\C"), gives
// "Quelmar".
std::string CIdeApp::ChooseProfileKey(const std::string& machineKeyPath)
{
    if (machineKeyPath.find("Quelmar Electronics") != std::string::npos)
        return "Quelmar";
    std::size_t first = machineKeyPath.find('\\');
    std::size_t last = machineKeyPath.rfind('\\');
    // A path without a company part keeps the kit's own key rather than an empty one.
    if (first == std::string::npos || last <= first + 1)
        return "Quelmar";
    return machineKeyPath.substr(first + 1, last - first - 1);
}

void CIdeApp::CheckVersion()
{
    if (!profile_)
        return;
    std::string stored = profile_->getString("", "Version", "");
    // The new version is written before the comparison, so the cleanup runs only on the first
    // start after a version change.
    profile_->writeString("", "Version", kVersion);
    if (stored == kVersion)
        return;
    auto appKey = profile_->openSection("");
    if (!appKey)
        return;
    for (const std::string& name : appKey->subKeyNames()) {
        // The match ignores case, so a key "IDE Bar State-1" counts as a layout.
        if (!isLayoutKey(name))
            continue;
        // The nested key is deleted before its parent.
        appKey->deleteSubKey(name + "\\CodeJock");
        appKey->deleteSubKey(name);
    }
}

intptr_t CIdeApp::OnIdeOutput(intptr_t wParam, intptr_t lParam)
{
    // Without a main window nothing else would free the payload, so it is freed here.
    if (mainWindow_)
        platform::sendMessage(mainWindow_, WM_IDE_OUTPUT, wParam, lParam);
    else
        FreeOutputPayload(wParam, lParam);
    return 0;
}

intptr_t CIdeApp::OnThreadMessage(const platform::Message& message)
{
    switch (message.id) {
    case WM_IDE_OUTPUT:
        return OnIdeOutput(message.wParam, message.lParam);
    default:
        return 0;
    }
}

std::string CIdeApp::GetProgramSubfolder(const std::string& part) const
{
    return ::GetProgramSubfolder(programFolder_, part);
}
