// The Go to Line dialog: only digits can be typed, and OK keeps the leading number.
#include "ide/editor/ui/CGotoDlg.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace ide;

namespace {

// The line edit drops the letter and the space, so typing "1x2 3" leaves "123". OK then keeps that
// number.
TEST(CGotoDlg, TakesDigitsOnlyAndKeepsTheNumberOnOk)
{
    testsupport::qtApp();
    CGotoDlg dialog;
    dialog.show();
    QTest::keyClicks(dialog.LineEdit(), "1x2 3");
    EXPECT_EQ(dialog.LineEdit()->text().toStdString(), "123");
    dialog.accept();
    EXPECT_EQ(dialog.GetLineNumber(), 123);
}

// Cancel keeps no number, even though "42" was typed, so GetLineNumber stays 0.
TEST(CGotoDlg, CancelKeepsNoNumber)
{
    testsupport::qtApp();
    CGotoDlg dialog;
    dialog.show();
    QTest::keyClicks(dialog.LineEdit(), "42");
    dialog.reject();
    EXPECT_EQ(dialog.GetLineNumber(), 0);
}

struct NumberCase {
    const char* name;
    const char* text;
    int number;
};

class GotoLeadingNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GotoLeadingNumber, IsRead)
{
    EXPECT_EQ(CGotoDlg::LeadingNumber(GetParam().text), GetParam().number);
}

// Only digits at the start are read, and text first gives 0. A number too big for an int is
// clamped to 2147483647, the largest 32-bit int.
const NumberCase kNumbers[] = {
    {"empty", "", 0},
    {"digits", "17", 17},
    {"digits_then_text", "17a", 17},
    {"text_first", "a17", 0},
    {"too_long", "99999999999999999999", 2147483647},
};

INSTANTIATE_TEST_SUITE_P(Texts, GotoLeadingNumber, ::testing::ValuesIn(kNumbers), testsupport::CaseName{});

} // namespace
