#include "ide/shell/IdeMainWindow.h"

#include "ide/shell/CBuildOutput.h"
#include "ide/shell/CIdeApp.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QStatusBar>

IdeMainWindow::IdeMainWindow(CIdeApp& app) : app_(app), host_(app)
{
}

IdeMainWindow::~IdeMainWindow()
{
    app_.SetMainWindow({});
    app_.GetBuildHost().SetBuildPane(nullptr, {});
}

bool IdeMainWindow::Create()
{
    QApplication::setApplicationName(QString::fromStdString(app_.applicationName));
    openCommandLineProject();
    if (!app_.GetCurrentProject()) {
        // With no project file open an unnamed default project stands.
        auto project = std::make_unique<CProject>();
        if (COptions* options = app_.GetOptions())
            project->ApplyToolkitDefaults(options, options->buildToolkit);
        app_.SetCurrentProject(std::move(project));
    }
    frame_ = std::make_unique<CMainFrame>(host_);
    if (frame_->OnCreate() != 0)
        return false;
    app_.SetMainWindow(frame_->Handle());
    CBuildOutput* build = frame_->GetBuildOutput();
    app_.GetBuildHost().SetBuildPane(build, build->Handle());
    frame_->SetHelpItems(app_.helpMenuCaptions);
    // Until the editor opens documents, a located line is named where the user looks.
    host_.SetDocumentOpener([this](const std::string& path, int line) {
        frame_->statusBar()->showMessage(QStringLiteral("%1 (%2)").arg(QString::fromStdString(path)).arg(line));
    });
    if (app_.GetCurrentProject()->IsNamed())
        frame_->setWindowTitle(QString::fromStdString(app_.applicationName + " - " + app_.GetCurrentProject()->GetProjectName()));
    frame_->show();
    return true;
}

void IdeMainWindow::openCommandLineProject()
{
    std::string path;
    for (const std::string& a : app_.GetCommandLine())
        path += (path.empty() ? "" : " ") + a;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != "prj")
        return;
    auto project = std::make_unique<CProject>();
    if (project->Open(path) != 0) {
        platform::messageBox("Error opening the project.", app_.applicationName, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    app_.SetCurrentProject(std::move(project));
}

int IdeMainWindow::Run()
{
    return QApplication::exec();
}
