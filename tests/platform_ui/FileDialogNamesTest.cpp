// The names a user types into a file dialog's name box: several in double quotes, one without;
// none from blanks or empty quotes.
#include "platform/ui/FileDialogNames.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogNames, TypedNamesAreTheQuotedOnesOrTheWholeText)
{
    const struct {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"\"y.c\" \"x.asm\"", {"y.c", "x.asm"}},
        {"\"y.c\"\"x.asm\"", {"y.c", "x.asm"}},
        {"main.c", {"main.c"}},
        {"  my file.c ", {"my file.c"}},
        {"\"a b.c\"", {"a b.c"}},
        {"\"\" \"c.c\"", {"c.c"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::typedFileNames(QString::fromUtf8(c.typed)), c.names) << c.typed;
}

} // namespace
