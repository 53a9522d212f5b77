/*
 * Reads and writes the four print margins as integer entries of one profile section. The key names
 * in Load and Save must stay identical, or the saved values are never read back.
 */
#include "ide/editor/ui/PageSetupMargins.h"

#include "platform/Profile.h"

namespace ide {

namespace {
constexpr const char* kSection = "TextEdit\\PageSetup";
}

PageSetupMargins PageSetupMargins::Load(const platform::Profile* profile)
{
    PageSetupMargins m;
    // With no profile at all, the defaults of 1500 are returned unchanged.
    if (!profile)
        return m;
    // Each current default is passed as the fallback, so a missing entry keeps its default.
    m.left = profile->getInt(kSection, "LeftMargin", m.left);
    m.right = profile->getInt(kSection, "RightMargin", m.right);
    m.top = profile->getInt(kSection, "TopMargin", m.top);
    m.bottom = profile->getInt(kSection, "BottomMargin", m.bottom);
    return m;
}

void PageSetupMargins::Save(const platform::Profile& profile) const
{
    profile.writeInt(kSection, "LeftMargin", left);
    profile.writeInt(kSection, "RightMargin", right);
    profile.writeInt(kSection, "TopMargin", top);
    profile.writeInt(kSection, "BottomMargin", bottom);
}

} // namespace ide
