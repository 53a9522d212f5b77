/*
 * Holds a project's build settings and derives what a build needs from them: the link extensions,
 * kept as a trimmed list and written back as comma text, and the toolkit folder and environment
 * with their placeholders expanded. "{ROOTDIR}" is expanded first, from the settings store's root
 * folder, and that folder then fills "{TOOLKITDIR}" in each environment entry. CreateLoader gets
 * the settings store from the project host and builds the named loader, offering the settings
 * sheet first when no loader is named.
 */
#include "ide/settings/CProjectSettings.h"

#include "ide/settings/COptions.h"
#include "ide/settings/ProjectHost.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"

namespace ide {

namespace {

std::string replaceAll(std::string text, std::string_view from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains the
    // placeholder is not expanded again.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

} // namespace

void CProjectSettings::Reset()
{
    outputFile.clear();
    outputExtension.clear();
    projectName.clear();
    author.clear();
    version.clear();
    description.reset();
    buildEnabled.clear();
    downloadEnabled.clear();
    runModeEnabled.clear();
    postBuildAlwaysExecute.clear();
    loaderName.clear();
    toolkitName.clear();
    toolkitDir.clear();
    toolkitEnv.clear();
    linkExtensions.clear();
    preBuildCommand.clear();
    compileCommand.clear();
    linkCommand.clear();
    asmCommand.clear();
    outputCommand.clear();
    postBuildCommand.clear();
    asmExtension.clear();
    toolkit16bit = 0;
    toolkit83Path = 1;
}

void CProjectSettings::SetLinkExtensionsText(const std::string& text)
{
    linkExtensions.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // Without a comma, the rest of the text is the last piece; "a, ,b" gives the pieces "a", "
        // " and "b", and AddLinkExtension drops the blank one, leaving "a" and "b".
        AddLinkExtension(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

void CProjectSettings::AddLinkExtension(const std::string& text)
{
    std::string extension(platform::trimmed(text));
    if (!extension.empty())
        linkExtensions.push_back(std::move(extension));
}

std::string CProjectSettings::GetLinkExtensionsText() const
{
    std::string text;
    for (const std::string& extension : linkExtensions) {
        if (!text.empty())
            text += ',';
        text += extension;
    }
    return text;
}

void CProjectSettings::GetEnvironment(std::vector<std::string>& out, bool expand) const
{
    out = toolkitEnv;
    if (!expand)
        return;
    std::string folder = GetToolkitDir();
    for (std::string& entry : out)
        entry = replaceAll(std::move(entry), "{TOOLKITDIR}", folder);
}

std::string CProjectSettings::GetToolkitDir() const
{
    return replaceAll(toolkitDir, "{ROOTDIR}", GetRootDir());
}

std::string CProjectSettings::GetRootDir() const
{
    const COptions* options = GetProjectHost().GetOptions();
    return options ? options->RootDir : std::string();
}

int CProjectSettings::CreateLoader(CIdeLoader*& out)
{
    out = nullptr;
    // The sheet may set loaderName, so it is tested again below; a "no" answer, or a sheet left
    // without a loader, gives 2101.
    if (loaderName.empty() &&
        platform::messageBox("No loader has been selected for this project.Do you want to select a loader now ?", {},
                             platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
        GetProjectHost().EditProjectSettings();
    if (loaderName.empty())
        return 2101;
    COptions* options = GetProjectHost().GetOptions();
    if (!options)
        return 2100;
    return MakeLoaderByName(*options, loaderName, out);
}

} // namespace ide
