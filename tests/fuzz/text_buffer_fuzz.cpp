// Fuzzes the text buffer's load and save: any file, read with its detected line ends or with
// any style forced, saves back byte for byte; so does it after an edit that Undo took back,
// and after an insertion that was deleted again; and a file whose lines hold no CR or LF
// saved with any line ends (one style an input, to keep the run short) reads back as the
// same lines. The files live on a memory file
// system: every save syncs, which on a disk would take most of the time.
#include "tests/fuzz/FuzzWorkFolder.h"

#include "ide/editor/CTextBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace ide;

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> linesOf(const CTextBuffer& buffer)
{
    std::vector<std::string> lines;
    for (int i = 0; i < buffer.GetLineCount(); ++i)
        lines.emplace_back(buffer.GetLineText(i), static_cast<size_t>(buffer.GetLineLength(i)));
    return lines;
}

void saveAndCompare(CTextBuffer& buffer, const std::string& path, std::string_view expected)
{
    if (!buffer.SaveToFile(path) || readAll(path) != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the load style (detected, DOS, UNIX, MAC) and the place of the
    // edit; the second the text inserted there and the style saved last; the rest is the file.
    const int loadStyle = data[0] % 4 - 1;
    const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);
    static const std::string source = fuzz::WorkFolder() + "/source.txt";
    static const std::string saved = fuzz::WorkFolder() + "/saved.txt";
    writeAll(source, file);

    CTextBuffer buffer;
    if (!buffer.LoadFromFile(source, loadStyle) || buffer.GetLineCount() < 1)
        std::abort();
    saveAndCompare(buffer, saved, file);

    const int line = (data[0] / 4) % buffer.GetLineCount();
    const int pos = (data[0] / 4) % (buffer.GetLineLength(line) + 1);
    const char* const kInserted[] = {"x", "\r\n", "two\rlines", "\n", "a\r\nb\r\n"};
    const std::string_view inserted = kInserted[data[1] % (sizeof kInserted / sizeof *kInserted)];
    int endLine = 0, endChar = 0;
    if (!buffer.InsertText(nullptr, line, pos, inserted, endLine, endChar, ACTION_TYPING))
        std::abort();
    TextPoint caret;
    if (!buffer.Undo(caret) || buffer.IsModified())
        std::abort();
    saveAndCompare(buffer, saved, file);
    if (!buffer.InsertText(nullptr, line, pos, inserted, endLine, endChar, ACTION_PASTE) ||
        !buffer.DeleteText(nullptr, line, pos, endLine, endChar, ACTION_DELETE_SELECTION))
        std::abort();
    saveAndCompare(buffer, saved, file);

    const std::vector<std::string> lines = linesOf(buffer);
    for (const std::string& text : lines) {
        if (text.find_first_of("\r\n") != std::string::npos)
            return 0;
    }
    const int style = (data[1] / 8) % 3;
    CTextBuffer again;
    if (!buffer.SaveToFile(saved, style, false) || !again.LoadFromFile(saved, style) || linesOf(again) != lines)
        std::abort();
    return 0;
}
