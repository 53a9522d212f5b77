// Forms the settings store's record lists from the registry: the machine-wide default lists
// (toolkits, loaders, boards, debuggers, debug maps) and, on them, the user lists (toolkits,
// loaders, boards) that the user sees and edits.
#pragma once

#include "ide/settings/CBuildToolkitOptions.h"
#include "ide/settings/COptions.h"
#include "ide/settings/DebugMapOptions.h"
#include "ide/settings/DebuggerOptions.h"
#include "ide/settings/LoaderOptions.h"

#include <string>
#include <vector>

namespace ide {

void FormDefaultToolkits(const COptions& options, std::vector<std::string>& names,
                         std::vector<CBuildToolkitOptions>& records);
// The default names in their order, then the user's own; a user record starts from the
// default record of its name, so a value the user does not set keeps the machine's.
void FormUserToolkits(const COptions& options, const std::vector<std::string>& defaultNames,
                      const std::vector<CBuildToolkitOptions>& defaultRecords, std::vector<std::string>& names,
                      std::vector<CBuildToolkitOptions>& records);

void FormDefaultLoaders(const COptions& options, std::vector<std::string>& names, std::vector<LoaderOptions>& records);
void FormUserLoaders(const COptions& options, const std::vector<std::string>& defaultNames,
                     const std::vector<LoaderOptions>& defaultRecords, std::vector<std::string>& names,
                     std::vector<LoaderOptions>& records);

void FormDefaultBoards(const COptions& options, std::vector<std::string>& names, std::vector<std::string>& descriptions);
void FormUserBoards(const COptions& options, const std::vector<std::string>& defaultNames,
                    const std::vector<std::string>& defaultDescriptions, std::vector<std::string>& names,
                    std::vector<std::string>& descriptions);

void FormDebuggers(const COptions& options, std::vector<std::string>& names, std::vector<DebuggerOptions>& records);
void FormDebugMaps(const COptions& options, std::vector<std::string>& names, std::vector<DebugMapOptions>& records);

} // namespace ide
