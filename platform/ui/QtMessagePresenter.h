// The message-box service (platform/MessageBox.h) shown as Qt dialogs. Boxes asked for on a
// worker thread are sent to the user-interface thread as a message, so the worker waits for
// the answer while that thread keeps running (and may itself be waiting for the worker).
// With no display (Qt's offscreen or minimal platform) nothing is installed, and the
// service's unattended answer stands.
#pragma once

#include "platform/MessageBox.h"
#include "platform/Messages.h"

#include <QString>

#include <memory>

class QWidget;

namespace platform {

class QtMessagePresenter {
public:
    // Make it on the user-interface thread; installs itself unless there is no display.
    QtMessagePresenter();
    ~QtMessagePresenter(); // puts the previous presenter back
    QtMessagePresenter(const QtMessagePresenter&) = delete;
    QtMessagePresenter& operator=(const QtMessagePresenter&) = delete;

    bool installed() const { return installed_; }

    // Shows the box on the calling (user-interface) thread over its owner (dialogOwner).
    static int show(const MessageBoxRequest& request);

private:
    int present(const MessageBoxRequest& request);

    std::unique_ptr<MessageTarget> target_;
    MessagePresenter previous_;
    bool installed_ = false;
};

// Whether Qt runs without a screen a person can see.
bool hasNoDisplay();

} // namespace platform
