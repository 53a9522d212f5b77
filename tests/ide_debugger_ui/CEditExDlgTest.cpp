// The bit editor as the user drives it: the bit buttons and both edits follow one another,
// bit 0 on the right; a value that does not fit is refused and OK waits for one that does.
#include "ide/debugger/ui/CEditExDlg.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ide;

namespace {

class CEditExDlgTest : public ::testing::Test {
protected:
    // The buttons' texts, bit 15 first.
    static std::string bits(const CEditExDlg& dialog)
    {
        std::string out;
        // Buttons are read from the highest bit (15 for two bytes) down to bit 0, so the text
        // reads like the binary number: 0x8001 gives "1000000000000001".
        for (int bit = 8 * dialog.GetByteCount() - 1; bit >= 0; --bit)
            out += dialog.BitButton(bit)->text().toStdString();
        return out;
    }
    static void retype(QLineEdit* edit, const QString& text)
    {
        // The edit is cleared and then typed key by key, so the dialog sees every text in between,
        // as it would from a user.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QApplication& qt = testsupport::qtApp();
};

TEST_F(CEditExDlgTest, ShowsTheValueOnEveryBitWithBitZeroOnTheRight)
{
    CEditExDlg dialog(2, 0x8001, "Register: DPTR");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Register: DPTR"));
    EXPECT_EQ(bits(dialog), "1000000000000001");
    EXPECT_EQ(dialog.HexEdit()->text(), QStringLiteral("8001"));
    EXPECT_EQ(dialog.DecimalEdit()->text(), QStringLiteral("32769"));
    // Two bytes give buttons 0 to 15 only, so asking for bit 16 gives null.
    EXPECT_EQ(dialog.BitButton(16), nullptr);
    dialog.show();
    // Positions are only laid out after show. Bit 0 stands to the right of bit 1.
    EXPECT_GT(dialog.BitButton(0)->x(), dialog.BitButton(1)->x());
    EXPECT_GT(dialog.BitButton(8)->x(), dialog.BitButton(15)->x());
}

TEST_F(CEditExDlgTest, ButtonsAndEditsFollowEachOther)
{
    CEditExDlg dialog(2, 0, "Variable: count");
    dialog.show();
    QTest::mouseClick(dialog.BitButton(4), Qt::LeftButton);
    EXPECT_EQ(dialog.GetValue(), 0x10u);
    EXPECT_EQ(dialog.HexEdit()->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.DecimalEdit()->text(), QStringLiteral("16"));

    retype(dialog.HexEdit(), QStringLiteral("FFFF"));
    EXPECT_EQ(bits(dialog), std::string(16, '1'));
    EXPECT_EQ(dialog.DecimalEdit()->text(), QStringLiteral("65535"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());

    // 258 is 0x102, which sets bits 8 and 1.
    retype(dialog.DecimalEdit(), QStringLiteral("258"));
    EXPECT_EQ(dialog.GetValue(), 258u);
    EXPECT_EQ(dialog.HexEdit()->text(), QStringLiteral("102"));
    EXPECT_EQ(bits(dialog), "0000000100000010");
}

TEST_F(CEditExDlgTest, AValueThatDoesNotFitIsRefusedUntilOneDoes)
{
    struct {
        int bytes;
        bool hex;
        const char* text;
        const char* note;
        // This is the last text that parsed and fitted. "10000" keeps 0x1000, shown as 4096 in
        // decimal. "256" keeps 25, shown as hex 19. "12.5" keeps 12, shown as C.
        uint32_t kept; // what the text read as before its last key
        const char* otherText;
    } cases[] = {
        {2, true, "10000", "The value does not fit in 16 bits.", 0x1000, "4096"},
        {1, true, "100", "The value does not fit in 8 bits.", 0x10, "16"},
        {1, false, "256", "The value does not fit in 8 bits.", 25, "19"},
        {2, true, "12G", "Not a hexadecimal number.", 0x12, "18"},
        {2, false, "12.5", "Not a decimal number.", 12, "C"},
    };
    for (const auto& c : cases) {
        CEditExDlg dialog(c.bytes, 0x5A, "Register: A");
        dialog.show();
        QLineEdit* typed = c.hex ? dialog.HexEdit() : dialog.DecimalEdit();
        QLineEdit* other = c.hex ? dialog.DecimalEdit() : dialog.HexEdit();
        retype(typed, QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.Note(), QString::fromLatin1(c.note)) << c.text;
        EXPECT_FALSE(dialog.OkButton()->isEnabled()) << c.text;
        // The last value that fitted stands on the buttons and in the other edit.
        EXPECT_EQ(dialog.GetValue(), c.kept) << c.text;
        EXPECT_EQ(other->text(), QString::fromLatin1(c.otherText)) << c.text;
        // Bit 4 shows that the buttons follow the kept value: 0x1000 has it clear, 0x10 and 0x19
        // have it set.
        EXPECT_EQ(dialog.BitButton(4)->text(), c.kept & 0x10 ? QStringLiteral("1") : QStringLiteral("0")) << c.text;

        // Once a value fits again, the note clears and OK is enabled.
        retype(typed, QStringLiteral("7"));
        EXPECT_TRUE(dialog.Note().isEmpty()) << c.text;
        EXPECT_TRUE(dialog.OkButton()->isEnabled()) << c.text;
        EXPECT_EQ(dialog.GetValue(), 7u) << c.text;
    }
}

TEST_F(CEditExDlgTest, TheLastLetterNamesBitZero)
{
    CEditExDlg dialog(1, 0x81, "Register: PSW");
    // Letters run from bit 7 down to bit 0, and the underscore leaves bit 5 unnamed, so C names
    // bit 7 and P names bit 0.
    dialog.SetBitNames("CA_RSVUP");
    dialog.show();
    EXPECT_EQ(dialog.BitNameLabel(0)->text(), QStringLiteral("P"));
    EXPECT_EQ(dialog.BitNameLabel(7)->text(), QStringLiteral("C"));
    EXPECT_TRUE(dialog.BitNameLabel(5)->text().isEmpty());
    EXPECT_TRUE(dialog.BitNameLabel(0)->isVisible());

    // Fewer letters than bits: the high bits stay unnamed.
    CEditExDlg wide(2, 0, "Variable: flags");
    // With fewer letters than bits, the last letter still names bit 0 and the letters before it
    // name bits 1 and up.
    wide.SetBitNames("AB");
    EXPECT_EQ(wide.BitNameLabel(0)->text(), QStringLiteral("B"));
    EXPECT_EQ(wide.BitNameLabel(1)->text(), QStringLiteral("A"));
    EXPECT_TRUE(wide.BitNameLabel(15)->text().isEmpty());
}

TEST_F(CEditExDlgTest, OkHandsTheValueOutAndCancelDoesNot)
{
    for (bool ok : {true, false}) {
        CEditExDlg dialog(1, 0x0F, "Register: B");
        // A zero timer runs once exec's loop has started. It sets bit 7 of 0x0F, giving 0x8F, and
        // then closes the dialog.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(dialog.BitButton(7), Qt::LeftButton);
            QTest::mouseClick(ok ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
        });
        const int result = dialog.exec();
        EXPECT_EQ(result, ok ? QDialog::Accepted : QDialog::Rejected);
        if (ok) {
            EXPECT_EQ(dialog.GetValue(), 0x8Fu);
        }
    }
}

} // namespace
