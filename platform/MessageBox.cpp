/*
 * Keeps the presenter and the default caption in globals under one mutex. messageBox copies both
 * under that lock and shows the box outside it. With no presenter, it writes to stderr and returns
 * the unattended answer.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex presenterMutex;
MessagePresenter currentPresenter;
std::string defaultCaption;
} // namespace

int unattendedAnswer(unsigned style)
{
    // Only the button bits decide. Example: MB_YESNO | MB_ICONQUESTION is 0x24, masked to 0x4,
    // which gives IDNO.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

MessagePresenter setMessagePresenter(MessagePresenter presenter)
{
    std::lock_guard lock(presenterMutex);
    // After the swap, presenter holds the one that was replaced, and that is what is returned.
    std::swap(currentPresenter, presenter);
    return presenter;
}

void setDefaultCaption(std::string caption)
{
    std::lock_guard lock(presenterMutex);
    defaultCaption = std::move(caption);
}

int messageBox(std::string_view text, std::string_view caption, unsigned style)
{
    MessageBoxRequest request{std::string(text), std::string(caption), style};
    MessagePresenter presenter;
    {
        // Called outside the lock: a presenter may show a box of its own.
        std::lock_guard lock(presenterMutex);
        presenter = currentPresenter;
        // The default caption is read under the same lock as the presenter.
        if (request.caption.empty())
            request.caption = defaultCaption;
    }
    if (presenter)
        return presenter(request);
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
    return unattendedAnswer(style);
}

} // namespace platform
