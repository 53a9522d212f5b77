// Measures the registry on a hive whose one key holds many values and prints the times:
// loading the hive (reading every value by name) and writing one value back, for 4,000 and
// 40,000 values. The goal is a load of 40,000 values well under a second, its cost a value
// about the same at both sizes (a look-up by name that grew with the key made it 19 s).
#include "bench/BenchTiming.h"
#include "platform/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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
    double load;
    double write;
};

Times Measure(const fs::path& hive, int values)
{
    std::vector<double> loads, writes;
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
            std::fprintf(stderr, "only %zu of %d values found\n", found, values);
        writes.push_back(Seconds([&] {
            platform::RegKey::open(platform::Hive::CurrentUser, kKey)->writeString("value7", "written back");
        }));
    }
    return {Median(loads), Median(writes)};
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
    std::printf("hive key of 4,000 values: load %.1f ms (%.2f us a value), one value written back %.1f ms\n",
                small.load * 1e3, small.load * 1e6 / 4000, small.write * 1e3);
    std::printf("hive key of 40,000 values: load %.1f ms (%.2f us a value; goal well under 1000 ms in all), one value "
                "written back %.1f ms\n",
                big.load * 1e3, big.load * 1e6 / 40000, big.write * 1e3);
    fs::remove_all(dir);
    return 0;
}
