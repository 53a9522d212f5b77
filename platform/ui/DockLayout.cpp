#include "platform/ui/DockLayout.h"

#include <QByteArray>
#include <QMainWindow>

namespace platform {

namespace {
constexpr std::string_view kEntry = "Layout";
// Bumped when the set of bars changes so that an old layout is not applied to new bars.
constexpr int kLayoutVersion = 1;
} // namespace

int saveDockLayout(const QMainWindow& window, const Profile& profile, std::string_view section)
{
    const QByteArray state = window.saveState(kLayoutVersion);
    return profile.writeBinary(section, kEntry, std::vector<uint8_t>(state.begin(), state.end()));
}

bool loadDockLayout(QMainWindow& window, const Profile& profile, std::string_view section)
{
    const auto bytes = profile.getBinary(section, kEntry);
    if (!bytes || bytes->empty())
        return false;
    const QByteArray state(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    return window.restoreState(state, kLayoutVersion);
}

} // namespace platform
