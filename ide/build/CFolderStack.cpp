/*
 * Changes the process's current folder and records it only after the change succeeds; the bottom
 * entry is the folder the first push started from, which pops return to but never remove.
 */
#include "ide/build/CFolderStack.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace ide {

void CFolderStack::PushDirectory(const std::string& folder)
{
    if (folders_.empty()) {
        std::error_code ec;
        std::string current = std::filesystem::current_path(ec).string();
        // Without a starting folder there is nothing to return to, so the whole push is skipped.
        if (ec)
            return;
        folders_.push_back(current);
    }
    if (chdir(folder.c_str()) == 0)
        folders_.push_back(folder);
}

void CFolderStack::PopDirectory()
{
    if (folders_.size() < 2)
        return;
    if (chdir(folders_[folders_.size() - 2].c_str()) == 0)
        folders_.pop_back();
}

CScopedFolder::CScopedFolder(CFolderStack& stack, const std::string& folder)
    : stack_(stack), countBefore_(stack.GetCount())
{
    stack_.PushDirectory(folder);
}

CScopedFolder::~CScopedFolder()
{
    // Pop only what this push added: a folder that could not be entered was never pushed.
    if (stack_.GetCount() > countBefore_ && stack_.GetCount() >= 2)
        stack_.PopDirectory();
}

} // namespace ide
