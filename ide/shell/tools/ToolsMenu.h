// The user tools' items of the Tools menu: rebuilt in place between the menu's own items and
// "Add Tool", each tool one command of the range 38800-38815 (a tool beyond the range is not
// listed, so no item takes another command's id).
#pragma once

#include "ide/shell/tools/UserTools.h"

#include <vector>

class QMenuBar;

namespace platform {
class CommandRouter;
}

namespace ide {

// Finds the "Tools" menu of the bar and puts the tools in it: the previous items, a
// separator, the tools, a separator, "Add Tool". Without that menu or its "Add Tool" item
// nothing changes. Each item shows the tool's name as it stands, with a letter that no
// other item of the menu has (none when its name leaves none), and its status text is the
// command line it runs.
void RebuildToolsMenu(QMenuBar& bar, platform::CommandRouter& router, const std::vector<UserTool>& tools);

} // namespace ide
