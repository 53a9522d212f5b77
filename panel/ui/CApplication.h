// Brevik's application object: the message-box service on Qt, the user-interface thread's
// message queue on the Qt loop, and the one main window with its view, set up at start.
#pragma once

#include "platform/ui/QtMessagePresenter.h"
#include "platform/ui/UiMessagePump.h"

#include <QStringList>

#include <memory>
#include <string>

namespace brevik {

class CMainFrame;

class CApplication {
public:
    CApplication();
    ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Shows the main window with the map beside the program loaded; a script named as
    // the first argument after the program's name is opened.
    bool InitInstance(const QStringList& arguments);

    CMainFrame* mainFrame() const { return frame_.get(); }

    // What "Brevik --help" and "Brevik --version" print.
    static std::string UsageText();
    static std::string VersionText();

private:
    platform::UiMessagePump pump_;
    platform::QtMessagePresenter presenter_;
    std::unique_ptr<CMainFrame> frame_;
};

} // namespace brevik
