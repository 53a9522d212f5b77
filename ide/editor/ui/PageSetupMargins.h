// The printing margins of the editor, in hundredths of a millimetre, kept in the
// application profile's section "TextEdit\PageSetup".
#pragma once

namespace platform {
class Profile;
}

namespace ide {

struct PageSetupMargins {
    int left = 1500;
    int right = 1500;
    int top = 1500;
    int bottom = 1500;

    // The stored margins (the defaults without a profile or where an entry is missing).
    static PageSetupMargins Load(const platform::Profile* profile);
    void Save(const platform::Profile& profile) const;

    bool operator==(const PageSetupMargins&) const = default;
};

} // namespace ide
