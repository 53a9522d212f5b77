// The document manager without a window: the thirteen file types' templates, the file
// dialog's filters, a typed name completed by the selected filter, the folders watched while
// documents are open there, the project type in the classes hive, and a document changed on
// disk while its change question is still on screen.
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/settings/COptions.h"
#include "ide/settings/PathHelpers.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/documents/CMultiExtFilterFileDialog.h"
#include "ide/shell/documents/COpenHexAsDisassmDlg.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/ui/Document.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/WhenShown.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <thread>

using namespace ide;

namespace {

// Tests CDocManagerEx with a Qt application but no main window: the fixture adds the standard
// templates and opens files written into a temporary folder, with registry hives scoped to the
// test. The checks cover the template each extension maps to, the File > New names against the
// kit's toolkits, the filter list and name completion of the file dialog, and the watching of
// folders as their documents open and close. They also cover the shell registration of the project
// type and how a file changed on disk is asked about. Hex files go through SetHexDisassembly's two
// callbacks, one saying whether disassembly can be offered and one receiving the path. Message
// boxes are answered by a presenter function or a MessageBoxAnswerer.
class DocManager : public ::testing::Test {
protected:
    DocManager() { manager.AddStandardTemplates(); }
    // Writes the file, then opens it; the cast gives null for documents that are not source
    // documents, such as the .htm one.
    CSourceDoc* Open(const std::string& name, const std::string& bytes = "text\n")
    {
        return dynamic_cast<CSourceDoc*>(manager.OpenDocumentFile(dir.write(name, bytes)));
    }

    // Declared before manager, so the Qt application, the scoped hives and the folder exist while
    // the manager is built and are destroyed after it.
    QApplication& qt = testsupport::qtApp();
    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
    CDocManagerEx manager;
};

TEST_F(DocManager, EachExtensionOpensWithItsTemplate)
{
    // Case does not matter ("a.H"), and a name with no extension opens with the same template as C
    // files; only 175 is not a CSourceDoc.
    const std::pair<const char*, int> cases[] = {
        {"a.c", 144}, {"a.H", 144}, {"a.cxx", 144}, {"a.txt", 146}, {"a.hex", 147}, {"a.asm", 164}, {"a.s", 164},
        {"a.lst", 184}, {"a.bas", 186}, {"a.java", 151}, {"a.sh", 206}, {"a.pde", 208}, {"README", 144},
        {"page.htm", 175},
    };
    for (const auto& [name, id] : cases) {
        platform::Document* doc = manager.OpenDocumentFile(dir.write(name, "text\n"));
        ASSERT_NE(doc, nullptr) << name;
        EXPECT_EQ(doc->GetDocTemplate()->GetResourceId(), id) << name;
        EXPECT_EQ(dynamic_cast<CSourceDoc*>(doc) == nullptr, id == 175) << name;
    }
    EXPECT_EQ(manager.GetTemplates().size(), 13u);
    // "./a.c" resolves to the document already open for a.c.
    EXPECT_EQ(Open("a.c"), manager.OpenDocumentFile(dir.file("./a.c"))) << "the same file is one document";
}

// File > New of a project offers the templates its toolkit names: a name no template has
// leaves that kind of file out (the kit ships main.asm for its SDCC toolkit).
TEST_F(DocManager, EveryFileTypeOfTheKitsToolkitsIsATemplateOfFileNew)
{
    hives.useKitMachineHive();
    platform::reloadRegistry();
    COptions options((testsupport::binaryDir() / "bin").string());
    options.Load();
    std::vector<std::string> fileNewNames;
    for (const auto& t : manager.GetTemplates()) {
        std::string name;
        // Templates without a File > New name are not offered there.
        if (t->GetDocString(name, platform::DocTemplate::fileNewName) && !name.empty())
            fileNewNames.push_back(name);
    }
    ASSERT_FALSE(options.userToolkits.empty());
    // Each toolkit's file types, split on ';', must each be some template's File > New name.
    for (const CBuildToolkitOptions& toolkit : options.userToolkits)
        for (const std::string& type : SplitText(toolkit.toolkitFileTypes, ';'))
            EXPECT_NE(std::find(fileNewNames.begin(), fileNewNames.end(), type), fileNewNames.end())
                << toolkit.name << ": " << type;
    platform::reloadRegistry();
}

TEST_F(DocManager, TheFiltersNameEveryTemplateAndTheFirstIsChosen)
{
    std::vector<platform::DocTemplate*> templates;
    for (const auto& t : manager.GetTemplates())
        templates.push_back(t.get());
    QString selected;
    // The first filter is reported as selected, and "All Files (*)" comes last.
    QStringList filters = CDocManagerEx::FilterList(templates, selected);
    EXPECT_EQ(filters.front(), "C/C++ Files (*.c *.cpp *.cxx *.h *.hpp)");
    EXPECT_EQ(filters.back(), "All Files (*)");
    EXPECT_EQ(selected, filters.front());
    EXPECT_TRUE(filters.contains("Assembler Files (*.asm *.s)"));
}

TEST_F(DocManager, ATypedNameIsCompletedByTheSelectedFilter)
{
    const std::string base = dir.file("main");
    const QString filter = QStringLiteral("Sources (*.c *.h)");
    // No match gives an empty name; with only main.h present it is chosen, and once main.c exists
    // it wins, being listed first in the filter.
    EXPECT_EQ(CMultiExtFilterFileDialog::CompleteName(QString::fromStdString(base), filter), QString());
    dir.write("main.h", "");
    EXPECT_EQ(CMultiExtFilterFileDialog::CompleteName(QString::fromStdString(base), filter).toStdString(), base + ".h");
    dir.write("main.c", "");
    EXPECT_EQ(CMultiExtFilterFileDialog::CompleteName(QString::fromStdString(base), filter).toStdString(), base + ".c");
    EXPECT_EQ(CMultiExtFilterFileDialog::CompleteName(QString::fromStdString(base + ".x"), filter).toStdString(),
              base + ".x")
        << "a name with an extension stays as typed";
}

TEST_F(DocManager, AFolderIsWatchedUntilItsLastDocumentCloses)
{
    CSourceDoc* a = Open("one/a.c");
    CSourceDoc* b = Open("one/b.c");
    Open("two/c.c");
    // Waits before reading the watcher's list; GetWatchedFolders below is the manager's own list.
    manager.Watcher().WaitUntilWatching();
    EXPECT_EQ(manager.Watcher().WatchedFolders().size(), 2u);
    a->OnCloseDocument();
    // b is still open in one/, so both folders stay.
    EXPECT_EQ(manager.GetWatchedFolders().size(), 2u);
    b->OnCloseDocument();
    manager.Watcher().WaitUntilWatching();
    // Closing the last document of one/ leaves only two/, written with its trailing slash.
    EXPECT_EQ(manager.Watcher().WatchedFolders(), (std::vector<std::string>{dir.file("two/")}));
}

TEST_F(DocManager, TheProjectTypeIsRegisteredInTheClassesHive)
{
    // The project extension is tied to a type name whose icon is the program with ",0" and whose
    // open command appends " %1".
    ASSERT_TRUE(manager.RegisterShellFileTypes("/opt/tessaly/bin/ide"));
    using platform::Hive;
    EXPECT_EQ(platform::RegKey::open(Hive::ClassesRoot, ".prj")->readString(""), "Tessaly project");
    EXPECT_EQ(platform::RegKey::open(Hive::ClassesRoot, "Tessaly project\\DefaultIcon")->readString(""),
              "/opt/tessaly/bin/ide,0");
    EXPECT_EQ(platform::RegKey::open(Hive::ClassesRoot, "Tessaly project\\shell\\open\\command")->readString(""),
              "/opt/tessaly/bin/ide %1");
}

TEST_F(DocManager, OneChangeIsAskedAboutOnceEvenWhenItIsReportedAgainMeanwhile)
{
    CSourceDoc* doc = Open("w.c", "old\n");
    ASSERT_NE(doc, nullptr);
    // Waits so the rewrite gets a later write time than the one seen when the file was opened.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    testsupport::writeFile(doc->GetPathName(), "new\n");
    int asked = 0;
    // While the question is on screen, the watcher reports the change again.
    platform::setMessagePresenter([&](const platform::MessageBoxRequest&) {
        ++asked;
        manager.CheckModifiedDocuments();
        return platform::IDNO;
    });
    manager.CheckModifiedDocuments();
    manager.CheckModifiedDocuments(); // the same change, answered
    platform::setMessagePresenter({});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(doc->IsFileUnchanged());
}

TEST_F(DocManager, ReopeningAChangedFileAsksInsteadOfDroppingEdits)
{
    CSourceDoc* doc = Open("e.c", "old\n");
    int l = 0, c = 0;
    doc->GetTextBuffer().InsertText(nullptr, 0, 0, "edit ", l, c);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    testsupport::writeFile(doc->GetPathName(), "new\n");
    // No to the reload question keeps the edited buffer, so the document stays modified and its
    // first line is "edit old".
    platform::MessageBoxAnswerer answers({platform::IDNO});
    EXPECT_EQ(manager.OpenDocumentFile(doc->GetPathName()), doc);
    EXPECT_EQ(answers.texts().size(), 1u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(std::string(doc->GetTextBuffer().GetLineText(0), 8), "edit old");
}

TEST(DocManagerHex, HexFilesAreKnownByTheirLastExtensionInAnyCase)
{
    // Only a last extension of "hex", in any case, counts; a folder named .hex or an extension
    // merely starting with hex does not.
    const std::pair<const char*, bool> cases[] = {
        {"/a/prog.hex", true}, {"/a/PROG.HEX", true}, {"prog.Hex", true}, {"/a/prog.hex.txt", false},
        {"/a/prog.ihx", false}, {"/a/hex", false}, {"/a.hex/prog", false}, {"/a/prog.hexa", false},
    };
    for (const auto& [path, hex] : cases)
        EXPECT_EQ(CDocManagerEx::IsHexFile(path), hex) << path;
}

TEST_F(DocManager, WithoutADisassemblyToolkitAHexFileOpensAsTextUnasked)
{
    std::vector<std::string> disassembled;
    // The first callback says disassembly cannot be offered, so the hex file opens with the text
    // template 147 and the second callback is never called.
    manager.SetHexDisassembly({[] { return false; }, [&](const std::string& p) { disassembled.push_back(p); }});
    platform::Document* doc = manager.OpenDocumentFile(dir.write("prog.HEX", ":00000001FF\n"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocTemplate()->GetResourceId(), 147);
    EXPECT_TRUE(disassembled.empty());
}

TEST_F(DocManager, OpenAsDisassemblyHandsTheCleanPathOnAndOpensNoDocument)
{
    std::vector<std::string> disassembled;
    manager.SetHexDisassembly({[] { return true; }, [&](const std::string& p) { disassembled.push_back(p); }});
    const std::string hex = dir.write("prog.hex", ":00000001FF\n");
    // Clicks the disassembly button when the dialog appears; the quoted path with "./" reaches the
    // callback as the plain path, and no document is opened.
    testsupport::whenShown<COpenHexAsDisassmDlg>([](COpenHexAsDisassmDlg& d) { d.DisassemblyButton()->click(); });
    EXPECT_EQ(manager.OpenDocumentFile("\"" + dir.file("./prog.hex") + "\""), nullptr);
    EXPECT_EQ(disassembled, std::vector<std::string>{hex});
    EXPECT_TRUE(manager.GetDocuments().empty());
}

} // namespace

namespace {

TEST(MultiExtFilterFileDialog, ANameTypedWithoutExtensionOpensTheFileOfTheFilter)
{
    QApplication& qt = testsupport::qtApp();
    (void)qt;
    testsupport::TempDir dir;
    dir.write("main.c", "");
    CMultiExtFilterFileDialog dialog(nullptr, "Open", true, true);
    dialog.setNameFilters({"Sources (*.c *.h)", "All Files (*)"});
    dialog.setDirectory(QString::fromStdString(dir.str()));
    QString chosen;
    QObject::connect(&dialog, &QFileDialog::fileSelected, [&chosen](const QString& file) { chosen = file; });
    dialog.show();
    // "fileNameEdit" is the name of the file name line edit inside Qt's own file dialog.
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText("main");
    // Return with "main" typed accepts the dialog and selects main.c, completed by the first
    // filter.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(chosen.toStdString(), dir.file("main.c"));
}

} // namespace
