// A look at the application each time the runner lets messages through while a build's tool
// runs: a message that posts itself again each time it is handled, until the look says it
// has seen enough or the build's tool runs are over (it is handled with none running).
#pragma once

#include "ide/build/CBuildEngine.h"
#include "ide/shell/app/CIdeApp.h"
#include "platform/Messages.h"

#include <functional>
#include <utility>

namespace ide {

class WhileToolRuns {
public:
    WhileToolRuns(CIdeApp& app, std::function<bool()> look)
        : app_(app), look_(std::move(look)), target_([this](const platform::Message&) -> intptr_t {
              if (app_.GetBuildEngine().IsToolRunning()) {
                  sawARun_ = true;
                  if (look_())
                      return 0;
              } else if (sawARun_) {
                  return 0;
              }
              platform::postMessage(target_.handle(), 1, 0, 0);
              return 0;
          })
    {
        platform::postMessage(target_.handle(), 1, 0, 0);
    }
    WhileToolRuns(const WhileToolRuns&) = delete;
    WhileToolRuns& operator=(const WhileToolRuns&) = delete;

private:
    CIdeApp& app_;
    std::function<bool()> look_;
    bool sawARun_ = false;
    platform::MessageTarget target_;
};

} // namespace ide
