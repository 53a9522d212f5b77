// Which toolkit a HEX file's disassembly is built with: the 8051 assembler by name first,
// else the first toolkit with the 8051's instruction set, else none.
#include "ide/settings/COptions.h"
#include "ide/settings/DisassemblyToolkit.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ide;

namespace {

struct ToolkitCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> toolkits; // name, asmType
    const char* chosen;
};

class DisassemblyToolkit : public ::testing::TestWithParam<ToolkitCase> {};

TEST_P(DisassemblyToolkit, IsChosenFromTheStore)
{
    testsupport::ScopedHives hives;
    COptions options;
    for (const auto& [name, asmType] : GetParam().toolkits) {
        CBuildToolkitOptions t;
        t.name = name;
        t.asmType = asmType;
        options.userToolkits.push_back(t);
    }
    EXPECT_EQ(DisassemblyToolkitName(options), GetParam().chosen);
}

const ToolkitCase kCases[] = {
    {"none", {}, ""},
    {"no_8051_assembler", {{"GNUARM Cortex-M", "ARM"}, {"AVR", ""}}, ""},
    {"first_8051_instruction_set", {{"GNUARM Cortex-M", "ARM"}, {"SDCC 8051", "8051"}, {"Other 8051", "8051"}},
     "SDCC 8051"},
    {"assembler_by_name_in_any_case_first",
     {{"SDCC 8051", "8051"}, {"asm51 assembler FOR 8051-8052", ""}},
     "asm51 assembler FOR 8051-8052"},
};

INSTANTIATE_TEST_SUITE_P(Stores, DisassemblyToolkit, ::testing::ValuesIn(kCases), testsupport::CaseName{});

} // namespace
