// The folder stack of the build: a step changes the process's current folder to the folder
// it works in and changes back when it ends, so nested steps return to where they started.
#pragma once

#include <string>
#include <vector>

namespace ide {

class CFolderStack {
public:
    // The first push remembers the current folder below everything; a folder is pushed only
    // when changing into it succeeded.
    void PushDirectory(const std::string& folder);
    // Back to the folder below the top, which then goes; nothing with fewer than two entries.
    void PopDirectory();
    // A new project starts with an empty stack.
    void Clear() { folders_.clear(); }
    std::size_t GetCount() const { return folders_.size(); }

private:
    std::vector<std::string> folders_;
};

// Pushes a folder for the life of the object, popping it on every way out of a step.
class CScopedFolder {
public:
    CScopedFolder(CFolderStack& stack, const std::string& folder);
    ~CScopedFolder();
    CScopedFolder(const CScopedFolder&) = delete;
    CScopedFolder& operator=(const CScopedFolder&) = delete;

private:
    CFolderStack& stack_;
    std::size_t countBefore_;
};

} // namespace ide
