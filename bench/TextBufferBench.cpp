// Measures the text buffer against plain file reading and writing, and the cost of edits in
// the middle of a large buffer, and prints the ratios: load and save of a 100 MB file of
// 2.5 million lines, single-character and line-break edits with their undo, and a paste of
// 10,000 lines into a 1-million-line buffer.
#include "bench/BenchTiming.h"
#include "ide/editor/CTextBuffer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ide;

using bench::Median;
using bench::Seconds;

namespace {

// Times operations taken in turns, so that a change in the machine's load falls on all of
// them, and returns their medians.
std::vector<double> MediansInTurns(int runs, const std::vector<std::function<void()>>& operations)
{
    std::vector<std::vector<double>> times(operations.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < operations.size(); ++k)
            times[k].push_back(Seconds(operations[k]));
    }
    std::vector<double> medians;
    for (const std::vector<double>& t : times)
        medians.push_back(Median(t));
    return medians;
}

long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Lines of 38 characters of assembler-like text, each ended by CR LF: 40 bytes a line.
std::string MakeText(int lines)
{
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 40);
    char line[64];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "\tmov\ta, #0x%02x\t; line %-17d\r\n", i & 0xff, i);
        text += line;
    }
    return text;
}

std::string ReadIntoOneString(const std::string& path)
{
    std::string bytes;
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    ::fstat(fd, &st);
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return bytes;
}

void WriteWithOneStream(const std::string& path, const std::string& bytes, bool sync)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (sync) {
        int fd = ::open(path.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
}

// Median time of an edit and of its undo, repeated at the same place.
void EditAndUndo(CTextBuffer& buffer, const char* what, const std::string& text, int runs)
{
    int middle = buffer.GetLineCount() / 2;
    std::vector<double> edits, undos;
    for (int i = 0; i < runs; ++i) {
        int y, x;
        edits.push_back(Seconds([&] { buffer.InsertText(nullptr, middle, 10, text, y, x, ACTION_TYPING); }));
        TextPoint caret;
        undos.push_back(Seconds([&] { buffer.Undo(caret); }));
    }
    // The first edit also brings the line array's gap to that place.
    std::printf("%-34s median %8.2f us, undo median %8.2f us (goal < 1000 us); first %.2f ms\n", what,
                Median(edits) * 1e6, Median(undos) * 1e6, edits[0] * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    std::string path = (folder / "tessaly-textbuffer-bench.txt").string();
    std::string outPath = (folder / "tessaly-textbuffer-bench-out.txt").string();
    const int kLines = 2'500'000;
    {
        std::string text = MakeText(kLines);
        WriteWithOneStream(path, text, true);
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    std::printf("file: %.1f MB, %d lines and an empty last one\n", fileBytes / 1e6, kLines);

    // Memory first, while nothing else has been allocated.
    long before = ResidentBytes();
    auto buffer = std::make_unique<CTextBuffer>();
    if (!buffer->LoadFromFile(path)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    long after = ResidentBytes();
    std::printf("resident memory of the loaded buffer: %.1f MB = %.2f x file size (goal <= 3)\n",
                static_cast<double>(after - before) / 1e6, static_cast<double>(after - before) / fileBytes);

    const int kRuns = 7;
    std::vector<double> load =
        MediansInTurns(kRuns, {[&] { buffer->LoadFromFile(path); }, [&] { ReadIntoOneString(path); }});
    double loadTime = load[0], readTime = load[1];
    std::printf("load: %.1f ms, read into one string: %.1f ms, ratio %.2f (goal <= 4)\n", loadTime * 1e3,
                readTime * 1e3, loadTime / readTime);

    std::string bytes = ReadIntoOneString(path);
    std::vector<double> save = MediansInTurns(kRuns, {[&] { buffer->SaveToFile(outPath, -1, true); },
                                                      [&] { WriteWithOneStream(outPath, bytes, false); },
                                                      [&] { WriteWithOneStream(outPath, bytes, true); }});
    double saveTime = save[0], streamTime = save[1], streamSyncTime = save[2];
    bytes.clear();
    bytes.shrink_to_fit();
    std::printf("save: %.1f ms, one buffered stream: %.1f ms, ratio %.2f (goal <= 2); "
                "stream and fsync as the save does: %.1f ms, ratio %.2f\n",
                saveTime * 1e3, streamTime * 1e3, saveTime / streamTime, streamSyncTime * 1e3,
                saveTime / streamSyncTime);

    EditAndUndo(*buffer, "insert one character in the middle", "x", 1000);
    EditAndUndo(*buffer, "insert a line break in the middle", "\r\n", 1000);
    buffer.reset();
    std::filesystem::remove(path);
    std::filesystem::remove(outPath);

    // A paste of 10,000 lines into a 1-million-line buffer, against the same paste into an
    // empty buffer.
    std::string paste = MakeText(10'000);
    std::string million = (folder / "tessaly-textbuffer-bench-1m.txt").string();
    WriteWithOneStream(million, MakeText(1'000'000), false);
    CTextBuffer big;
    big.LoadFromFile(million);
    std::filesystem::remove(million);
    std::vector<double> pasteMiddle, undoMiddle, pasteEmpty, undoEmpty;
    for (int i = 0; i < 21; ++i) {
        int y, x;
        TextPoint caret;
        pasteMiddle.push_back(Seconds([&] { big.InsertText(nullptr, 500'000, 0, paste, y, x, ACTION_PASTE); }));
        undoMiddle.push_back(Seconds([&] { big.Undo(caret); }));
        CTextBuffer empty;
        empty.ResetNew(LINE_END_DOS);
        pasteEmpty.push_back(Seconds([&] { empty.InsertText(nullptr, 0, 0, paste, y, x, ACTION_PASTE); }));
        undoEmpty.push_back(Seconds([&] { empty.Undo(caret); }));
    }
    double atEnd = Median(pasteEmpty);
    std::printf("paste of 10,000 lines into the middle of 1,000,000: %.2f ms, into an empty buffer: %.2f ms, "
                "ratio %.2f (goal <= 20)\n",
                Median(pasteMiddle) * 1e3, atEnd * 1e3, Median(pasteMiddle) / atEnd);
    std::printf("undo of that paste: %.2f ms, ratio to the paste into an empty buffer %.2f (goal <= 20); "
                "undo in the empty buffer %.2f ms\n",
                Median(undoMiddle) * 1e3, Median(undoMiddle) / atEnd, Median(undoEmpty) * 1e3);
    return 0;
}
