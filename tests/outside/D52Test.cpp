// The disassembler stand-in d52: single instructions decode to the right text and target,
// and whole images (every opcode with varied operands, and the kit's blinky example built by
// the real SDCC toolkit) come out as sources that sdas8051 and sdld assemble back to exactly
// the same bytes.
#include "contracts/DisassemblerCommand.h"
#include "outside/d52/Disassembler8051.h"

#include "tests/common/TestSupport.h"
#include "tests/outside/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;
using outsidetest::Quoted;
using outsidetest::RunProgram;
using outsidetest::RunResult;

bool ReadHexImage(const std::string& path, CodeImage& image, std::string& error)
{
    const HexReadResult read = ReadIntelHexFile(path, {0xFFFF, "code memory"});
    image = CodeImageOf(read.data);
    error = read.message();
    return read.ok();
}

// Assembles an 8051 source with sdas8051 and links it with sdld into an Intel HEX file.
::testing::AssertionResult Assemble(const TempDir& dir, const std::string& source, CodeImage& image)
{
    const std::string asmPath = dir.write("round.asm", source);
    const RunResult as = RunProgram("sdas8051 -plosgff " + Quoted(dir.file("round.rel")) + " " + Quoted(asmPath), dir.str());
    if (as.exitCode != 0)
        return ::testing::AssertionFailure() << "sdas8051 failed:\n" << as.output << "\n" << source;
    const RunResult ld = RunProgram("sdld -n -i " + Quoted(dir.file("round.ihx")) + " " + Quoted(dir.file("round.rel")),
                             dir.str());
    if (ld.exitCode != 0 || ld.output.find("Warning") != std::string::npos)
        return ::testing::AssertionFailure() << "sdld failed:\n" << ld.output;
    std::string error;
    if (!ReadHexImage(dir.file("round.ihx"), image, error))
        return ::testing::AssertionFailure() << "linked HEX unreadable: " << error;
    return ::testing::AssertionSuccess();
}

std::string D52Program()
{
    return (testsupport::binaryDir() / "bin" / kDisassemblerProgram).string();
}

std::string Text(const Instruction8051& in)
{
    std::string text = in.mnemonic;
    for (size_t i = 0; i < in.operands.size(); ++i)
        text += (i == 0 ? " " : ",") + (static_cast<int>(i) == in.targetOperand ? std::string("T") : in.operands[i]);
    return text;
}

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t pc;
    const char* text; // T stands for the target operand; empty: not an instruction
    int length;
    int64_t target;
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTextLengthAndTarget)
{
    const DecodeCase& c = GetParam();
    const std::optional<Instruction8051> in = Decode8051(c.bytes.data(), c.bytes.size(), c.pc);
    if (std::string(c.text).empty()) {
        EXPECT_FALSE(in.has_value());
        return;
    }
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(Text(*in), c.text);
    EXPECT_EQ(in->length, c.length);
    if (in->form != TargetForm::None) {
        EXPECT_EQ(in->target, c.target);
    }
}

const DecodeCase kDecodeCases[] = {
    {"ljmp", {0x02, 0x12, 0x34}, 0, "ljmp T", 3, 0x1234},
    {"mov_direct_direct_swaps_operands", {0x85, 0x31, 0x30}, 0, "mov 0x30,0x31", 3, 0},
    {"sjmp_to_itself", {0x80, 0xFE}, 0x10, "sjmp T", 2, 0x10},
    {"cjne_backwards", {0xB4, 0x05, 0xE9}, 0x14, "cjne a,#0x05,T", 3, 0x0000},
    {"djnz_register", {0xDA, 0x02}, 0x100, "djnz r2,T", 2, 0x104},
    {"jb_bit", {0x20, 0x90, 0x10}, 0x20, "jb 0x90,T", 3, 0x33},
    {"ajmp_in_page", {0x21, 0x23}, 0x0005, "ajmp T", 2, 0x0123},
    {"acall_page_of_next_instruction", {0xF1, 0xFF}, 0x07FE, "acall T", 2, 0x0FFF},
    {"mov_direct_immediate", {0x75, 0x90, 0x01}, 0, "mov 0x90,#0x01", 3, 0},
    {"complemented_bit", {0xB0, 0x92}, 0, "anl c,/0x92", 2, 0},
    {"mov_dptr", {0x90, 0x12, 0x34}, 0, "mov dptr,#0x1234", 3, 0},
    {"mov_bit_from_carry", {0x92, 0x93}, 0, "mov 0x93,c", 2, 0},
    {"movc_pc", {0x83}, 0, "movc a,@a+pc", 1, 0},
    {"xchd", {0xD7}, 0, "xchd a,@r1", 1, 0},
    {"mov_register_direct", {0xAF, 0x30}, 0, "mov r7,0x30", 2, 0},
    {"mov_indirect_accumulator", {0xF6}, 0, "mov @r0,a", 1, 0},
    {"unused_opcode", {0xA5}, 0, "", 0, 0},
    {"bytes_end_inside", {0x02, 0x12}, 0, "", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Instructions, Decode, ::testing::ValuesIn(kDecodeCases), testsupport::CaseName{});

bool HaveSdcc()
{
    return fs::exists("/usr/bin/sdas8051") && fs::exists("/usr/bin/sdld") && fs::exists("/usr/bin/sdcc");
}

TEST(D52RoundTrip, EveryOpcodeWithVariedOperandsAssemblesBack)
{
    if (!HaveSdcc())
        GTEST_SKIP() << "the SDCC toolkit is not installed";
    // Every opcode once in a row with operands from a fixed random sequence, in two runs
    // with a gap; a run that ends inside an instruction; relative jumps at the bottom of
    // code memory that would wrap below address 0.
    std::mt19937 random(52);
    CodeImage image;
    uint32_t address = 0x0000;
    image[address++] = 0x80; // sjmp .-126: below address 0
    image[address++] = 0x80;
    image[address++] = 0x40; // jc to a byte inside the run
    image[address++] = 0x10;
    for (int round = 0; round < 3; ++round) {
        for (int op = 0; op < 256; ++op) {
            image[address++] = static_cast<uint8_t>(op);
            image[address++] = static_cast<uint8_t>(random());
            image[address++] = static_cast<uint8_t>(random());
        }
        address += 0x0400; // a gap between the runs
    }
    image[0xFFFE] = 0x02; // a run ending inside an ljmp
    image[0xFFFF] = 0x12;

    std::string source, error;
    ASSERT_TRUE(Disassemble8051(image, {.comments = true, .title = "random"}, source, error)) << error;
    TempDir dir;
    CodeImage assembled;
    ASSERT_TRUE(Assemble(dir, source, assembled));
    EXPECT_EQ(assembled, image);
}

TEST(D52RoundTrip, LabelsWhereJumpsLandOnInstructions)
{
    const CodeImage image = {{0x0000, 0x02}, {0x0001, 0x00}, {0x0002, 0x05}, // ljmp 0x0005
                             {0x0003, 0x80}, {0x0004, 0xFE},                 // sjmp to itself
                             {0x0005, 0x80}, {0x0006, 0xFD}};                // sjmp 0x0004: inside
    std::string source, error;
    ASSERT_TRUE(Disassemble8051(image, {}, source, error));
    EXPECT_NE(source.find("\tljmp\tL0005\n"), std::string::npos) << source;
    EXPECT_NE(source.find("L0003:\tsjmp\tL0003\n"), std::string::npos) << source;
    EXPECT_NE(source.find("L0005:\tsjmp\t.-0x1\n"), std::string::npos) << source;
}

TEST(D52RoundTrip, AddressesBeyond64KAreRefused)
{
    std::string source, error;
    EXPECT_FALSE(Disassemble8051({{0x10000, 0x00}}, {}, source, error));
    EXPECT_FALSE(error.empty());
}


// Builds the kit's blinky example with the SDCC toolkit into an Intel HEX file.
std::string BuildBlinky(const TempDir& dir)
{
    testsupport::copyKitExample("blinky", dir.path());
    const std::string folder = dir.str();
    for (const char* step : {"sdcc -mmcs51 -c blinky.c -o blinky.rel", "sdcc -mmcs51 -c delay.c -o delay.rel",
                             "sdas8051 -plosgff led.rel led.asm",
                             "sdcc -mmcs51 blinky.rel delay.rel led.rel -o blinky.ihx"}) {
        const RunResult r = RunProgram(step, folder);
        if (r.exitCode != 0) {
            ADD_FAILURE() << step << ":\n" << r.output;
            return {};
        }
    }
    return dir.file("blinky.ihx");
}

TEST(D52Program, DisassemblesBlinkyIntoSourceThatAssemblesToTheSameBytes)
{
    if (!HaveSdcc())
        GTEST_SKIP() << "the SDCC toolkit is not installed";
    TempDir build;
    const std::string program = BuildBlinky(build);
    ASSERT_FALSE(program.empty());

    // As the document manager does: a copy named _temp.hex, in a folder with a blank.
    TempDir work;
    const fs::path folder = work.path() / "my project";
    fs::create_directories(folder);
    fs::copy_file(program, folder / "_temp.hex");
    const std::string base = (folder / "_temp").string();
    const RunResult r = RunProgram(Quoted(D52Program()) + " " + kDisassemblerOptions + " " + Quoted(base), folder.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string source = testsupport::readFile(base + kDisassemblerOutputExtension);
    EXPECT_NE(source.find("\tljmp\t"), std::string::npos) << source;

    CodeImage original, assembled;
    std::string error;
    ASSERT_TRUE(ReadHexImage(program, original, error)) << error;
    ASSERT_TRUE(Assemble(work, source, assembled));
    EXPECT_EQ(assembled, original);
}

struct BadInputCase {
    const char* name;
    const char* hex; // null: no input file
    const char* message;
};

class D52BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(D52BadInput, FailsWithAMessageAndLeavesTheOldOutput)
{
    TempDir dir;
    const std::string base = dir.file("_temp");
    if (GetParam().hex)
        dir.write("_temp.hex", GetParam().hex);
    dir.write("_temp.d52", "old");
    const RunResult r = RunProgram(Quoted(D52Program()) + " -hd " + Quoted(base), dir.str());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
    EXPECT_EQ(testsupport::readFile(base + ".d52"), "old");
}

const BadInputCase kBadInputs[] = {
    {"missing_file", nullptr, "cannot open"},
    {"bad_checksum", ":0300000002000600\n:00000001FF\n", "line 1: checksum"},
    {"no_end_record", ":03000000020006F5\n", "end-of-file record"},
    {"beyond_64k", ":020000040001F9\n:0100000000FF\n:00000001FF\n", "beyond the 64K"},
};

INSTANTIATE_TEST_SUITE_P(Files, D52BadInput, ::testing::ValuesIn(kBadInputs), testsupport::CaseName{});

TEST(D52Program, WithoutHexOptionOrFileShowsUsage)
{
    TempDir dir;
    for (const std::string args : {"", " -d x", " -hq x", " -hd a b"}) {
        const RunResult r = RunProgram(Quoted(D52Program()) + args, dir.str());
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("usage: d52"), std::string::npos) << args;
    }
}

} // namespace
