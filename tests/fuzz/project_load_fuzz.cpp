// Fuzzes the project file reader: any file loads through CProject::Load without a crash,
// whatever was read saves, and a saved file reads back and saves again to the same bytes
// (saving drops line breaks inside values, so the first save may differ from the input).
// The files live on a memory file system: every save syncs, which on a disk would take most
// of the time.
#include "tests/fuzz/FuzzWorkFolder.h"

#include "ide/settings/CProject.h"
#include "ide/settings/ProjectFile.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace ide;

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Nobody answers: the Missing files question is declined, so Load writes nothing.
    static const bool silent = [] {
        platform::setMessagePresenter([](const platform::MessageBoxRequest&) { return platform::IDNO; });
        return true;
    }();
    (void)silent;

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::WorkFolder() + "/fuzz.prj";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    CProject project;
    int result = project.Load(path);
    if (result != 0 && result != 1207)
        std::abort();
    CProjectSettings checked;
    CheckProjectFileText(bytes, checked);
    ProjectHeader header;
    ParseProjectHeader(bytes, header);
    if (result != 0)
        return 0;

    // What was read saves; the saved file reads back and saves again to the same bytes.
    const std::string first = fuzz::WorkFolder() + "/first.prj";
    const std::string second = fuzz::WorkFolder() + "/second.prj";
    project.projectFilePath = first;
    if (project.Save() != 0)
        std::abort();
    CProject again;
    if (again.Load(first) != 0)
        std::abort();
    again.projectFilePath = second;
    if (again.Save() != 0 || readAll(first) != readAll(second))
        std::abort();
    return 0;
}
