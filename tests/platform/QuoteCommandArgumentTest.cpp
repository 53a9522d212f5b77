// Quoting one argument for a command line: whatever it holds, splitting the line gives it back.
#include "platform/Process.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// name labels the generated test case; argument is the exact text that must survive quoting.
struct QuoteCase {
    const char* name;
    const char* argument;
};

class QuoteCommandArgument : public ::testing::TestWithParam<QuoteCase> {};

// The quoted argument sits between other words, so the check also catches quoting that merges with
// "-x" or swallows "last". Exactly four words must come back.
TEST_P(QuoteCommandArgument, SplitsBackWhole)
{
    const std::string argument = GetParam().argument;
    const std::vector<std::string> args =
        platform::splitCommandLine("prog -x " + platform::quoteCommandArgument(argument) + " last");
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[2], argument);
    EXPECT_EQ(args[3], "last");
}

// Quotes, backslashes before a quote, and backslashes at the end each meet a different backslash
// rule of splitCommandLine.
const QuoteCase kCases[] = {
    {"plain", "/tmp/a"},
    {"blanks", "/tmp/my project/_temp"},
    {"empty", ""},
    {"quote_inside", "a\"b"},
    {"backslash_before_quote", "a\\\"b"},
    {"trailing_backslash", "dir\\"},
    {"two_trailing_backslashes", "dir\\\\"},
    {"backslash_inside", "a\\b c"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, QuoteCommandArgument, ::testing::ValuesIn(kCases), testsupport::CaseName{});

} // namespace
