// The program's message callback for a simulator: every message becomes one line of the
// Debug pane, through the output operation the debug session hands it.
#pragma once

#include "contracts/IdeSimInterfaces.h"

#include <functional>
#include <string>

namespace ide {

class IdeSimDebugMessageCallback final : public IdeSimInterfaceMessageCallback {
public:
    using Output = std::function<void(const std::string& line)>;

    explicit IdeSimDebugMessageCallback(Output output);
    virtual ~IdeSimDebugMessageCallback() = default;

    void Message(int kind, const char* text) override; // the kind is not used
    void Release() override;                           // deletes the object

private:
    Output output;
};

} // namespace ide
