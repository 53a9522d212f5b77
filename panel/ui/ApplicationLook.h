// Brevik's selectable looks (commands 210-218, kept in the profile value "ApplicationLook"):
// their menu texts, and putting one into effect on the whole application as a Qt style with
// a palette in the colours of the look it stands for.
#pragma once

#include <span>

namespace brevik {

struct ApplicationLookInfo {
    unsigned command;
    const char* menuText;
};

// The nine looks in menu order.
std::span<const ApplicationLookInfo> ApplicationLooks();

// Restyles the application and every window in it. A command outside 210-218 gets the
// Office 2007 look in its default colour (blue).
void ApplyApplicationLook(unsigned command);

} // namespace brevik
