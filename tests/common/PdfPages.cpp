/*
 * Reads a PDF back through poppler's command-line tools, run as child processes. pdftotext writes
 * the words with their boxes as HTML into a temporary file, which one regular expression turns
 * into words tagged with their page. pdfLinePitch then averages line gaps over that word list, and
 * pdftoppm draws a single page into a PNG. A tool that cannot be started or ends with a nonzero
 * status becomes nullopt or false.
 */
#include "tests/common/PdfPages.h"

#include "tests/common/TestSupport.h"

#include <algorithm>
#include <fcntl.h>
#include <regex>
#include <spawn.h>

extern char** environ;

namespace testsupport {

namespace {

// Runs one of poppler's tools, found on the PATH; its own messages are dropped.
bool runTool(std::vector<std::string> args)
{
    // posix_spawnp searches the PATH for argv[0]; only standard output and error are sent to
    // /dev/null, so standard input stays this process's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A run counts only when the child started and waitChild reports status 0.
    return failed == 0 && waitChild(pid) == 0;
}

} // namespace

std::optional<std::vector<PdfWord>> pdfWords(const std::string& pdfPath)
{
    // The HTML goes into a temporary folder of this call, and only its text is kept.
    TempDir dir;
    const std::string out = dir.file("words.html");
    if (!runTool({"pdftotext", "-bbox", pdfPath, out}))
        return std::nullopt;
    const std::string html = readFile(out);
    // <page width=".." height=".."> opens a page; each <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>
    // is one word on it.
    static const std::regex element(
        R"re(<page\b|<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), element); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // The <page alternative has no groups, so an unmatched group 1 means a new page. The
        // counter starts at 0, so words of the first page get page 1.
        if (!m[1].matched) {
            ++page;
            continue;
        }
        // std::stod throws on a coordinate that does not begin with a number.
        words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

std::optional<double> pdfLinePitch(const std::vector<PdfWord>& words, const std::string& firstWord, int page)
{
    std::vector<double> tops;
    for (const PdfWord& word : words)
        if (word.page == page && word.text == firstWord)
            tops.push_back(word.yMin);
    // With line tops 100, 114 and 128, the pitch is (128 - 100) / 2 = 14.
    if (tops.size() < 2)
        return std::nullopt;
    // Sorting makes front and back the highest and lowest line, whatever order the words came in.
    std::sort(tops.begin(), tops.end());
    return (tops.back() - tops.front()) / static_cast<double>(tops.size() - 1);
}

bool pdfPageImage(const std::string& pdfPath, int page, int dpi, const std::string& pngPath)
{
    // pdftoppm names its file after a prefix: the PNG's path without ".png".
    std::string prefix = pngPath;
    // For "out/p3.png" the prefix is "out/p3"; with -singlefile, pdftoppm writes exactly prefix +
    // ".png" and adds no page number.
    if (prefix.ends_with(".png"))
        prefix.resize(prefix.size() - 4);
    const std::string number = std::to_string(page);
    // -f and -l get the same number, so only that page is drawn. The existence check catches a run
    // that ended well but wrote no file.
    return runTool({"pdftoppm", "-r", std::to_string(dpi), "-f", number, "-l", number, "-singlefile", "-gray", "-png",
                    pdfPath, prefix}) &&
           std::filesystem::exists(prefix + ".png");
}

} // namespace testsupport
