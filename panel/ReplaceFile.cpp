/*
 * Rewrites an existing script through platform::AtomicFile and turns the platform's findings about
 * copies left by an interrupted save into the panel's messages. ReplaceFileContents checks the
 * path with OpenRegularFile before it writes. FindInterruptedSave and FinishInterruptedSave wrap
 * the matching platform calls and describe a foreign copy with NotACopyText.
 */
#include "panel/ReplaceFile.h"

#include "panel/PanelHelpers.h"
#include "platform/AtomicFile.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace brevik {

namespace {

std::string InTheWayText(const std::optional<platform::ForeignSaveCopy>& foreign, const std::string& cause)
{
    // Without a foreign copy in the way, the writer's own cause is the whole message.
    if (!foreign)
        return cause;
    return NotACopyText(*foreign) + " Brevik writes this script in place only after it has made such a copy under "
                                    "that name: move it away, then save again.";
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error, bool* cannotOpen)
{
    std::string openError;
    // The descriptor only checks that the path is a regular file that opens for writing and is
    // closed at once; *cannotOpen tells the caller the failure came from this step.
    const int fd = OpenRegularFile(path, O_RDWR, &openError);
    if (cannotOpen)
        *cannotOpen = fd < 0;
    if (fd < 0) {
        if (error)
            *error = openError;
        return false;
    }
    ::close(fd);
    platform::AtomicFile file(path, platform::AtomicFile::Keep::SameFile);
    // Open, write and commit run in that order, and the chain stops at the first that fails.
    if (file.open() && file.write(bytes) && file.commit(platform::AtomicFile::Replace::ExistingOnly))
        return true;
    if (error)
        *error = InTheWayText(file.foreignCopy(), file.cause());
    return false;
}

std::string NotACopyText(const platform::ForeignSaveCopy& foreign)
{
    return FillText("%s is not a copy Brevik made of the script (%s); it is left alone.", {foreign.name, foreign.what});
}

std::string FindInterruptedSave(const std::string& path, std::string* notOurs)
{
    const platform::InterruptedSave found = platform::findInterruptedSave(path);
    // *notOurs is set only when a foreign copy was found and a pointer given.
    if (found.foreign && notOurs)
        *notOurs = NotACopyText(*found.foreign);
    return found.copy;
}

bool FinishInterruptedSave(const std::string& path, std::string* error)
{
    std::optional<platform::ForeignSaveCopy> foreign;
    std::string cause;
    if (platform::finishInterruptedSave(path, &cause, &foreign))
        return true;
    // A foreign copy's text is preferred over the general cause.
    if (error)
        *error = foreign ? NotACopyText(*foreign) : cause;
    return false;
}

} // namespace brevik
