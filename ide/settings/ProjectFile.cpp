/*
 * Reads and writes the text project file. FormatProjectFile writes the header and then one
 * "KEY=value" line per setting, in a fixed order, joined by CRLF. ParseProjectFile reads the lines
 * after the header back through the readRules table. CheckProjectFileText and ParseProjectHeader
 * are lighter readers that stop once they know the version and the toolkit. ReadProjectFileBytes
 * loads the bytes that these readers take, and ResolveProjectSourcePath turns a stored source path
 * into a full one, falling back to a walk of the folders that ignores case; 0 means success and
 * the other values are the kProject result codes.
 */
#include "ide/settings/ProjectFile.h"

#include "ide/settings/PathHelpers.h"
#include "ide/settings/ResultCodes.h"
#include "platform/FileHelpers.h"
#include "platform/StringHelpers.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ide {

namespace fs = std::filesystem;

namespace {

bool isHeaderLine(std::string_view line)
{
    // The header only has to begin the first line; text after it on that line is allowed.
    return !line.empty() && line.starts_with(ProjectFileHeader);
}

// Empty lines, comments and lines that begin with a blank carry no key.
bool isSkipped(std::string_view line)
{
    // A line that starts with a blank is skipped whole, so " VERSION=1.04" sets nothing.
    return line.empty() || line.front() == '#' || line.front() == ' ';
}

// The leading decimal number of a text, as a C reader of floating-point numbers takes it,
// but independent of the locale: "1.04beta" is 1.04, "x" is 0.
double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // from_chars takes no leading '+', so it is stepped over here; "-1" still parses and then
    // fails the range test.
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    // On no digits from_chars leaves value at 0, so "x" and "" give 0. The fixed format reads no
    // exponent, so "1e2" gives 1.
    std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
    return value;
}

bool inVersionRange(double v)
{
    // The 0.001 margin lets a parsed 1.04 pass despite binary rounding: "1.0", "1.02" and "1.04"
    // pass, while "0.9" and "1.05" do not.
    return v >= 1.0 && v <= 1.04 + 0.001;
}

// Keeps a value on its own key line.
std::string withoutLineBreaks(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

std::string backslashesAsSlashes(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

class LineWriter {
public:
    // Starts with the header and puts "\r\n" before each later line, so the text ends without a
    // line break.
    explicit LineWriter(std::string_view first) : out_(first) {}
    void line(std::string_view text)
    {
        out_ += "\r\n";
        out_ += text;
    }
    void key(std::string_view key, std::string_view value)
    {
        out_ += "\r\n";
        out_ += key;
        // Only values are stripped; the keys are fixed texts.
        out_ += withoutLineBreaks(value);
    }
    void comment(std::string_view title)
    {
        // Every title passed in begins with "#", so all three lines are comments that readers
        // skip.
        line("#");
        line(title);
        line("#");
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// The reader's state: the content being filled and the environment read so far, which
// replaces the held one only once the whole file was read.
struct ReadState {
    // A reference: rules write straight into the caller's content.
    ProjectFileContent& content;
    // Stays empty when the file has no TOOLKIT ENV line, and then empties toolkitEnv at the end of
    // ParseProjectFile.
    std::vector<std::string> environment;
};

// What one key does with its value: set a text, set a flag, or something of its own.
struct KeyRule {
    std::string_view key;
    // In each table entry exactly one of text, flag and apply is set; applyLine tests them in that
    // order.
    std::string CProjectSettings::*text = nullptr;
    int CProjectSettings::*flag = nullptr;
    void (*apply)(ReadState&, std::string_view value) = nullptr;
};

void addSource(ReadState& state, std::string_view value, bool enabled)
{
    // A bare word is no file name; but a file without extension in a sub-folder is stored as
    // "lib/Makefile" (only the project's own folder gets "./"), and must read back.
    if (value.find_first_of("./\\") == std::string_view::npos)
        return;
    // Backslashes become slashes, so "src\\a.c" is stored as "src/a.c".
    state.content.sources.push_back({backslashesAsSlashes(value), enabled});
}

using S = CProjectSettings;

// In the order the reader tries them; the first key a line begins with decides.
const KeyRule readRules[] = {
    {.key = "VERSION=", .text = &S::version},
    {.key = "AUTHOR=", .text = &S::author},
    {.key = "DESCRIPTION=", .apply = [](ReadState& s, std::string_view v) { s.content.settings.description = v; }},
    {.key = "SOURCE=", .apply = [](ReadState& s, std::string_view v) { addSource(s, v, true); }},
    {.key = "-SOURCE=", .apply = [](ReadState& s, std::string_view v) { addSource(s, v, false); }},
    {.key = "COMPILE COMMAND=", .text = &S::compileCommand},
    {.key = "PREBUILD COMMAND=", .text = &S::preBuildCommand},
    {.key = "POSTBUILD COMMAND=", .text = &S::postBuildCommand},
    {.key = "LINK COMMAND=", .text = &S::linkCommand},
    {.key = "LINK EXTENSION=",
     .apply = [](ReadState& s, std::string_view v) { s.content.settings.AddLinkExtension(std::string(v)); }},
    {.key = "ASM COMMAND=", .text = &S::asmCommand},
    {.key = "ASM EXTENSION=", .text = &S::asmExtension},
    {.key = "OBJ EXTENSION=", .text = &S::objExtension},
    {.key = "OUTPUT FILE=", .text = &S::outputFile},
    {.key = "OUTPUT EXTENSION=", .text = &S::outputExtension},
    {.key = "DEBUGGER=",
     .apply =
         [](ReadState& s, std::string_view v) {
             // Reading a DEBUGGER line also sets debugLoadTime to 0, whatever it held.
             s.content.settings.debugger = v;
             s.content.settings.debugLoadTime = 0;
         }},
    {.key = "VISUAL_PLUGIN=",
     .apply = [](ReadState& s, std::string_view v) { s.content.settings.visualPlugins.emplace_back(v); }},
    {.key = "OUTPUT COMMAND=", .text = &S::outputCommand},
    {.key = "TOOLKIT DIR=", .text = &S::toolkitDir},
    {.key = "TOOLKIT 16BIT=", .flag = &S::toolkit16bit},
    {.key = "TOOLKIT ENV=", .apply = [](ReadState& s, std::string_view v) { s.environment.emplace_back(v); }},
    {.key = "TOOLKIT NAME=",
     .apply =
         [](ReadState& s, std::string_view v) { s.content.settings.toolkitName = MapOldToolkitName(std::string(v)); }},
    {.key = "LOADER NAME=", .text = &S::loaderName},
    {.key = "BUILD ENABLED=", .text = &S::buildEnabled},
    {.key = "DOWNLOAD ENABLED=", .text = &S::downloadEnabled},
    {.key = "RUN MODE ENABLED=", .text = &S::runModeEnabled},
    {.key = "POSTBUILD ALWAYS EXECUTE=", .text = &S::postBuildAlwaysExecute},
    {.key = "CHIP_ID=", .apply = [](ReadState& s, std::string_view v) { s.content.chipId = v; }},
    {.key = "MANUFACTURER_ID=", .apply = [](ReadState& s, std::string_view v) { s.content.manufacturerId = v; }},
    {.key = "OPEN_LISTING=", .flag = &S::openListing},
    {.key = "SIMULATE_INTERRUPTS=", .flag = &S::simulateInterrupts},
    {.key = "SIMULATE_TIMERS=", .flag = &S::simulateTimers},
    {.key = "SIMULATE_COMPORTS=", .flag = &S::simulateComports},
    {.key = "SIMULATE_PORTS_HW=", .flag = &S::simulatePortsHw},
};

void applyLine(ReadState& state, std::string_view line)
{
    for (const KeyRule& rule : readRules) {
        if (!line.starts_with(rule.key))
            continue;
        // The value is everything after the key and is not trimmed, so "VERSION= 1.04" keeps its
        // blank.
        std::string_view value = line.substr(rule.key.size());
        if (rule.text)
            state.content.settings.*rule.text = value;
        else if (rule.flag)
            state.content.settings.*rule.flag = ReadProjectFlag(value);
        else
            rule.apply(state, value);
        // Only the first matching rule applies; a line that matches no key is ignored.
        return;
    }
}

// The entry of a folder whose name equals name without regard to case (the first in name
// order when there are several); empty when there is none.
std::string findNameIgnoringCase(const fs::path& folder, const std::string& name)
{
    std::string best;
    std::error_code ec;
    // Errors end the scan quietly: a folder that cannot be read gives an empty result.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Keeping the smallest name in byte order makes the choice independent of the order in
        // which the directory lists its entries.
        if (platform::equalsNoCase(entry, name) && (best.empty() || entry < best))
            best = entry;
    }
    return best;
}

} // namespace

std::string YesNoText(int flag)
{
    // Any nonzero flag writes "YES", which ReadProjectFlag reads back as 1.
    return flag ? "YES" : "NO";
}

int ReadProjectFlag(std::string_view value)
{
    // Only "yes", in any case, is 1; "1", "true" and everything else read as 0.
    return platform::equalsNoCase(value, "yes") ? 1 : 0;
}

std::string MapOldToolkitName(const std::string& name)
{
    // Two older names are compared exactly and stored with "-" in place of "/"; any other name
    // passes through.
    if (name == "Dalvin C 8051/52")
        return "Dalvin C 8051-52";
    if (name == "Dalvin C 8080/85")
        return "Dalvin C 8080-85";
    return name;
}

bool IsSupportedProjectVersion(std::string_view value)
{
    // An empty value is refused before parsing; otherwise its leading number must lie in the
    // accepted range.
    return !value.empty() && inVersionRange(leadingNumber(value));
}

std::string FormatProjectFile(const ProjectFileContent& content)
{
    const CProjectSettings& s = content.settings;
    LineWriter w(ProjectFileHeader);
    w.comment("# Project file version");
    // Always writes 1.04, the top of the range that the readers accept.
    w.key("VERSION=", "1.04");
    w.key("AUTHOR=", "Quelmar");
    // Where the examples carry it: before TOOLKIT NAME, where the welcome dialog's reader,
    // which stops once it knows the version and the toolkit, still finds it.
    if (s.description)
        w.key("DESCRIPTION=", *s.description);
    w.comment("# Toolkit identification and environment");
    w.key("TOOLKIT DIR=", s.toolkitDir);
    w.key("TOOLKIT NAME=", s.toolkitName);
    for (const std::string& entry : s.toolkitEnv)
        w.key("TOOLKIT ENV=", entry);
    w.key("TOOLKIT 16BIT=", YesNoText(s.toolkit16bit));
    w.comment("# Micro-Controller Loader identification");
    w.key("LOADER NAME=", s.loaderName);
    w.comment("# What to do when we do builds");
    // These three are texts written as they stand, unlike the int flags, which go through
    // YesNoText.
    w.key("BUILD ENABLED=", s.buildEnabled);
    w.key("DOWNLOAD ENABLED=", s.downloadEnabled);
    w.key("RUN MODE ENABLED=", s.runModeEnabled);
    w.comment("# Toolkit specific commands");
    w.key("PREBUILD COMMAND=", s.preBuildCommand);
    w.key("POSTBUILD COMMAND=", s.postBuildCommand);
    w.key("POSTBUILD ALWAYS EXECUTE=", s.postBuildAlwaysExecute);
    w.key("COMPILE COMMAND=", s.compileCommand);
    w.key("ASM COMMAND=", s.asmCommand);
    w.key("LINK COMMAND=", s.linkCommand);
    for (const std::string& extension : s.linkExtensions)
        w.key("LINK EXTENSION=", extension);
    w.key("OUTPUT COMMAND=", s.outputCommand);
    w.key("ASM EXTENSION=", s.asmExtension);
    w.key("OBJ EXTENSION=", s.objExtension);
    w.key("OUTPUT FILE=", s.outputFile);
    w.key("OUTPUT EXTENSION=", s.outputExtension);
    w.key("DEBUGGER=", s.debugger);
    w.key("CHIP_ID=", content.chipId);
    w.key("MANUFACTURER_ID=", content.manufacturerId);
    w.key("OPEN_LISTING=", YesNoText(s.openListing));
    w.key("SIMULATE_INTERRUPTS=", YesNoText(s.simulateInterrupts));
    w.key("SIMULATE_TIMERS=", YesNoText(s.simulateTimers));
    w.key("SIMULATE_COMPORTS=", YesNoText(s.simulateComports));
    w.key("SIMULATE_PORTS_HW=", YesNoText(s.simulatePortsHw));
    w.comment("# Project sources");
    // Sources keep their order; disabled ones get the "-SOURCE=" key, which the reader stores with
    // enabled false.
    for (const ProjectSourceLine& source : content.sources)
        w.key(source.enabled ? "SOURCE=" : "-SOURCE=", source.path);
    w.comment("# Project plugins");
    for (const std::string& plugin : s.visualPlugins)
        w.key("VISUAL_PLUGIN=", plugin);
    return w.take();
}

int ParseProjectFile(std::string_view bytes, ProjectFileContent& content)
{
    // Cleared before the header check, since LINK EXTENSION lines add to it; other fields and
    // lists keep what the caller passed unless a line sets or adds to them.
    content.settings.linkExtensions.clear();
    std::vector<std::string_view> lines = platform::splitLines(bytes);
    if (lines.empty() || !isHeaderLine(lines.front()))
        return kProjectBadFileName;
    ReadState state{content, {}};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A stray CR inside a line is read as the writer would write it (dropped), so a value
        // reads the same before and after a save; otherwise two sources could become one.
        const std::string line = withoutLineBreaks(lines[i]);
        if (!isSkipped(line))
            applyLine(state, line);
    }
    // toolkitEnv is replaced only here, after every line has been read.
    content.settings.toolkitEnv = std::move(state.environment);
    return 0;
}

int CheckProjectFileText(std::string_view bytes, CProjectSettings& settings)
{
    std::vector<std::string_view> lines = platform::splitLines(bytes);
    if (lines.empty() || !isHeaderLine(lines.front()))
        return kProjectBadFileName;
    // Returns as soon as a supported VERSION and a TOOLKIT NAME have both been seen, in either
    // order. An unsupported VERSION line is passed over, so a later one can still count.
    bool versionSeen = false, toolkitSeen = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (isSkipped(line))
            continue;
        if (line.starts_with("VERSION=")) {
            // 8 is the length of "VERSION="; 13 below is that of "TOOLKIT NAME=" and 12 that of
            // "DESCRIPTION=".
            std::string_view value = line.substr(8);
            if (IsSupportedProjectVersion(value)) {
                settings.version = value;
                versionSeen = true;
            }
        } else if (line.starts_with("TOOLKIT NAME=")) {
            settings.toolkitName = MapOldToolkitName(std::string(line.substr(13)));
            toolkitSeen = true;
        }
        if (versionSeen && toolkitSeen)
            return 0;
    }
    // Reached without both; settings may already hold a toolkit name or version set on the way.
    return kProjectBadFileName;
}

int ParseProjectHeader(std::string_view bytes, ProjectHeader& header)
{
    // Reset first, so nothing from an earlier call survives.
    header = ProjectHeader{};
    std::vector<std::string_view> lines = platform::splitLines(bytes);
    if (lines.empty() || !isHeaderLine(lines.front()))
        return kProjectBadFileName;
    std::string_view version;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (isSkipped(line))
            continue;
        if (line.starts_with("VERSION=")) {
            version = line.substr(8);
        } else if (line.starts_with("DESCRIPTION=")) {
            header.description = line.substr(12);
            header.hasDescription = 1;
        } else if (line.starts_with("TOOLKIT NAME=")) {
            header.toolkitName = MapOldToolkitName(std::string(line.substr(13)));
            header.hasToolkitName = 1;
        }
        // Stops once a toolkit name is known and the last VERSION read is in range. An unseen
        // version parses as 0 and never stops the loop, which then runs to the end; the result is
        // 0 either way, with the has flags telling what was found.
        if (header.hasToolkitName && inVersionRange(leadingNumber(version)))
            break;
    }
    return 0;
}

int ReadProjectFileBytes(const std::string& path, std::string& bytes)
{
    if (path.empty())
        return kProjectEmptyFileName;
    // A negative descriptor means the file could not be opened.
    int fd = platform::openFileForReading(path);
    if (fd < 0)
        return kProjectOpenFailed;
    struct stat st {};
    int result = 0;
    if (::fstat(fd, &st) != 0) {
        result = kProjectOpenFailed;
    } else {
        bytes.clear();
        // The reserve uses the size fstat reports, but reading goes on until end of file, so the
        // whole file is read even if its size differs by then.
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[1 << 16];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A read interrupted by a signal is retried.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = kProjectOpenFailed;
                break;
            }
            if (n == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // The descriptor is closed on every path after a successful open; on a read error bytes may
    // hold part of the file.
    return result;
}

int ReadProjectHeader(const std::string& path, ProjectHeader& header)
{
    std::string bytes;
    // An error from reading is returned as it is, before any parsing.
    if (int rc = ReadProjectFileBytes(path, bytes))
        return rc;
    return ParseProjectHeader(bytes, header);
}

std::string ResolveProjectSourcePath(const std::string& projectFolder, const std::string& storedPath)
{
    std::string joined = CombinePath(projectFolder, storedPath);
    // The joined path is tried first; only when it is no existing file is each step looked up
    // again.
    if (IsExistingFile(joined))
        return joined;
    fs::path full(joined);
    fs::path found = full.root_path();
    for (const fs::path& part : full.relative_path()) {
        std::error_code ec;
        fs::path exact = found / part;
        // Steps that exist as written are kept, so only the steps whose case differs are replaced.
        if (fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        std::string name = findNameIgnoringCase(found, part.string());
        // When some step matches nothing, the joined path comes back unchanged rather than a
        // partly resolved one.
        if (name.empty())
            return joined;
        found /= name;
    }
    return found.string();
}

} // namespace ide
