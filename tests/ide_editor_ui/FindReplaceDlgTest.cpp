// The Find and Replace dialogs on a real view: Find Next with the history, the message for a
// text that does not occur, Replace All in the whole file and in a selection scope, texts too
// long for a line edit's default pasted whole, the Replace texts kept for the next Replace
// however the dialog is closed, and a typed text searched for as typed.
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/ui/CEditReplaceDlg.h"
#include "ide/editor/ui/CFindTextDlg.h"
#include "ide/editor/ui/CTextEditView.h"
#include "ide/settings/COptions.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Profile.h"
#include "platform/ui/CommandIds.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/PasteText.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace ide;

namespace {

class FindReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.SetOptions(&options);
        view.resize(400, 300);
        view.show();
        view.AttachToBuffer(&buffer);
    }
    void Load(const std::string& text) { ASSERT_TRUE(buffer.LoadFromFile(dir.write("t.txt", text))); }
    std::string Text() const
    {
        std::string t;
        int last = buffer.GetLineCount() - 1;
        buffer.GetText(0, 0, last, buffer.GetLineLength(last), t);
        return t;
    }

    QApplication& app = testsupport::qtApp();
    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
    COptions options{""};
    CTextBuffer buffer;
    CTextEditView view;
};

TEST_F(FindReplace, FindNextSelectsAndKeepsTheTextInTheHistory)
{
    Load("alpha beta\r\nbeta gamma");
    CFindTextDlg dlg(&view);
    dlg.ptCurrentPos = {6, 0};
    dlg.Load(); // empty history, nothing proposed
    EXPECT_FALSE(dlg.FindNextButton()->isEnabled());
    dlg.TextBox()->setEditText("beta");
    EXPECT_TRUE(dlg.FindNextButton()->isEnabled());
    dlg.ptCurrentPos = {7, 0};
    ASSERT_TRUE(dlg.OnFindNext());
    TextPoint s, e;
    view.GetSelection(s, e);
    EXPECT_EQ(s, (TextPoint{0, 1}));
    EXPECT_EQ(e, (TextPoint{4, 1}));
    EXPECT_EQ(options.GetLastSearchText(), "beta");
}

TEST_F(FindReplace, ATextNotFoundIsReportedAndTheNextTryStartsAtTheTop)
{
    Load("abc");
    platform::MessageBoxAnswerer answers;
    CFindTextDlg dlg(&view);
    dlg.ptCurrentPos = {1, 0};
    dlg.show();
    dlg.TextBox()->setEditText("zz");
    EXPECT_FALSE(dlg.OnFindNext());
    EXPECT_EQ(answers.texts(), (std::vector<std::string>{"Cannot find string\"zz\""}));
    EXPECT_EQ(dlg.ptCurrentPos, (TextPoint{0, 0}));
}

struct ReplaceCase {
    const char* name;
    const char* text;
    const char* find;
    const char* with;
    bool selection;
    TextPoint from, to;
    const char* expected;
    int count;
};

class ReplaceAll : public FindReplace, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceAll, ReplacesEachMatchOnceAndOnlyInItsScope)
{
    const ReplaceCase& c = GetParam();
    Load(c.text);
    platform::MessageBoxAnswerer answers;
    CEditReplaceDlg dlg(&view);
    if (c.selection) {
        view.SaveReplaceSelection({c.from, c.to});
        dlg.bEnableScopeSelection = true;
        dlg.nScope = CEditReplaceDlg::SCOPE_SELECTION;
    }
    dlg.sText = c.find;
    dlg.sNewText = c.with;
    dlg.Load();
    EXPECT_EQ(dlg.OnReplaceAll(), c.count);
    EXPECT_EQ(Text(), c.expected);
    // One Undo takes back every replacement.
    TextPoint pt;
    if (c.count > 0) {
        buffer.Undo(pt);
        EXPECT_EQ(Text(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAll, ::testing::Values(
    ReplaceCase{"growing text is not searched again", "a a", "a", "aa", false, {}, {}, "aa aa", 2},
    ReplaceCase{"a match before the caret is replaced too", "xy\r\nxy", "xy", "z", false, {}, {}, "z\r\nz", 2},
    ReplaceCase{"the selection scope keeps the rest", "a a a a", "a", "bb", true, {2, 0}, {5, 0}, "a bb bb a", 2},
    ReplaceCase{"a match running past the scope is not taken", "abab", "ab", "X", true, {0, 0}, {3, 0}, "Xab", 1},
    ReplaceCase{"an empty find text is refused", "aaa", "", "b", false, {}, {}, "aaa", 0}),
    testsupport::CaseName());

// A find text and a new text of 100,000 characters, pasted: the line that holds only the find
// text's first 32,767 characters is no match, and the replacement is put in whole.
TEST_F(FindReplace, TextsOf100000CharactersAreFoundAndPutInWhole)
{
    const std::string find = testsupport::longValue('f'), with = testsupport::longValue('w');
    const std::string startOnly = find.substr(0, 32767);
    Load("A" + find + "B\r\n" + startOnly);
    CEditReplaceDlg dlg(&view);
    dlg.Load();
    dlg.show();
    testsupport::pasteInto(dlg.findChild<QLineEdit*>(QStringLiteral("FindWhat")), find);
    testsupport::pasteInto(dlg.findChild<QLineEdit*>(QStringLiteral("ReplaceWith")), with);
    EXPECT_EQ(dlg.OnReplaceAll(), 1);
    EXPECT_EQ(Text(), "A" + with + "B\r\n" + startOnly);
}

TEST_F(FindReplace, FindNextTakesATextOf100000CharactersWhole)
{
    const std::string find = testsupport::longValue('f');
    Load(find.substr(0, 32767) + "\r\n" + find);
    CFindTextDlg dlg(&view);
    dlg.Load();
    dlg.show();
    testsupport::pasteInto(dlg.TextBox()->lineEdit(), find);
    ASSERT_TRUE(dlg.OnFindNext());
    TextPoint s, e;
    view.GetSelection(s, e);
    EXPECT_EQ(s, (TextPoint{0, 1}));
    EXPECT_EQ(e, (TextPoint{static_cast<int>(find.size()), 1}));
    EXPECT_EQ(options.GetLastSearchText(), find);
}

TEST_F(FindReplace, FindNextAfterAMatchFindsOverlappingOnes)
{
    Load("aaa");
    CEditReplaceDlg dlg(&view);
    dlg.sText = "aa";
    dlg.Load();
    dlg.OnFindNext();
    EXPECT_EQ(dlg.FoundAt(), (TextPoint{0, 0}));
    dlg.OnFindNext();
    EXPECT_EQ(dlg.FoundAt(), (TextPoint{1, 0}));
}

// However the Replace dialog goes away, the next Replace starts with the texts typed into it.
TEST_F(FindReplace, TheNextReplaceStartsWithTheTextsTypedIntoTheLast)
{
    struct Close {
        const char* name;
        std::function<void(CEditReplaceDlg&)> close;
    };
    const Close closes[] = {
        {"Escape", [](CEditReplaceDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Cancel", [](CEditReplaceDlg& d) { d.OnCancel(); }},
        {"the window's close", [](CEditReplaceDlg& d) { d.close(); }},
    };
    platform::Profile profile{"Quelmar", "Tessaly"};
    view.SetProfile(&profile);
    Load("alpha beta");
    for (const Close& c : closes) {
        const QString what = QString::fromLatin1("find by %1").arg(QString::fromLatin1(c.name));
        const QString with = QString::fromLatin1("put by %1").arg(QString::fromLatin1(c.name));
        testsupport::whenShown<CEditReplaceDlg>([&](CEditReplaceDlg& d) {
            d.findChild<QLineEdit*>(QStringLiteral("FindWhat"))->setText(what);
            d.findChild<QLineEdit*>(QStringLiteral("ReplaceWith"))->setText(with);
            c.close(d);
        });
        view.ExecuteCommand(cmd::EDIT_REPLACE);
        QString shownWhat, shownWith;
        testsupport::whenShown<CEditReplaceDlg>([&](CEditReplaceDlg& d) {
            shownWhat = d.findChild<QLineEdit*>(QStringLiteral("FindWhat"))->text();
            shownWith = d.findChild<QLineEdit*>(QStringLiteral("ReplaceWith"))->text();
            d.OnCancel();
        });
        view.ExecuteCommand(cmd::EDIT_REPLACE);
        EXPECT_EQ(shownWhat, what) << c.name;
        EXPECT_EQ(shownWith, with) << c.name;
        EXPECT_EQ(Text(), "alpha beta") << c.name;
    }
}

// What the user types into a search box is what is searched for: a prefix of a longer earlier
// text is not completed to it, and Enter does not swap the text for an earlier one that
// differs only in case. Match case and whole word are on, so each text finds its own word.
struct TypedCase {
    const char* name;
    unsigned command;     // the command that opens the dialog
    const char* earlier;  // the earlier text: the Find history's entry, the last Replace's text
    bool enter;           // Enter in the box, else a click on Find Next
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
};

class TypedIntoSearchBox : public FindReplace, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedIntoSearchBox, FindsWhatWasTyped)
{
    const TypedCase& c = GetParam();
    platform::Profile profile{"Quelmar", "Tessaly"};
    view.SetProfile(&profile);
    options.AddFindHistory(c.earlier);
    options.MatchCase = true;
    options.WholeWord = true;
    options.searchForward = 1;
    profile.writeInt("TextEdit\\Replace", "MatchCase", 1);
    profile.writeInt("TextEdit\\Replace", "WholeWord", 1);
    profile.writeString("TextEdit\\Replace", "FindWhat", c.earlier);
    Load("Tick ticks tick");
    QString left;
    testsupport::whenShown<QDialog>([&](QDialog& d) {
        auto* box = d.findChild<QWidget*>(QStringLiteral("FindWhat"));
        auto* combo = qobject_cast<QComboBox*>(box);
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("tick"));
        if (c.enter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(dynamic_cast<CFindTextDlg&>(d).FindNextButton(), Qt::LeftButton);
        left = edit->text();
        if (d.isVisible())
            d.reject();
    });
    view.ExecuteCommand(c.command);
    EXPECT_EQ(left, "tick");
    TextPoint s, e;
    view.GetSelection(s, e);
    EXPECT_EQ(s, (TextPoint{11, 0}));
    EXPECT_EQ(e, (TextPoint{15, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedIntoSearchBox, ::testing::Values(
    TypedCase{"Find a prefix of an entry then Find Next", cmd::EDIT_FIND, "ticks", false},
    TypedCase{"Find a prefix of an entry then Enter", cmd::EDIT_FIND, "ticks", true},
    TypedCase{"Find an entry in other case then Enter", cmd::EDIT_FIND, "Tick", true},
    TypedCase{"Replace a prefix of the last text then Enter", cmd::EDIT_REPLACE, "ticks", true}),
    testsupport::CaseName());

} // namespace
