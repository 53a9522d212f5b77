// The build engine's test fixture: a host that records what the engine shows, asks and puts
// in the Build pane, and named projects (the kit's example, or small real programs) in a
// temporary folder.
#pragma once

#include "ide/build/CBuildEngine.h"
#include "ide/build/CFolderStack.h"
#include "ide/build/IBuildDocuments.h"
#include "ide/build/IBuildOutputSink.h"
#include "ide/build/ProcessRunner.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace buildtest {

using namespace ide;
namespace fs = std::filesystem;


struct PaneText {
    std::string text;
    bool parse;
};

class FakeHost : public IBuildHost, public IBuildDocuments, public IBuildOutputSink {
public:
    COptions& GetOptions() override { return options; }
    CProject& GetProject() override { return *project; }
    IBuildDocuments& GetDocuments() override { return *this; }
    IBuildOutputSink& GetBuildPane() override { return *this; }
    void ClearAndShowBuildPane() override { ++paneCleared; }
    void PostGotoFirstError() override { ++gotoFirstError; }
    BuildAnswer ShowMessage(const std::string& text, BuildBox, BuildIcon, bool) override
    {
        messages.push_back(text);
        if (answers.empty())
            return BuildAnswer::Ok;
        BuildAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    int WrapFileInDefaultProject() override { return wrapResult; }
    int DownloadAfterBuild(const std::string& file) override
    {
        downloadFile = file;
        return 0;
    }

    std::optional<std::string> GetActiveSourceDocumentPath() override { return activeDocument; }
    std::vector<std::string> GetModifiedDocuments(bool activeOnly) override
    {
        return activeOnly && !modified.empty() ? std::vector<std::string>{modified.front()} : modified;
    }
    bool SaveDocument(const std::string& path) override
    {
        saved.push_back(path);
        return std::find(unsaved.begin(), unsaved.end(), path) == unsaved.end();
    }

    void AddText(const std::string& text, bool parse) override { pane.push_back({text, parse}); }

    std::string paneText() const
    {
        std::string all;
        for (const PaneText& p : pane)
            all += p.text;
        return all;
    }
    bool paneHasParsed(const std::string& part) const
    {
        for (const PaneText& p : pane)
            if (p.parse && p.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    COptions options;
    std::unique_ptr<CProject> project = std::make_unique<CProject>();
    std::vector<std::string> messages;
    std::vector<BuildAnswer> answers;
    std::vector<PaneText> pane;
    std::optional<std::string> activeDocument;
    std::vector<std::string> modified;
    std::vector<std::string> saved;
    std::vector<std::string> unsaved; // those whose save fails
    std::string downloadFile;
    int wrapResult = 0;
    int paneCleared = 0;
    int gotoFirstError = 0;
};

class BuildEngineTest : public ::testing::Test {
protected:
    // The runner keeps its own waits for a tool to end after it closed its output: a tool
    // that has closed it may take a while to end on a loaded machine, and a shorter wait
    // would call it still running and fail the step.
    BuildEngineTest() : engine(host, runner, folders)
    {
        host.options.userToolkitNames = {"SDCC 8051", "Tools"};
        startFolder = fs::current_path();
    }
    ~BuildEngineTest() override { fs::current_path(startFolder); }

    // The example project copied into the temporary folder and opened.
    void openExample()
    {
        testsupport::copyKitExample("blinky", dir.path());
        ASSERT_EQ(host.project->Open(dir.file("blinky.prj")), 0);
    }

    // A named project of small real programs; each source is a file in the folder.
    void makeProject(const std::vector<std::string>& sources)
    {
        CProject& p = *host.project;
        p.projectFolder = dir.str() + "/";
        p.projectFilePath = dir.file("tools.prj");
        p.settings.projectName = "tools";
        p.settings.toolkitName = "Tools";
        p.settings.toolkitDir = "/usr/bin";
        p.settings.toolkit83Path = 0;
        p.settings.buildEnabled = "yes";
        p.settings.asmExtension = "asm";
        p.settings.objExtension = "o";
        p.settings.compileCommand = "cp {SOURCEFILE} {OBJFILE}";
        p.settings.asmCommand = "cp {SOURCEFILE} {OBJFILE}";
        p.settings.linkCommand = "sh -c \"cat \\\"$@\\\" > {TMPFILE}\" link {OBJFILES}";
        p.settings.outputCommand = "cp {TMPFILE} {OUTFILE}";
        p.settings.outputFile = "tools.out";
        for (const std::string& s : sources)
            ASSERT_EQ(p.AddSource(dir.write(s, s + "\n"), true), 0);
    }

    testsupport::TempDir dir;
    FakeHost host;
    ProcessRunner runner;
    CFolderStack folders;
    CBuildEngine engine;
    fs::path startFolder;
};
} // namespace buildtest
