// Measures the registry on a hive whose one key holds many values and prints the times:
// loading the hive (reading every value by name) and writing one value back, for 4,000 and
// 40,000 values. The goal is a load of 40,000 values well under a second, its cost a value
// about the same at both sizes (a look-up by name that grew with the key made it 19 s).
// Each is measured against a reference in the same run: for the load, the file's lines read
// into a hash table by name and every value looked up there; for the write, the file's bytes
// written whole into its place as the hive writer does (temporary file, sync, rename).
#include "bench/BenchTiming.h"
#include "platform/AtomicFile.h"
#include "platform/Registry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using bench::Median;
using bench::Seconds;

namespace {

const char* const kKey = "Software\\Quelmar\\Tessaly\\Big";

void WriteHive(const fs::path& path, int values)
{
    std::ofstream out(path, std::ios::binary);
    out << "REGEDIT4\n\n; a key with many values\n[HKEY_CURRENT_USER\\Software\\Quelmar\\Tessaly\\Big]\n";
    for (int i = 0; i < values; ++i)
        out << "\"value" << i << "\"=\"some text of value " << i << "\"\n";
    out << "\n";
}

struct Times {
    double load, write;
    double referenceLoad, referenceWrite;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The reference load: every line of the form "name"="text" into a table by its lower-case
// name, then each value looked up by name as the registry load does; the number found.
size_t ReferenceLoad(const fs::path& hive, int values)
{
    std::unordered_map<std::string, std::string> table;
    const std::string text = ReadFile(hive);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        const size_t equals = line.find("\"=\"");
        if (!line.empty() && line.front() == '"' && equals != std::string_view::npos) {
            std::string name(line.substr(1, equals - 1));
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            table.emplace(std::move(name), std::string(line.substr(equals + 3)));
        }
        start = end + 1;
    }
    size_t found = 0;
    for (int i = 0; i < values; ++i)
        found += table.count("value" + std::to_string(i));
    return found;
}

Times Measure(const fs::path& hive, int values)
{
    std::vector<double> loads, writes, referenceLoads, referenceWrites;
    for (int run = 0; run < 5; ++run) {
        WriteHive(hive, values);
        platform::reloadRegistry();
        size_t found = 0;
        loads.push_back(Seconds([&] {
            auto key = platform::RegKey::open(platform::Hive::CurrentUser, kKey);
            for (int i = 0; key && i < values; ++i)
                found += key->readString("VALUE" + std::to_string(i)).has_value();
        }));
        if (found != static_cast<size_t>(values))
            bench::Fail("only %zu of %d values found", found, values);
        writes.push_back(Seconds([&] {
            platform::RegKey::open(platform::Hive::CurrentUser, kKey)->writeString("value7", "written back");
        }));

        size_t referenceFound = 0;
        referenceLoads.push_back(Seconds([&] { referenceFound = ReferenceLoad(hive, values); }));
        if (referenceFound != static_cast<size_t>(values))
            bench::Fail("the reference found %zu of %d values", referenceFound, values);
        const std::string bytes = ReadFile(hive);
        referenceWrites.push_back(Seconds([&] {
            platform::AtomicFile file(hive.string(), platform::AtomicFile::Keep::SameFile);
            if (!file.open() || !file.write(bytes) || !file.commit())
                bench::Fail("the reference could not write %s", hive.c_str());
        }));
    }
    return {Median(loads), Median(writes), Median(referenceLoads), Median(referenceWrites)};
}

} // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "tessaly-registrybench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path dir = pattern;
    const fs::path hive = dir / "user.reg";
    setenv("TESSALY_USER_HIVE", hive.c_str(), 1);
    setenv("TESSALY_MACHINE_HIVE", (dir / "machine.reg").c_str(), 1);
    setenv("TESSALY_CLASSES_HIVE", (dir / "classes.reg").c_str(), 1);

    const Times small = Measure(hive, 4000);
    const Times big = Measure(hive, 40000);
    for (const auto& [values, times] : {std::pair{4000, small}, std::pair{40000, big}})
        std::printf("hive key of %d values: load %.1f ms (%.2f us a value; goal well under 1000 ms at 40,000), "
                    "against the reference %.1f ms: %.2fx; one value written back %.1f ms, against the reference "
                    "%.1f ms: %.2fx\n",
                    values, times.load * 1e3, times.load * 1e6 / values, times.referenceLoad * 1e3,
                    times.load / times.referenceLoad, times.write * 1e3, times.referenceWrite * 1e3,
                    times.write / times.referenceWrite);
    fs::remove_all(dir);
    return 0;
}
