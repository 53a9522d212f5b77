// The application as the build engine sees it: the settings store and current project of
// the application object, its output entry as the Build pane until the output window takes
// that place, the message-box service, and the documents once the editor provides them.
#pragma once

#include "ide/build/IBuildDocuments.h"
#include "ide/build/IBuildHost.h"
#include "ide/build/IBuildOutputSink.h"
#include "platform/Messages.h"

namespace ide {

class CIdeApp;

class CIdeBuildHost : public IBuildHost, public IBuildOutputSink {
public:
    explicit CIdeBuildHost(CIdeApp& app) : app_(app) {}

    // The output window's Build pane and its view window, and the document manager, when
    // they exist; null (or a null handle) goes back to the defaults.
    void SetBuildPane(IBuildOutputSink* pane, platform::WindowHandle view);
    void SetDocuments(IBuildDocuments* documents) { documents_ = documents; }

    COptions& GetOptions() override;
    CProject& GetProject() override;
    IBuildDocuments& GetDocuments() override { return documents_ ? *documents_ : noDocuments_; }
    IBuildOutputSink& GetBuildPane() override { return pane_ ? *pane_ : *this; }
    void ClearAndShowBuildPane() override;
    void PostGotoFirstError() override;
    BuildAnswer ShowMessage(const std::string& text, BuildBox box, BuildIcon icon, bool defaultNo) override;
    // The application's wrap of the active source document.
    int WrapFileInDefaultProject() override;
    // The download after a build: the application's.
    int DownloadAfterBuild(const std::string& downloadFile) override;

    // The default Build pane: each row through the output entry, located rows as
    // operation 4 with their file and line.
    void AddText(const std::string& text, bool parse) override;

private:
    CIdeApp& app_;
    IBuildOutputSink* pane_ = nullptr;
    platform::WindowHandle paneView_;
    IBuildDocuments* documents_ = nullptr;
    IBuildDocuments noDocuments_;
};

} // namespace ide
