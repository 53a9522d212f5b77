// The disassembler stand-in d52: single instructions decode to the right text and target,
// and whole images (every opcode with varied operands, and the kit's blinky example built by
// the real SDCC toolkit) come out as sources that sdas8051 and sdld assemble back to exactly
// the same bytes.
#include "contracts/DisassemblerCommand.h"
#include "outside/d52/Disassembler8051.h"

#include "tests/common/TestSupport.h"
#include "tests/outside/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <random>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <vector>

using namespace d52;
using namespace intelhex;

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

// The Intel HEX text of an image: records of up to 16 bytes of consecutive addresses.
std::string HexTextOf(const CodeImage& image)
{
    std::string text;
    auto record = [&](uint32_t address, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                   static_cast<uint8_t>(address), 0x00};
        bytes.insert(bytes.end(), data.begin(), data.end());
        uint8_t sum = 0;
        for (uint8_t b : bytes)
            sum = static_cast<uint8_t>(sum + b);
        bytes.push_back(static_cast<uint8_t>(-sum));
        char digits[3];
        text += ":";
        for (uint8_t b : bytes) {
            std::snprintf(digits, sizeof digits, "%02X", b);
            text += digits;
        }
        text += "\n";
    };
    std::vector<uint8_t> data;
    uint32_t start = 0;
    for (const auto& [address, value] : image) {
        if (!data.empty() && (address != start + data.size() || data.size() == 16)) {
            record(start, data);
            data.clear();
        }
        if (data.empty())
            start = address;
        data.push_back(value);
    }
    if (!data.empty())
        record(start, data);
    return text + ":00000001FF\n";
}

// Runs d52 on the image in the folder and assembles and links what it wrote.
::testing::AssertionResult RoundTrip(const TempDir& dir, const CodeImage& image, CodeImage& assembled)
{
    const std::string base = dir.file("_temp");
    testsupport::writeFile(base + kDisassemblerInputExtension, HexTextOf(image));
    const RunResult d52 = RunProgram(Quoted(D52Program()) + " " + kDisassemblerOptions + " " + Quoted(base), dir.str());
    if (d52.exitCode != 0)
        return ::testing::AssertionFailure() << "d52 failed:\n" << d52.output;
    return Assemble(dir, testsupport::readFile(base + kDisassemblerOutputExtension), assembled);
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

// A random 8051 image: runs of instructions with random operands and stretches of random
// data between them, runs that cross a 2K page's end (with an ajmp or acall at its last
// bytes now and then), and gaps. Most jumps and calls are aimed at the start of an
// instruction, of their own run or of another one within reach, so that labels backwards
// and ahead and jumps into later ".org" runs all occur.
CodeImage RandomImage(std::mt19937& random)
{
    auto pick = [&](uint32_t low, uint32_t high) { return std::uniform_int_distribution<uint32_t>(low, high)(random); };
    auto pageEnd = [](uint32_t address) { return (address | 0x7FF) + 1; };
    CodeImage image;
    std::vector<uint32_t> starts, jumps; // instruction starts; those of jumps and calls
    uint32_t address = pick(0, 0xF800);
    const uint32_t runs = pick(1, 6);
    for (uint32_t run = 0; run < runs && address < 0x10000; ++run) {
        const uint32_t end = std::min<uint32_t>(address + pick(1, 160), 0x10000);
        while (address < end) {
            if (pick(0, 7) == 0) { // data
                for (uint32_t n = pick(1, 6); n > 0 && address < end; --n)
                    image[address++] = static_cast<uint8_t>(pick(0, 255));
                continue;
            }
            uint8_t bytes[3] = {static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255)),
                                static_cast<uint8_t>(pick(0, 255))};
            if (pageEnd(address) - address <= 2 && pick(0, 1) == 0)
                bytes[0] = static_cast<uint8_t>(0x01 | pick(0, 1) << 4 | pick(0, 7) << 5); // ajmp or acall
            const std::optional<Instruction8051> in = Decode8051(bytes, 3, address);
            const uint32_t length = in ? static_cast<uint32_t>(in->length) : 1;
            for (uint32_t i = 0; i < length && address + i < end; ++i)
                image[address + i] = bytes[i];
            if (address + length <= end) {
                starts.push_back(address);
                if (in && in->form != TargetForm::None)
                    jumps.push_back(address);
            }
            address += length;
        }
        // The next run: close by, at a 2K page's end, or further away.
        const uint32_t way = pick(0, 3);
        if (way == 0)
            address = pageEnd(address + 12) - pick(1, 12);
        else
            address += way == 1 ? pick(0x100, 0x1000) : pick(1, 40);
    }
    for (uint32_t at : jumps) {
        uint8_t bytes[3] = {};
        uint32_t length = 0;
        for (; length < 3 && image.count(at + length); ++length)
            bytes[length] = image[at + length];
        const std::optional<Instruction8051> in = Decode8051(bytes, length, at);
        if (!in || pick(0, 4) == 0)
            continue; // left where its random operand points
        const uint32_t next = at + static_cast<uint32_t>(in->length);
        // The starts it can reach.
        const uint32_t low = in->form == TargetForm::Long ? 0 : in->form == TargetForm::Page ? next & 0xF800 : next - std::min(next, 128u);
        const uint32_t high = in->form == TargetForm::Long ? 0xFFFF : in->form == TargetForm::Page ? (next | 0x7FF) : next + 127;
        const auto first = std::lower_bound(starts.begin(), starts.end(), low);
        const auto last = std::upper_bound(starts.begin(), starts.end(), high);
        if (first == last)
            continue;
        const uint32_t target = *(first + pick(0, static_cast<uint32_t>(last - first - 1)));
        const uint32_t operand = at + static_cast<uint32_t>(in->length) - 1; // the target's last byte
        if (in->form == TargetForm::Relative) {
            image[operand] = static_cast<uint8_t>(target - next);
        } else if (in->form == TargetForm::Page) {
            image[at] = static_cast<uint8_t>((image[at] & 0x1F) | (target >> 3 & 0xE0));
            image[operand] = static_cast<uint8_t>(target);
        } else {
            image[operand - 1] = static_cast<uint8_t>(target >> 8);
            image[operand] = static_cast<uint8_t>(target);
        }
    }
    return image;
}

TEST(D52RoundTrip, RandomImagesThroughD52AndTheToolkitComeBackByteForByte)
{
    if (!HaveSdcc())
        GTEST_SKIP() << "the SDCC toolkit is not installed";
    // Each image from a seed of its own, so that a failure can be made again alone. The
    // tool runs of four images at a time go side by side, each in a folder of its own.
    constexpr uint32_t kImages = 1000, kFirstSeed = 2300;
    std::atomic<uint32_t> nextImage{0};
    std::mutex mutex;
    std::vector<std::string> failures;
    auto work = [&] {
        TempDir dir;
        for (uint32_t i; (i = nextImage++) < kImages;) {
            std::mt19937 random(kFirstSeed + i);
            const CodeImage image = RandomImage(random);
            CodeImage assembled;
            ::testing::AssertionResult result = RoundTrip(dir, image, assembled);
            if (result && assembled != image) {
                auto differs = std::mismatch(image.begin(), image.end(), assembled.begin(), assembled.end());
                result = ::testing::AssertionFailure()
                      << "first difference at "
                      << (differs.first != image.end() ? differs.first->first : differs.second->first) << ":\n"
                      << testsupport::readFile(dir.file("_temp") + kDisassemblerOutputExtension);
            }
            if (!result) {
                std::lock_guard lock(mutex);
                failures.push_back("seed " + std::to_string(kFirstSeed + i) + ": " + result.message());
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(failures.empty()) << failures.size() << " image(s) did not come back; the first:\n"
                                  << (failures.empty() ? std::string() : failures.front());
}

TEST(D52RoundTrip, JumpsThatSdasOrSdldPlaceWronglyTakeFormsTheyRebuild)
{
    if (!HaveSdcc())
        GTEST_SKIP() << "the SDCC toolkit is not installed";
    struct Case {
        const char* name;
        CodeImage image;
    };
    const Case cases[] = {
        // jbc 0x20 and sjmp, both to labels of a later run.
        {"three_byte_relative_jump_ahead", {{0x00, 0x10}, {0x01, 0x20}, {0x02, 0x3D}, {0x03, 0x80}, {0x04, 0x3D},
                                            {0x40, 0x00}, {0x41, 0x00}, {0x42, 0x00}}},
        // cjne into the next run, then djnz back.
        {"cjne_ahead_djnz_back", {{0x10, 0xB4}, {0x11, 0x01}, {0x12, 0x2D}, {0x13, 0xDA}, {0x14, 0xFB},
                                  {0x40, 0x00}, {0x41, 0x22}}},
        // ajmp and acall in the last two bytes of a 2K page, into the next page.
        {"ajmp_at_the_end_of_a_page", {{0x07FE, 0x01}, {0x07FF, 0x10}, {0x0810, 0x00}}},
        {"acall_across_the_end_of_a_page", {{0x0FFF, 0x11}, {0x1000, 0x20}, {0x1020, 0x22}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeImage assembled;
        ASSERT_TRUE(RoundTrip(dir, c.image, assembled));
        EXPECT_EQ(assembled, c.image);
    }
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

// Under "ulimit -f" an output that would grow past the limit is a failed write: d52 says so
// and ends with 1, and the old output stays with nothing beside it.
TEST(D52Program, OutputPastTheFileSizeLimitFailsWithAMessageAndLeavesTheOldOutput)
{
    TempDir dir;
    const std::string base = dir.file("_temp");
    CodeImage nops;
    for (uint32_t address = 0; address < 1024; ++address)
        nops[address] = 0x00;
    testsupport::writeFile(base + kDisassemblerInputExtension, HexTextOf(nops));
    dir.write("_temp.d52", "old");

    // Only the program started now runs under the limit, with the signal at the system's
    // default (which would end it).
    rlimit normal {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normal), 0);
    rlimit small = normal;
    small.rlim_cur = 4096;
    struct sigaction previous {}, byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGXFSZ, &byDefault, &previous);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const RunResult r = RunProgram(Quoted(D52Program()) + " " + kDisassemblerOptions + " " + Quoted(base), dir.str());
    ::setrlimit(RLIMIT_FSIZE, &normal);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("d52: cannot write " + base + kDisassemblerOutputExtension), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("File too large"), std::string::npos) << r.output;
    EXPECT_EQ(testsupport::readFile(base + kDisassemblerOutputExtension), "old");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"_temp.d52", "_temp.hex"}));
}

// An output name that is a link, to a source beside it or to nothing yet: d52 says where it
// leads and ends with 1, and writes nothing through it.
TEST(D52Program, AnOutputThatIsALinkIsNotWrittenThrough)
{
    for (const char* target : {"main.asm", "not-yet.asm"}) {
        SCOPED_TRACE(target);
        TempDir dir;
        const std::string base = dir.file("_temp");
        testsupport::writeFile(base + kDisassemblerInputExtension, HexTextOf({{0, 0x00}}));
        dir.write("main.asm", "; my own source\n");
        fs::create_symlink(target, base + kDisassemblerOutputExtension);
        const RunResult r = RunProgram(Quoted(D52Program()) + " " + kDisassemblerOptions + " " + Quoted(base), dir.str());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("d52: cannot write " + base + kDisassemblerOutputExtension + ": it is a link to " +
                                dir.file(target) + ", and d52 does not write through it"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(testsupport::readFile(dir.file("main.asm")), "; my own source\n");
        EXPECT_FALSE(fs::exists(dir.file("not-yet.asm")));
        EXPECT_EQ(fs::read_symlink(base + kDisassemblerOutputExtension), target);
    }
}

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
