#include "ide/settings/ToolkitKind.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

// Every part of the kit asks ToolkitKindOf, so one spelling of a name means one toolkit to the
// build, the editor, the project and the debugger alike.
TEST(ToolkitKindTest, ANameMeansItsToolkitInAnyCase)
{
    const struct {
        const char* name;
        ToolkitKind kind;
    } cases[] = {
        {"BASCOM 8051", ToolkitKind::Bascom8051},
        {"bascom 8051", ToolkitKind::Bascom8051},
        {"Bascom 8051", ToolkitKind::Bascom8051},
        {"Dalvin C 8051-8052", ToolkitKind::DalvinC8051},
        {"DALVIN C 8051-8052", ToolkitKind::DalvinC8051},
        {"arduino", ToolkitKind::Arduino},
        {"Arduino", ToolkitKind::Arduino},
        {"ASM51 Assembler for 8051-8052", ToolkitKind::Asm51},
        {"asm51 assembler FOR 8051-8052", ToolkitKind::Asm51},
        // Only the whole name: a blank more, a family word or another toolkit is none of them.
        {"BASCOM 8051 ", ToolkitKind::Other},
        {"BASCOM", ToolkitKind::Other},
        {"Dalvin C 8051-52", ToolkitKind::Other},
        {"SDCC 8051", ToolkitKind::Other},
        {"", ToolkitKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolkitKindOf(c.name), c.kind) << '"' << c.name << '"';
}

} // namespace
