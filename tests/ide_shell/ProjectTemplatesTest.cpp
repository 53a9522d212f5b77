// The kit's source templates of a new project, built alone as the toolkit builds them: the
// SDCC 8051 assembler template links without SDCC's start-up code, so its own reset vector at
// 0000 is what starts _main.
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(ProjectTemplatesTest, TheSdccAssemblerTemplateStartsMainFromItsResetVector)
{
    if (const std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
        GTEST_SKIP() << missing;
    testsupport::TempDir dir;
    fs::copy_file(testsupport::binaryDir() / "bin" / "templates" / "SDCC 8051" / "main.asm", dir.path() / "demo.asm");
    // The kit's SDCC 8051 commands: assemble, link with sdcc into the temporary file, convert.
    const std::string commands = "cd '" + dir.str() + "' && sdas8051 -plosgff demo.rel demo.asm" +
                                 " && sdcc -mmcs51 --debug demo.rel -o demo.tmp >link.txt 2>&1" +
                                 " && sdobjcopy -I ihex -O binary demo.tmp demo.bin";
    ASSERT_EQ(std::system(commands.c_str()), 0) << testsupport::readFile(dir.file("link.txt"));
    EXPECT_EQ(testsupport::readFile(dir.file("link.txt")), "") << "every area the link places is defined";

    std::smatch found;
    const std::string map = testsupport::readFile(dir.file("demo.map"));
    ASSERT_TRUE(std::regex_search(map, found, std::regex("C:\\s+([0-9A-Fa-f]+)\\s+_main\\b"))) << map;
    const unsigned mainAddress = static_cast<unsigned>(std::stoul(found[1].str(), nullptr, 16));
    EXPECT_EQ(map.find("__sdcc_gsinit_startup"), std::string::npos) << "no start-up code is linked in";

    const std::string image = testsupport::readFile(dir.file("demo.bin"));
    ASSERT_GE(image.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(image[0]), 0x02) << "LJMP at the reset address";
    EXPECT_EQ(static_cast<unsigned char>(image[1]) << 8 | static_cast<unsigned char>(image[2]), mainAddress);
}

} // namespace
