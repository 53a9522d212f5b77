/*
 * Stores the tool list in the profile section and reads it back in the user's order, using the
 * section's value names to order its sub-keys. Reading matches values to keys without regard to
 * case; writing deletes and recreates the whole section inside one registry batch, returning the
 * first failing code at once.
 */
#include "ide/shell/tools/UserTools.h"

#include "platform/Process.h"
#include "platform/StringHelpers.h"

namespace ide {

namespace {

UserTool readTool(const platform::RegKey& section, const std::string& name)
{
    // A tool whose key cannot be opened keeps its name with empty texts, and a missing text reads
    // as empty.
    UserTool tool{name, {}, {}, {}};
    if (auto key = section.openSubKey(name)) {
        tool.command = key->readString("command").value_or("");
        tool.arg = key->readString("arg").value_or("");
        tool.dir = key->readString("dir").value_or("");
    }
    return tool;
}

} // namespace

std::vector<UserTool> ReadUserTools(const platform::Profile& profile)
{
    std::vector<UserTool> tools;
    auto section = profile.openSection(kToolsSection);
    if (!section)
        return tools;
    std::vector<std::string> keys = section->subKeyNames();
    std::vector<bool> taken(keys.size(), false);
    auto take = [&](size_t i) {
        taken[i] = true;
        tools.push_back(readTool(*section, keys[i]));
    };
    // Each key is taken once: keys {"asm", "Build"} with values {"Build", "asm"} give Build then
    // asm, and a value with no key adds nothing.
    for (const std::string& value : section->valueNames())
        for (size_t i = 0; i < keys.size(); ++i)
            if (!taken[i] && platform::equalsNoCase(keys[i], value)) {
                take(i);
                break;
            }
    for (size_t i = 0; i < keys.size(); ++i)
        if (!taken[i])
            take(i);
    return tools;
}

int WriteUserTools(const platform::Profile& profile, const std::vector<UserTool>& tools)
{
    platform::RegistryBatch batch;
    // A missing section is not an error, as on the first save.
    int result = profile.deleteSection(kToolsSection);
    if (result != platform::kRegOk && result != platform::kRegNotFound)
        return result;
    auto section = profile.createSection(kToolsSection);
    if (!section)
        return platform::kRegAccessDenied;
    for (const UserTool& tool : tools) {
        // The ordering value goes in before the key, one per tool in list order.
        if ((result = section->writeString(tool.name, "")) != platform::kRegOk)
            return result;
        auto key = section->createSubKey(tool.name, &result);
        if (!key)
            return result;
        for (const auto& [name, value] : {std::pair{"command", &tool.command}, {"arg", &tool.arg}, {"dir", &tool.dir}})
            if ((result = key->writeString(name, *value)) != platform::kRegOk)
                return result;
    }
    return batch.finish();
}

std::string ToolNameProblem(std::string_view name)
{
    if (name.find('\\') != std::string_view::npos)
        return "A tool name cannot contain a backslash (\\).";
    return {};
}

int FindUserTool(const std::vector<UserTool>& tools, std::string_view name)
{
    for (size_t i = 0; i < tools.size(); ++i)
        if (platform::equalsNoCase(tools[i].name, name))
            return static_cast<int>(i);
    return -1;
}

std::string UserToolCommandLine(const UserTool& tool)
{
    std::string command = tool.command;
    // A command such as C:\Program Files\x.exe is quoted before the blank and arguments are added;
    // a command starting with a quote is left as it is, and no arguments leave a trailing blank.
    if (!command.empty() && command.front() != '"' && command.find_first_of(" \t") != std::string::npos)
        command = platform::quoteCommandArgument(command);
    return command + " " + tool.arg;
}

} // namespace ide
