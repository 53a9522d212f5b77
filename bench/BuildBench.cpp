// Measures the build driver and the output capture and prints the ratios:
// - a generated project of 50 C sources built by `ide /cmd=BUILD` with the real SDCC
//   toolkit, against a shell script that runs the same expanded commands in the same order;
// - a child writing 100 MB through the process runner, against the same bytes through a pipe
//   (`cat file | cat > /dev/null`) and against Python's subprocess capture, with the memory
//   the capture took against the size of the output. "capture" as the only argument runs
//   this part alone.
#include "bench/BenchTiming.h"
#include "ide/build/ProcessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace ide;

namespace fs = std::filesystem;

using bench::Median;
using bench::Seconds;

namespace {

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        bench::Fail("%s", command.c_str());
}

const char* const kCompile = "/usr/bin/sdcc -mmcs51 --debug -c \"%s.c\" -o \"%s.rel\"";

std::string Format(const char* pattern, const std::string& a)
{
    std::string out = pattern;
    for (size_t pos; (pos = out.find("%s")) != std::string::npos;)
        out.replace(pos, 2, a);
    return out;
}

// The project, its sources, and a script of the commands the build engine expands for it.
void MakeProject(const fs::path& folder, int sources)
{
    fs::create_directories(folder);
    std::string prj = "# Quelmar Electronics Project File - DO NOT EDIT\r\nVERSION=1.04\r\n"
                      "TOOLKIT DIR=/usr/bin\r\nTOOLKIT NAME=SDCC 8051\r\nBUILD ENABLED=YES\r\n"
                      "COMPILE COMMAND=\"{TOOLKITDIR}/sdcc\" -mmcs51 --debug -c {SOURCEFILE} -o \"{OBJFILE}\"\r\n"
                      "LINK COMMAND=\"{TOOLKITDIR}/sdcc\" -mmcs51 --debug {OBJFILES} -o \"{TMPFILE}\"\r\n"
                      "OUTPUT COMMAND=\"{TOOLKITDIR}/sdobjcopy\" -I ihex -O ihex {TMPFILE} \"{OUTFILE}\"\r\n"
                      "OBJ EXTENSION=rel\r\nOUTPUT FILE=gen.hex\r\nOUTPUT EXTENSION=hex";
    std::string script = "set -e\ncd \"" + folder.string() + "\"\n";
    std::string objects;
    std::string mainSource = "";
    for (int i = 0; i < sources; ++i) {
        std::string name = i == 0 ? "main" : "unit" + std::to_string(i);
        if (i == 0) {
            for (int k = 1; k < sources; ++k)
                mainSource += "int unit" + std::to_string(k) + "(int);\n";
            mainSource += "void main(void)\n{\n    volatile int x = 0;\n";
            for (int k = 1; k < sources; ++k)
                mainSource += "    x += unit" + std::to_string(k) + "(x);\n";
            mainSource += "}\n";
            Write(folder / "main.c", mainSource);
        } else {
            Write(folder / (name + ".c"), "int " + name + "(int v)\n{\n    return v * " + std::to_string(i) +
                                              " + 1;\n}\n");
        }
        prj += "\r\nSOURCE=./" + name + ".c";
        script += Format(kCompile, name) + "\n";
        objects += " \"" + name + ".rel\"";
    }
    script += "/usr/bin/sdcc -mmcs51 --debug" + objects + " -o \"gen.tmp\"\n";
    script += "/usr/bin/sdobjcopy -I ihex -O ihex \"gen.tmp\" \"gen.hex\"\n";
    Write(folder / "gen.prj", prj);
    Write(folder / "build.sh", script);
}

void Clean(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".c" && ext != ".prj" && ext != ".sh")
            fs::remove(entry.path());
    }
}

// Python's own capture of the same output (subprocess.run with stdout on a pipe), timed
// inside Python so that the interpreter's start does not count.
double PythonCaptureSeconds(const std::string& file)
{
    const std::string command = "python3 -c 'import subprocess, sys, time\n"
                                "t = time.monotonic()\n"
                                "r = subprocess.run([\"cat\", sys.argv[1]], stdout=subprocess.PIPE)\n"
                                "print(time.monotonic() - t)' \"" +
                                file + "\"";
    double seconds = -1;
    if (FILE* p = popen(command.c_str(), "r")) {
        if (std::fscanf(p, "%lf", &seconds) != 1)
            seconds = -1;
        pclose(p);
    }
    if (seconds < 0)
        bench::Fail("the Python capture did not run");
    return seconds;
}

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The build of 50 sources by `ide /cmd=BUILD` against the shell script of its commands.
void BenchBuild(const fs::path& root, const fs::path& project)
{
    MakeProject(project, 50);
    std::vector<double> ideTimes, scriptTimes;
    const std::string ide = std::string(TESSALY_IDE_PROGRAM) + " \"" + (project / "gen.prj").string() +
                            "\" /cmd=BUILD \"/out=" + (root / "report.txt").string() + "\" 2>/dev/null";
    const std::string script = "sh \"" + (project / "build.sh").string() + "\" >/dev/null 2>&1";
    for (int run = 0; run < 3; ++run) {
        Clean(project);
        ideTimes.push_back(Seconds([&] { Run(ide); }));
        if (!fs::exists(project / "gen.hex"))
            bench::Fail("ide made no gen.hex");
        Clean(project);
        scriptTimes.push_back(Seconds([&] { Run(script); }));
    }
    double ideTime = Median(ideTimes), scriptTime = Median(scriptTimes);
    std::printf("build of 50 sources: ide %.3f s, shell script %.3f s, ratio %.3f (target <= 1.05)\n", ideTime,
                scriptTime, ideTime / scriptTime);
}

} // namespace

int main(int argc, char** argv)
{
    fs::path root = fs::temp_directory_path() / ("tessaly-buildbench-" + std::to_string(getpid()));
    fs::path project = root / "project";
    fs::create_directories(root);
    if (argc < 2 || std::string(argv[1]) != "capture")
        BenchBuild(root, project);

    const size_t size = 100u * 1024 * 1024;
    fs::path big = root / "big.bin";
    {
        std::ofstream out(big, std::ios::binary);
        std::string chunk;
        for (int i = 0; chunk.size() < 1024 * 1024; ++i)
            chunk += "output line " + std::to_string(i) + " of a tool that talks a lot\n";
        chunk.resize(1024 * 1024);
        for (size_t written = 0; written < size; written += chunk.size())
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    ProcessRunner runner;
    std::vector<double> runnerTimes, pipeTimes, pythonTimes;
    long peakBefore = PeakResidentKiB();
    size_t captured = 0;
    const std::string quoted = "\"" + big.string() + "\"";
    for (int run = 0; run < 5; ++run) {
        runnerTimes.push_back(Seconds([&] {
            std::string output;
            int exitCode = 0;
            if (!runner.RunProcess("cat " + quoted, "", output, exitCode, 0) || output.size() != size)
                bench::Fail("the runner kept %zu of %zu bytes", output.size(), size);
            captured = output.size();
        }));
        pipeTimes.push_back(Seconds([&] { Run("cat " + quoted + " | cat > /dev/null"); }));
        pythonTimes.push_back(PythonCaptureSeconds(big.string()));
    }
    double memoryRatio = double(PeakResidentKiB() - peakBefore) * 1024.0 / double(size);
    const double runnerTime = Median(runnerTimes), pipeTime = Median(pipeTimes), pythonTime = Median(pythonTimes);
    std::printf("capture of 100 MB (%zu bytes kept): runner %.3f s, cat | cat %.3f s, Python subprocess %.3f s; "
                "runner against the pipe %.2f (goal <= 1.5), against Python %.2f; memory %.2f x the output "
                "(goal <= 2)\n",
                captured, runnerTime, pipeTime, pythonTime, runnerTime / pipeTime, runnerTime / pythonTime, memoryRatio);

    fs::remove_all(root);
    return 0;
}
