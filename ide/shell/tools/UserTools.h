// The user's own tools of the Tools menu, kept in the per-user profile: one key per tool
// under the section "Tools", named after the tool (its menu text), with the texts "command",
// "arg" and "dir". Reading, writing and naming them, and the command line a tool runs.
//
// Order: the registry enumerates sub-keys sorted without regard to case, so the keys alone
// cannot keep the order the user gave the tools. The section "Tools" therefore also holds one
// empty text value per tool, named after it: values enumerate in the order they were
// created, and the list is written anew in its order. Tools whose keys have no such value
// (written by hand or by an older version) follow in the keys' own order.
#pragma once

#include "platform/Profile.h"

#include <string>
#include <string_view>
#include <vector>

namespace ide {

struct UserTool {
    std::string name;
    std::string command;
    std::string arg;
    std::string dir;
    bool operator==(const UserTool&) const = default;
};

// The profile section of the tools.
inline constexpr const char* kToolsSection = "Tools";
// The longest tool name the dialog takes.
inline constexpr int kMaxToolNameLength = 127;

// The tools in menu order; an empty list without the section.
std::vector<UserTool> ReadUserTools(const platform::Profile& profile);
// Replaces the whole list (every key under "Tools" goes first); saved once. 0 or the
// registry's result code, the stored list unchanged on failure where the hive allows.
int WriteUserTools(const platform::Profile& profile, const std::vector<UserTool>& tools);

// Why a name cannot name a tool ("\" would make it a path of keys); empty when it can.
std::string ToolNameProblem(std::string_view name);
// The index of the tool of that name, compared without regard to case; -1 when none.
int FindUserTool(const std::vector<UserTool>& tools, std::string_view name);

// The command line the tool runs: the command, one blank, the arguments. A command with a
// blank or tab in it that is not already quoted is quoted, so the path stays one program.
std::string UserToolCommandLine(const UserTool& tool);

} // namespace ide
