// A HEX file opened from File > Open on the real frame: blinky, built by the real SDCC
// toolkit with F7, opens as disassembly (a new project with the 8051 toolkit, the
// disassembler's source as its assembler document) and that text assembles back to the same
// bytes with sdas8051 and sdld, and F7 builds the new project into them too; "Open As Text" opens the HEX document, Cancel nothing; a
// source of the project's name that is already there stays unless the user says Yes.
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/settings/ui/CCreateFileOptionsDlg.h"
#include "ide/settings/ui/CNewProjectDlg.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/documents/CMultiExtFilterFileDialog.h"
#include "ide/shell/documents/COpenHexAsDisassmDlg.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/ide_shell/IdeFrameTest.h"
#include "tests/platform_ui/WhenShown.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace ide;

namespace fs = std::filesystem;
using testsupport::whenShown;

namespace {

enum class Answer { Text, Disassembly, Cancel };

class HexDisassemblyTest : public IdeFrameTest {
protected:
    HexDisassemblyTest() { testsupport::copyKitExample("blinky", dir.path() / "blinky"); }
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"d52"}));
        StartFrame({dir.file("blinky/blinky.prj")}, {1200, 800});
        // blinky as the user builds it, its HEX file then taken to a folder of its own.
        press(Qt::Key_F7);
        ASSERT_TRUE(fs::exists(dir.file("blinky/blinky.hex")));
        fs::create_directories(folder);
        fs::copy_file(dir.file("blinky/blinky.hex"), hex);
    }
    // File > Open, the HEX file's name typed into the dialog, then the "Open As" answer; the
    // New project dialog (when it comes) is taken as preset, no template source is made.
    void openHex(Answer answer)
    {
        whenShown<CMultiExtFilterFileDialog>([this](CMultiExtFilterFileDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(hex.string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        whenShown<COpenHexAsDisassmDlg>([answer](COpenHexAsDisassmDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Open As"));
            EXPECT_TRUE(d.TextButton()->isDefault());
            if (answer == Answer::Cancel)
                d.reject();
            else
                (answer == Answer::Text ? d.TextButton() : d.DisassemblyButton())->click();
        });
        if (answer == Answer::Disassembly) {
            whenShown<CNewProjectDlg>([this](CNewProjectDlg& d) {
                newProjectName = d.NameEdit()->text().toStdString();
                newProjectLocation = d.LocationEdit()->text().toStdString();
                newProjectToolkit = d.ToolkitList()->currentText().toStdString();
                QTest::keyClick(&d, Qt::Key_Return);
            });
            whenShown<CCreateFileOptionsDlg>([](CCreateFileOptionsDlg& d) { d.reject(); });
        }
        run(cmd::FILE_OPEN);
    }
    bool buildPaneHas(const std::string& part)
    {
        const CBuildOutput& pane = *frame().GetBuildOutput();
        for (int i = 0; i < pane.RowCount(); ++i)
            if (pane.RowText(i).find(part) != std::string::npos)
                return true;
        return false;
    }

    const fs::path folder = dir.path() / "hex files";
    const fs::path hex = folder / "blinky.hex";
    std::string newProjectName, newProjectLocation, newProjectToolkit;
};

// The image of an Intel HEX file as bytes from its lowest address (gaps filled), as sdobjcopy
// writes it; empty when it could not.
std::string Image(const testsupport::TempDir& work, const std::string& hexFile)
{
    const std::string out = work.file(fs::path(hexFile).filename().string() + ".bin");
    const std::string command = "sdobjcopy -I ihex -O binary '" + hexFile + "' '" + out + "'";
    return std::system(command.c_str()) == 0 ? testsupport::readFile(out) : std::string();
}

TEST_F(HexDisassemblyTest, OpensAsAnAssemblerProjectWhoseTextAssemblesToTheSameBytes)
{
    openHex(Answer::Disassembly);
    EXPECT_EQ(newProjectName, "blinky");
    EXPECT_EQ(newProjectLocation, folder.string());
    EXPECT_EQ(newProjectToolkit, "SDCC 8051");

    const fs::path source = folder / "blinky.asm";
    CSourceDoc* doc = app->GetActiveSourceDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), source.string());
    EXPECT_EQ(doc->GetDocTemplate()->GetResourceId(), 164) << "an assembler document";
    CProject* project = app->GetCurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetProjectFilePath(), (folder / "blinky.prj").string());
    EXPECT_EQ(project->GetToolkitName(), "SDCC 8051");
    EXPECT_NE(testsupport::readFile((folder / "blinky.prj").string()).find("SOURCE=./blinky.asm"), std::string::npos);
    EXPECT_TRUE(buildPaneHas("Executing : ")) << "the disassembler's command is shown";
    EXPECT_FALSE(fs::exists(folder / "_temp.hex"));
    EXPECT_FALSE(fs::exists(folder / "_temp.d52"));
    EXPECT_TRUE(frame().grab().save(QString::fromStdString((testsupport::binaryDir() / "ide-hex-disassembly.png").string()),
                                    "PNG"));

    // The text in the window, assembled and linked, is blinky's program again.
    const CTextBuffer& buffer = doc->GetTextBuffer();
    std::string text;
    buffer.GetText(0, 0, buffer.GetLineCount() - 1, buffer.GetLineLength(buffer.GetLineCount() - 1), text, "\n");
    testsupport::TempDir work;
    const std::string asmFile = work.write("round.asm", text);
    const std::string commands = "cd '" + work.str() + "' && sdas8051 -plosgff round.rel round.asm >/dev/null" +
                                 " && sdld -n -i round.ihx round.rel >/dev/null";
    ASSERT_EQ(std::system(commands.c_str()), 0) << text;
    const std::string original = Image(work, hex.string());
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(Image(work, work.file("round.ihx")), original);

    // F7 builds the new project with the toolkit's own commands into the same program.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    fs::remove(hex);
    press(Qt::Key_F7);
    ASSERT_TRUE(fs::exists(hex));
    EXPECT_FALSE(frame().GetBuildOutput()->HasErrors());
    EXPECT_EQ(Image(work, hex.string()), Image(work, dir.file("blinky/blinky.hex")));
}

TEST_F(HexDisassemblyTest, AsTextOpensTheHexDocumentAndCancelOpensNothing)
{
    const std::string blinkyProject = app->GetCurrentProject()->GetProjectFilePath();
    openHex(Answer::Cancel);
    EXPECT_EQ(app->CountOpenDocuments(), 0);
    EXPECT_EQ(app->GetCurrentProject()->GetProjectFilePath(), blinkyProject);

    openHex(Answer::Text);
    CSourceDoc* doc = app->GetActiveSourceDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), hex.string());
    EXPECT_EQ(doc->GetDocTemplate()->GetResourceId(), 147) << "the HEX document";
    EXPECT_EQ(app->GetCurrentProject()->GetProjectFilePath(), blinkyProject);
    EXPECT_FALSE(fs::exists(folder / "blinky.prj"));
}

TEST_F(HexDisassemblyTest, ASourceOfTheProjectsNameIsReplacedOnlyOnYes)
{
    const std::string mine = "; my own work\n";
    testsupport::writeFile((folder / "blinky.asm").string(), mine);
    {
        platform::MessageBoxAnswerer answers({platform::IDNO});
        openHex(Answer::Disassembly);
        ASSERT_EQ(answers.texts().size(), 1u) << ::testing::PrintToString(answers.texts());
        EXPECT_EQ(answers.texts()[0], "File 'blinky.asm' already exists. Do you want to overwrite it?");
    }
    EXPECT_EQ(testsupport::readFile((folder / "blinky.asm").string()), mine);
    EXPECT_FALSE(fs::exists(folder / "_temp.hex"));
    EXPECT_FALSE(fs::exists(folder / "_temp.d52"));
    EXPECT_EQ(app->GetActiveSourceDoc(), nullptr);

    {
        // The project of the first try is there: it is made anew, then the source replaced.
        platform::MessageBoxAnswerer answers({platform::IDYES, platform::IDYES});
        openHex(Answer::Disassembly);
    }
    EXPECT_NE(testsupport::readFile((folder / "blinky.asm").string()).find("\tljmp\t"), std::string::npos);
    ASSERT_NE(app->GetActiveSourceDoc(), nullptr);
    EXPECT_EQ(app->GetActiveSourceDoc()->GetPathName(), (folder / "blinky.asm").string());
    EXPECT_TRUE(fs::exists(hex)) << "the user's HEX file stays";
}

// The name of the HEX file's copy is a link to a file of the user's, or to no file yet, or
// another name of the user's file (a hard link): the copy is not written through it; the
// message names the link and where it leads, or that its file has other names, and that file,
// the link and the user's HEX file stay as they were.
TEST_F(HexDisassemblyTest, TheCopyOfTheHexFileIsNotWrittenThroughALink)
{
    const std::string mine = "int notes;\n";
    testsupport::writeFile((folder / "notes.c").string(), mine);
    const std::string hexBytes = testsupport::readFile(hex.string());
    const std::string copy = (folder / "_temp.hex").string();
    struct Case {
        const char* target;
        bool hard;
        std::string refusal;
    } cases[] = {
        {"notes.c", false,
         copy + " is a link to " + (folder / "notes.c").string() + "; the copy of the HEX file is not written through it."},
        {"not-yet.c", false,
         copy + " is a link to " + (folder / "not-yet.c").string() + "; the copy of the HEX file is not written through it."},
        {"notes.c", true, copy + " is a file that has other names too; the copy of the HEX file is not written into it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.hard ? " (hard link)" : ""));
        fs::remove(folder / "_temp.hex");
        if (c.hard)
            fs::create_hard_link(folder / c.target, folder / "_temp.hex");
        else
            fs::create_symlink(c.target, folder / "_temp.hex");
        {
            platform::MessageBoxAnswerer answers({platform::IDYES, platform::IDOK});
            openHex(Answer::Disassembly);
            const std::vector<std::string> texts = answers.texts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Cannot copy file\n" + c.refusal), texts.end())
                << ::testing::PrintToString(texts);
        }
        EXPECT_EQ(testsupport::readFile((folder / "notes.c").string()), mine);
        EXPECT_FALSE(fs::exists(folder / "not-yet.c"));
        if (c.hard)
            EXPECT_EQ(fs::hard_link_count(folder / "_temp.hex"), 2u);
        else
            EXPECT_EQ(fs::read_symlink(folder / "_temp.hex"), c.target);
        EXPECT_EQ(testsupport::readFile(hex.string()), hexBytes);
        EXPECT_FALSE(fs::exists(folder / "blinky.asm"));
    }
}

} // namespace
