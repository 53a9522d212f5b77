// The section view over real files: the icons a script's sections get, Open, Save and
// Save As with their failures, what the dialogs start in, the map's problems, and the
// question before unsaved changes would be lost.
#include "panel/ui/CToolsView.h"

#include "panel/ReplaceFile.h"
#include "panel/ui/CDlgProperties.h"
#include "platform/FileSizeLimit.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/ui/CommandIds.h"
#include "tests/panel_ui/BrevikTestSupport.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace brevik;

using namespace brevik_test;
using testsupport::readFile;

namespace {

// Fixture over the shared test base, whose script, original and dir members the tests use; its
// helpers build a view and read its icons and command states.
class CToolsViewTest : public BrevikTest {
protected:
    // A view with the kit's map, set up as at start.
    std::unique_ptr<CToolsView> makeView(const std::string& mapPath = kitMap())
    {
        // The map path goes in at construction; the map test expects its one message about a
        // missing or broken map by the time this returns.
        auto view = std::make_unique<CToolsView>(mapPath);
        view->resize(480, 320);
        view->OnInitialUpdate();
        return view;
    }

    // Icon captions in list order, so tests can compare order as well as content.
    static QStringList itemNames(const CToolsView& view)
    {
        QStringList names;
        for (int i = 0; i < view.count(); ++i)
            names << view.item(i)->text();
        return names;
    }

    // First icon whose caption matches exactly, or null when none does; the match is
    // case-sensitive.
    static QListWidgetItem* itemNamed(const CToolsView& view, const QString& name)
    {
        for (int i = 0; i < view.count(); ++i)
            if (view.item(i)->text() == name)
                return view.item(i);
        return nullptr;
    }

    static bool enabled(const CToolsView& view, unsigned id)
    {
        // Asks the view's own command map whether a command is enabled, as a menu or toolbar
        // update would.
        const platform::CommandUpdate u = platform::routeUpdate({&view.commandMap()}, id);
        // An update that leaves enabled unset counts as disabled.
        return u.enabled.value_or(false);
    }

    // Changes the host name through the Network dialog and presses OK.
    static void editHostName(CToolsView& view, const QString& value)
    {
        // withModal runs the first function on the dialog that the second function opens; here a
        // double-click on the Network icon opens it.
        withModal<CDlgProperties>(
            [&](CDlgProperties* dialog) {
                // Types into the row captioned "Host name" of the dialog's grid.
                typeValue(dialog->grid(), "Host name", value);
                // Pressing OK commits the typed value; the tests then expect the view to be
                // modified.
                QTest::mouseClick(dialog->buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            },
            [&] { view.OnItemDblClk(itemNamed(view, "Network")); });
    }
};

TEST_F(CToolsViewTest, OpeningTheKitScriptShowsOneIconPerSectionInTheOrderFirstUsed)
{
    auto view = makeView();
    EXPECT_EQ(view->title(), "Brevik");
    // A fresh view shows no icons and offers neither Save nor Save As until a script is open.
    EXPECT_EQ(view->count(), 0);
    EXPECT_FALSE(enabled(*view, cmd::FILE_SAVE));
    EXPECT_FALSE(enabled(*view, cmd::FILE_SAVE_AS));

    ASSERT_TRUE(view->OpenScript(script));
    EXPECT_EQ(itemNames(*view), QStringList({"Network", "Serial console", "Boot", "Display", "Other settings"}));
    // Section ids in the same order as the expected captions, read back from each icon's UserRole.
    const QList<int> ids{1, 2, 3, 4, 5};
    for (int i = 0; i < view->count(); ++i) {
        EXPECT_FALSE(view->item(i)->icon().isNull());
        EXPECT_EQ(view->item(i)->data(Qt::UserRole).toInt(), ids[i]);
    }
    EXPECT_EQ(view->title(), "Brevik: Editing board-env.sh");
    EXPECT_EQ(view->path(), script);
    // Opening alone marks nothing modified, so Save stays off while Save As is on.
    EXPECT_FALSE(enabled(*view, cmd::FILE_SAVE));
    EXPECT_TRUE(enabled(*view, cmd::FILE_SAVE_AS));
}

TEST_F(CToolsViewTest, SectionsTheScriptUsesGetOneIconEach)
{
    // Three sections; "Two" and "two" differ only in letter case.
    const std::string sections = "<section><name id=\"1\">One</name><iconid>1</iconid></section>"
                                 "<section><name id=\"2\">Two</name><iconid>2</iconid></section>"
                                 "<section><name id=\"3\">two</name><iconid>3</iconid></section>";
    // Builds one TEXT variable entry filed under the given section id.
    auto variable = [](const char* name, int section) {
        return "<variable><name>" + std::string(name) + "</name><type>TEXT</type><description>" + name +
               "</description><section>" + std::to_string(section) + "</section><subsection>0</subsection></variable>";
    };
    // Variable D is filed under section 7, which no section entry declares.
    const std::string map = dir.write(
        "varsmap.xml", "<varsmap>" + sections + variable("A", 2) + variable("B", 1) + variable("C", 2) +
                           variable("D", 7) + variable("E", 3) + "</varsmap>");

    struct Case {
        const char* script;
        QStringList names;
        QList<int> ids;
    };
    // First case traced: A brings section 2 ("Two"), B section 1 ("One"), C repeats 2 and D's
    // undeclared section 7 adds nothing, giving Two then One; the last case uses only D and so
    // shows no icon.
    const Case cases[] = {
        {"export A=1\nexport B=2\nexport C=3\nexport D=4\n", {"Two", "One"}, {2, 1}},
        // Sections 3 and 2 differ only in letter case: one icon, the one first used.
        {"export E=1\nexport A=2\n", {"two"}, {3}},
        {"export D=1\n# nothing else\n", {}, {}},
    };
    // One view serves all cases, so each OpenScript must replace the icons of the script before
    // it.
    auto view = makeView(map);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.script);
        // Rewrites s.sh with the case's text before each open.
        ASSERT_TRUE(view->OpenScript(dir.write("s.sh", k.script)));
        EXPECT_EQ(itemNames(*view), k.names);
        QList<int> ids;
        for (int i = 0; i < view->count(); ++i)
            ids << view->item(i)->data(Qt::UserRole).toInt();
        EXPECT_EQ(ids, k.ids);
    }
}

TEST_F(CToolsViewTest, AnEditSavedChangesExactlyItsLine)
{
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    editHostName(*view, "bench-3");
    EXPECT_TRUE(view->modified());
    EXPECT_TRUE(enabled(*view, cmd::FILE_SAVE));
    EXPECT_EQ(readFile(script), original); // nothing is written before Save

    // Save goes through the command router, the same path a menu or toolbar command takes.
    EXPECT_TRUE(platform::routeCommand({&view->commandMap()}, cmd::FILE_SAVE));
    EXPECT_FALSE(view->modified());
    // changedLines maps each differing line number to its new text; a single entry means no other
    // line was touched.
    EXPECT_EQ(changedLines(original, readFile(script)),
              (std::map<size_t, std::string>{{13, "export HOSTNAME=\"bench-3\""}}));
}

TEST_F(CToolsViewTest, AFailedOpenKeepsTheOpenedScriptAndItsChanges)
{
    // Records the message that the failed open shows.
    platform::MessageBoxAnswerer boxes;
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    editHostName(*view, "bench-3");
    const std::string missing = dir.file("missing.sh");

    // A missing file fails the open and leaves the view's icons, title, path, name and changes as
    // they were, as checked below.
    EXPECT_FALSE(view->OpenScript(missing));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Source file doesn't exists.\nFull Path: " + missing});
    EXPECT_EQ(view->count(), 5);
    EXPECT_EQ(view->title(), "Brevik: Editing board-env.sh");
    EXPECT_EQ(view->path(), script);
    EXPECT_EQ(view->fileName(), "board-env.sh");
    EXPECT_TRUE(view->modified());

    // The changes still go to the file they were made in.
    view->OnFileSave();
    // The save after the failed open lands in the first script, and the missing path is not
    // created.
    EXPECT_EQ(changedLines(original, readFile(script)).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A save in place (the script has a second name) was killed in the middle: the script is
// partly written, the whole copy of the text it was writing is still beside it.
struct LeftBackupCase {
    // Name printed for the case; answer is the reply given to the question.
    const char* name;
    int answer;
    bool restored; // the script holds the copy's text, and the copy is gone
    // Lets googletest print the case by its name.
    friend void PrintTo(const LeftBackupCase& c, std::ostream* os) { *os << c.name; }
};

// Runs once per answer through the instantiation below.
class CToolsViewLeftBackup : public CToolsViewTest, public ::testing::WithParamInterface<LeftBackupCase> {};

TEST_P(CToolsViewLeftBackup, IsOfferedWhenTheScriptOpens)
{
    const LeftBackupCase& c = GetParam();
    // A second name for the script, so the test can see whether a repair writes into the same
    // file.
    const std::string link = dir.file("board-env.link");
    std::filesystem::create_hard_link(script, link);
    // The copy's path as a save would choose it, filled with the bytes a save would put there for
    // the kit text.
    const std::string backup = platform::saveCopyBeside(script);
    testsupport::writeFile(backup, platform::saveCopyBytes(original, script));
    // Partly written script: a new first line, then the second half of the kit text.
    const std::string partly = "export HOSTNAME=\"new-name\"\n" + original.substr(original.size() / 2);
    testsupport::writeFile(script, partly); // in place: the link sees it too
    // What a save killed while it made the copy leaves: a partial copy of no use.
    const std::string partial = dir.write(".board-env.sh.Ab12Cd", original.substr(0, 10));

    // Holds one answer for the single question expected.
    platform::MessageBoxAnswerer boxes({c.answer});
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    ASSERT_EQ(boxes.texts().size(), 1u);
    const std::string text = boxes.texts()[0];
    // rfind with position 0 tests that the message starts with this text.
    EXPECT_EQ(text.rfind("The last save of\n" + script + "\nwas cut off before it ended", 0), 0u) << text;
    EXPECT_NE(text.find(backup), std::string::npos) << text;
    // A Yes/No question with a warning icon; the case's answer decides what follows.
    EXPECT_EQ(boxes.shown()[0].style, platform::MB_YESNO | platform::MB_ICONWARNING);
    // The partial copy is removed on open whatever the answer.
    EXPECT_FALSE(std::filesystem::exists(partial));

    // Yes puts the kit text back; No leaves the partly written text.
    EXPECT_EQ(readFile(script), c.restored ? original : partly);
    // The repair writes through the script's own file, so the second name reads the same bytes.
    EXPECT_EQ(readFile(link), readFile(script)) << "one file with two names still";
    // The copy goes exactly when it was used.
    EXPECT_EQ(std::filesystem::exists(backup), !c.restored);
    EXPECT_EQ(view->path(), script);

    // Opened again: offered again while the copy is there, never once it is gone.
    platform::MessageBoxAnswerer again({platform::IDNO});
    ASSERT_TRUE(view->OpenScript(script));
    // After Yes the copy is gone and nothing is asked; after No the copy stays and the question
    // returns, answered No here.
    EXPECT_EQ(again.texts().size(), c.restored ? 0u : 1u);
    // A save writes the script whole; the copy is then of no more use.
    editHostName(*view, "bench-3");
    view->OnFileSave();
    EXPECT_FALSE(view->modified());
    // A full save removes the copy whichever answer was given first.
    EXPECT_FALSE(std::filesystem::exists(backup));
}

TEST_F(CToolsViewTest, ACopyLeftThatHoldsWhatTheScriptHoldsGoesWithoutAWord)
{
    // A save cut off before it touched the script, or after it had written it whole.
    const std::string backup = platform::saveCopyBeside(script);
    // The copy holds exactly what the script holds, so there is nothing to offer.
    testsupport::writeFile(backup, platform::saveCopyBytes(original, script));
    platform::MessageBoxAnswerer boxes;
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    // No box at all; the copy is removed and the script is unchanged.
    EXPECT_TRUE(boxes.texts().empty()) << ::testing::PrintToString(boxes.texts());
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_EQ(readFile(script), original);
}

// An unrelated file linked in at the copy's name: opening the script names it in a warning
// and asks nothing, so no answer can put its bytes in place of the script.
TEST_F(CToolsViewTest, AFileNoSaveMadeAtTheCopysNameIsNamedAndLeftAlone)
{
    std::filesystem::create_hard_link(script, dir.file("board-env.link"));
    const std::string unrelated = dir.write("notes.txt", "33 bytes of something unrelated\n");
    const std::string backup = platform::saveCopyBeside(script);
    // The copy's name now shares a file with the notes, so its bytes are not in the copy's format.
    std::filesystem::create_hard_link(unrelated, backup);

    // Two Yes answers stand ready, yet one OK warning is expected, so no answer can restore
    // anything.
    platform::MessageBoxAnswerer boxes({platform::IDYES, platform::IDYES});
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    ASSERT_EQ(boxes.texts().size(), 1u) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(boxes.texts()[0].rfind(backup + " is not a copy Brevik made of the script", 0), 0u) << boxes.texts()[0];
    EXPECT_EQ(boxes.shown()[0].style, platform::MB_OK | platform::MB_ICONWARNING);
    EXPECT_EQ(readFile(script), original);
    // The unrelated file is neither removed nor altered through its second name.
    EXPECT_EQ(readFile(backup), readFile(unrelated));
    EXPECT_EQ(view->count(), 5);
}

// Each answer case runs as its own test, named through CaseName.
INSTANTIATE_TEST_SUITE_P(Answers, CToolsViewLeftBackup,
                         ::testing::Values(LeftBackupCase{"Yes finishes the save with the copy", platform::IDYES, true},
                                           LeftBackupCase{"No opens the script as it is", platform::IDNO, false}),
                         testsupport::CaseName{});

TEST_F(CToolsViewTest, AFailedSaveSaysSoAndKeepsTheChanges)
{
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    editHostName(*view, "bench-3");

    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
        std::string reason; // what the writer said, under the message
    };
    const std::string edited = original + "export EXTRA=1\n";
    // Records the file-size limit and the SIGXFSZ action before any case changes them, so the mend
    // steps can put them back.
    rlimit fileSize {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &fileSize), 0);
    struct sigaction fileSizeSignal {};
    ::sigaction(SIGXFSZ, nullptr, &fileSizeSignal);
    // Each case spoils the save, expects the message with its reason, then mends before the next
    // case starts.
    const Case cases[] = {
        {"gone", [&] { std::filesystem::remove(script); }, [&] { testsupport::writeFile(script, original); },
         "Destination file doesn't exists.\nFull Path: " + script},
        {"edited elsewhere", [&] { testsupport::writeFile(script, "export HOSTNAME=x\n" + original); },
         [&] { testsupport::writeFile(script, original); },
         "The file was changed since it was read; nothing was written.\nFull Path: " + script},
        // As under "ulimit -f": no file of this process may grow beyond a part of the script.
        {"past the file-size limit",
         [&] {
             // Called before the limit is lowered; mend later restores the recorded SIGXFSZ
             // action.
             platform::failWritesPastFileSizeLimit();
             rlimit small = fileSize;
             // Half the script's size: for a 2000-byte script writes past byte 1000 fail, so the
             // whole text cannot be written.
             small.rlim_cur = original.size() / 2;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &fileSize);
             ::sigaction(SIGXFSZ, &fileSizeSignal, nullptr);
         },
         "Cannot write a file:\n" + script + "\nError description: File too large"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        platform::MessageBoxAnswerer boxes;
        k.spoil();
        // Records what is on disk, empty when the script is gone, to prove the failed save changed
        // nothing.
        const std::string onDisk = std::filesystem::exists(script) ? readFile(script) : "";
        view->OnFileSave();
        // The message names the script, then after a blank line gives the case's reason.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Cannot save changes to file\n" + script + "\n\n" + k.reason});
        EXPECT_TRUE(view->modified());
        // Skipped when the script is missing, as after the gone case.
        if (std::filesystem::exists(script)) {
            EXPECT_EQ(readFile(script), onDisk);
        }
        k.mend();
        // After each mend, no temporary file with the script's dotted prefix may be left in the
        // folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(entry.path().filename().string().rfind(".board-env.sh.", 0), 0u) << entry.path();
    }
    // With every spoil undone, the changes kept through the failures now save.
    view->OnFileSave();
    EXPECT_FALSE(view->modified());
}

// Shell text typed into the sample's PATH row that the board's shell would not read as one
// value (a comment in its $( ) hides the ")" and the closing quote) is refused on Save with a
// message naming the variable; the script stays as it was and the change stays unsaved.
TEST_F(CToolsViewTest, ShellTextTheShellWouldReadOnPastIsNotSaved)
{
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    // The PATH row is under the "Other settings" icon, committed with OK like the host name.
    withModal<CDlgProperties>(
        [&](CDlgProperties* dialog) {
            typeValue(dialog->grid(), "PATH", "/opt/app/bin:$PATH:$(cat /etc/hostname # host)");
            QTest::mouseClick(dialog->buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [&] { view->OnItemDblClk(itemNamed(*view, "Other settings")); });
    ASSERT_TRUE(view->modified());
    platform::MessageBoxAnswerer boxes;
    view->OnFileSave();
    // Exactly one message, naming the script and then the variable.
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind("Cannot save changes to file\n" + script + "\n\nThe value of PATH ", 0), 0u)
        << boxes.texts()[0];
    // The script is untouched and the edit is still pending.
    EXPECT_EQ(readFile(script), original);
    EXPECT_TRUE(view->modified());
}

TEST_F(CToolsViewTest, SaveAsCopiesTheScriptAndSavesTheChangesInTheCopy)
{
    // Runs once without and once with an edit, each with a fresh view.
    for (bool withChanges : {false, true}) {
        SCOPED_TRACE(withChanges ? "with changes" : "without changes");
        // Each pass starts from the kit text on disk.
        testsupport::writeFile(script, original);
        auto view = makeView();
        ASSERT_TRUE(view->OpenScript(script));
        if (withChanges)
            editHostName(*view, "bench-3");
        const std::string copy = dir.file(withChanges ? "changed.sh" : "same.sh");

        // SaveAs writes the copy; the script on disk stays the kit text.
        view->SaveAs(copy);
        EXPECT_EQ(readFile(script), original);
        EXPECT_EQ(changedLines(original, readFile(copy)).size(), withChanges ? 1u : 0u);
        // Relies on the edited host line changing the file's length, so equal size means no edit
        // went in.
        EXPECT_EQ(readFile(copy).size() == original.size(), !withChanges);
        // The view now works on the copy, and its title names it.
        EXPECT_EQ(view->path(), copy);
        EXPECT_EQ(view->title(), QString::fromStdString("Brevik: Editing " + std::filesystem::path(copy).filename().string()));
        EXPECT_FALSE(view->modified());
    }
}

TEST_F(CToolsViewTest, SaveAsWhereNoCopyCanBeMadeChangesNothing)
{
    platform::MessageBoxAnswerer boxes;
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    editHostName(*view, "bench-3");
    // The folders do not exist, so no copy can be made.
    const std::string target = dir.file("no/such/folder/board.sh");

    view->SaveAs(target);
    ASSERT_EQ(boxes.texts().size(), 1u);
    // The message, then the copier's reason.
    EXPECT_EQ(boxes.texts()[0].rfind("Cannot save changes to file\n" + target + "\n\n", 0), 0u) << boxes.texts()[0];
    // The copier's system error text follows the message.
    EXPECT_NE(boxes.texts()[0].find("No such file or directory"), std::string::npos) << boxes.texts()[0];
    // Path, title and pending change all stay with the first script.
    EXPECT_EQ(view->path(), script);
    EXPECT_EQ(view->title(), "Brevik: Editing board-env.sh");
    EXPECT_TRUE(view->modified());
    EXPECT_EQ(readFile(script), original);
}

TEST_F(CToolsViewTest, TheFileDialogsStartInTheProductsFolder)
{
    // Two registry keys, each of which may hold an InstallPath.
    const std::string ferrolite = "Software\\Quelmar Electronics\\Ferrolite";
    const std::string kelvane = "Software\\Quelmar Electronics\\Kelvane";
    struct Case {
        const char* ferrolite; // InstallPath under each key, null for none
        const char* kelvane;
        const char* open;
        const char* saveAs;
    };
    // Traced: no keys give "/" for both; only the second key gives its path plus "/sh" for Open
    // and "/" for Save As; with both, the first key wins for both and its trailing spaces are
    // dropped.
    const Case cases[] = {
        {nullptr, nullptr, "/", "/"},
        {nullptr, "/opt/kelvane", "/opt/kelvane/sh", "/"},
        {"/opt/ferrolite  ", "/opt/kelvane", "/opt/ferrolite/sh", "/opt/ferrolite"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.open);
        // Removes the shared parent key so no value from the case before remains.
        platform::RegKey::deleteKey(platform::Hive::LocalMachine, "Software\\Quelmar Electronics");
        // A null value leaves that key unwritten.
        for (auto [key, value] : {std::pair{ferrolite, k.ferrolite}, std::pair{kelvane, k.kelvane}})
            if (value)
                platform::RegKey::create(platform::Hive::LocalMachine, key)->writeString("InstallPath", value);
        // Both are static and read the keys when called.
        EXPECT_EQ(CToolsView::OpenDialogFolder(), k.open);
        EXPECT_EQ(CToolsView::SaveAsDialogFolder(), k.saveAs);
    }
}

TEST_F(CToolsViewTest, AMissingOrBrokenMapIsReportedAndThePanelGoesOn)
{
    struct Case {
        const char* what;
        std::string map;
        const char* message;
    };
    const std::string kit = readFile(kitMap());
    // Cuts four characters into the first "<variable>" past the middle, so the file ends on
    // "<var".
    const size_t inATag = kit.find("<variable>", kit.size() / 2) + 4;
    const Case cases[] = {
        {"missing", dir.file("absent.xml"), "Source file doesn't exists."},
        {"a folder", (dir.path() / "folder.xml").string(), "Source file doesn't exists."},
        {"truncated", dir.write("cut.xml", kit.substr(0, inATag)), "MAP file has errors."},
        {"not well-formed", dir.write("bad.xml", "<varsmap><section><name id=\"1\">x</nam></section></varsmap>"),
         "MAP file has errors."},
    };
    // Made here, after the cases array only named its path, so "folder.xml" exists but is a
    // folder.
    std::filesystem::create_directory(dir.path() / "folder.xml");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        platform::MessageBoxAnswerer boxes;
        auto view = makeView(k.map);
        // Building and starting the view reports the map exactly once, with the panel's name as
        // caption.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text.rfind(k.message, 0), 0u) << boxes.shown()[0].text;
        EXPECT_EQ(boxes.shown()[0].caption, "Brevik");
        view->OnInitialUpdate(); // once only
        EXPECT_EQ(boxes.shown().size(), 1u);

        // Without a usable map the panel still opens the script, and a save leaves it unchanged.
        ASSERT_TRUE(view->OpenScript(script));
        EXPECT_EQ(view->title(), "Brevik: Editing board-env.sh");
        view->OnFileSave();
        EXPECT_EQ(readFile(script), original);
    }
}

TEST_F(CToolsViewTest, UnsavedChangesAreNotDroppedUnasked)
{
    struct Case {
        std::vector<int> answers; // none: nobody attends, as in batch runs
        bool goOn;
        bool written;
    };
    // Traced: no answerer or Cancel stops and writes nothing; No goes on without writing; Yes
    // writes and goes on.
    const Case cases[] = {
        {{}, false, false},
        {{platform::IDCANCEL}, false, false},
        {{platform::IDNO}, true, false},
        {{platform::IDYES}, true, true},
    };
    for (const Case& k : cases) {
        // Traces the first answer, or 0 when there is none.
        SCOPED_TRACE(k.answers.empty() ? 0 : k.answers[0]);
        testsupport::writeFile(script, original);
        auto view = makeView();
        ASSERT_TRUE(view->OpenScript(script));
        // Before any edit it goes on without asking.
        EXPECT_TRUE(view->SaveModified()); // nothing to ask yet
        editHostName(*view, "bench-3");

        // Installed only when the case has answers; with none, no answerer is present.
        std::optional<platform::MessageBoxAnswerer> boxes;
        if (!k.answers.empty())
            boxes.emplace(k.answers);
        EXPECT_EQ(view->SaveModified(), k.goOn);
        if (boxes) {
            ASSERT_EQ(boxes->shown().size(), 1u);
            EXPECT_EQ(boxes->shown()[0].text, "Do you want save the changes?");
            // Masked with MB_TYPEMASK so only the button set is compared, not the icon.
            EXPECT_EQ(boxes->shown()[0].style & platform::MB_TYPEMASK, platform::MB_YESNOCANCEL);
        }
        // Written means the file now differs from the kit text, and only then is the view no
        // longer modified.
        EXPECT_EQ(readFile(script) != original, k.written);
        EXPECT_EQ(view->modified(), !k.written);
    }
}

TEST_F(CToolsViewTest, EnterOnASelectedIconOpensItsDialog)
{
    auto view = makeView();
    ASSERT_TRUE(view->OpenScript(script));
    // Makes Boot the current item, so Enter on the view acts on it.
    view->setCurrentItem(itemNamed(*view, "Boot"));
    QString caption;
    // The first function only reads the caption and presses nothing, so the dialog closes without
    // OK.
    withModal<CDlgProperties>([&](CDlgProperties* dialog) { caption = dialog->windowTitle(); },
                              [&] { QTest::keyClick(view.get(), Qt::Key_Return); });
    EXPECT_EQ(caption, "Boot");
    // Leaving the dialog without OK changes nothing.
    EXPECT_FALSE(view->modified());
}

} // namespace
