// The one Intel HEX reader of the loaders, the simulator and d52: each record kind, the
// faults of a record (with the line named), the caller's address range, addresses given
// twice; and paths that are no regular file or are longer than their range allows, refused
// before anything is read.
#include "outside/intelhex/IntelHexReader.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace intelhex;

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// The range's first field is the highest address a record may place (the last_byte_of_the_range
// case places 0xFFFF, while 0x10000 is refused); its second is the text a refusal names the range
// by.
const HexAddressRange kCode{0xFFFF, "the 64 KB code memory"};

// A case reads when message is null, and then data must match in count, order, address and bytes;
// otherwise the table's data is left unchecked and the result must hold none.
struct TextCase {
    const char* name;
    const char* text;
    std::vector<HexData> data; // when it reads
    const char* message;       // when it is refused: the whole message
};

class ReadText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadText, GivesTheDataOrSaysWhatIsWrong)
{
    const TextCase& c = GetParam();
    const HexReadResult read = ReadIntelHex(c.text, kCode);
    // On success the records come back in file order, not sorted by address, so each element is
    // compared with the one at the same index.
    if (c.message == nullptr) {
        ASSERT_TRUE(read.ok()) << read.message();
        ASSERT_EQ(read.data.size(), c.data.size());
        for (std::size_t i = 0; i < c.data.size(); ++i) {
            EXPECT_EQ(read.data[i].address, c.data[i].address) << i;
            EXPECT_EQ(read.data[i].bytes, c.data[i].bytes) << i;
        }
        return;
    }
    // Every fault of the text has the status BadRecord, whether it is a bad record, a missing end
    // record or an address out of range, and a refused text gives back no partial data.
    EXPECT_EQ(read.status, HexReadStatus::BadRecord);
    EXPECT_EQ(read.message(), c.message);
    EXPECT_TRUE(read.data.empty());
}

// The first nine cases read and the rest are refused. Records that meet end to end are accepted,
// but one byte given twice is not. The earlier line named is the one that holds that address,
// which need not be the line just before.
const TextCase kTexts[] = {
    {"data_in_file_order", ":020010000102EB\n:01000000AA55\n:00000001FF\n",
     {{0x10, {0x01, 0x02}}, {0x00, {0xAA}}}, nullptr},
    {"crlf_blank_lines_blanks_and_lower_case", "\r\n:01000000aa55 \t\r\n\r\n:00000001ff\r\n", {{0, {0xAA}}}, nullptr},
    {"empty_data_record_places_nothing", ":00001000F0\n:00000001FF\n", {}, nullptr},
    {"segment_base_times_16", ":020000020100FB\n:0100050011E9\n:00000001FF\n", {{0x1005, {0x11}}}, nullptr},
    {"linear_base_of_zero", ":020000040000FA\n:0100050011E9\n:00000001FF\n", {{0x0005, {0x11}}}, nullptr},
    {"start_addresses_place_nothing", ":0400000300001234B3\n:0400000500001234B1\n:00000001FF\n", {}, nullptr},
    {"nothing_read_after_the_end", ":00000001FF\nnot a record\n", {}, nullptr},
    {"last_byte_of_the_range", ":01FFFF0042BF\n:00000001FF\n", {{0xFFFF, {0x42}}}, nullptr},
    {"touching_records", ":0200000001FFFE\n:0100020003FA\n:00000001FF\n", {{0, {0x01, 0xFF}}, {2, {0x03}}}, nullptr},

    {"no_colon", "01000000AA55\n:00000001FF\n", {}, "line 1: a record must begin with ':'"},
    {"not_hex", ":01000000AG55\n", {}, "line 1: not a record of hexadecimal digits"},
    {"odd_digits", ":01000000AA5\n", {}, "line 1: not a record of hexadecimal digits"},
    {"too_short", ":00000001\n", {}, "line 1: not a record of hexadecimal digits"},
    {"count_mismatch", ":0200000001FFFE\n:02000000AA54\n", {}, "line 2: the record's length does not match its byte count"},
    {"checksum", ":01000000AA56\n:00000001FF\n", {}, "line 1: checksum mismatch"},
    {"segment_record_of_one_byte", ":0100000201FC\n", {}, "line 1: an extended segment address record holds two bytes"},
    {"linear_record_of_three_bytes", ":03000004000000F9\n", {}, "line 1: an extended linear address record holds two bytes"},
    {"start_record_of_two_bytes", ":020000031234B5\n", {}, "line 1: a start address record holds four bytes"},
    {"unknown_type", ":0100000900F6\n:00000001FF\n", {}, "line 1: unknown record type"},
    {"no_end", ":01000000AA55\n", {}, "the end-of-file record is missing"},
    {"empty_text", "", {}, "the end-of-file record is missing"},
    {"beyond_the_range_by_linear_base", ":020000040001F9\n:0100000000FF\n:00000001FF\n", {},
     "line 2: address 0x10000 lies beyond the 64 KB code memory"},
    {"record_running_past_the_range", ":02FFFF000102FD\n:00000001FF\n", {},
     "line 1: address 0x10000 lies beyond the 64 KB code memory"},
    {"segment_base_past_64k", ":020000021000EC\n:0100000011EE\n:00000001FF\n", {},
     "line 2: address 0x10000 lies beyond the 64 KB code memory"},
    {"byte_given_twice", ":03000000010203F7\n:01000200AA53\n:00000001FF\n", {},
     "line 2: address 0x0002 was given before, on line 1"},
    {"overlap_found_by_address_not_by_line", ":0100300011BE\n:0100100022CD\n:01003000339C\n:0100100044AB\n:00000001FF\n",
     {}, "line 4: address 0x0010 was given before, on line 2"},
};

INSTANTIATE_TEST_SUITE_P(Records, ReadText, ::testing::ValuesIn(kTexts), testsupport::CaseName{});

TEST(ReadIntelHexRange, TheCallersRangeDecidesAndNamesTheFirstAddressBeyond)
{
    // Flash of an ARM part at 0x08000000: beyond 24-bit packets, within 32 bits.
    const std::string text = ":0100000011EE\n:020000040800F2\n:0400000001020304F2\n:00000001FF\n";
    const HexReadResult narrow = ReadIntelHex(text, {0xFFFFFF, "the 24-bit addresses of the packets"});
    // Addresses are printed with at least four hex digits: 0x0002 keeps its leading zeros, and
    // 0x8000000 gets none added.
    EXPECT_EQ(narrow.message(), "line 3: address 0x8000000 lies beyond the 24-bit addresses of the packets");
    const HexReadResult wide = ReadIntelHex(text, {0xFFFFFFFF, "32 bits"});
    ASSERT_TRUE(wide.ok()) << wide.message();
    ASSERT_EQ(wide.data.size(), 2u);
    EXPECT_EQ(wide.data[1].address, 0x08000000u);
}

// Paths that are no regular file: refused at once, saying what they are.
struct PathCase {
    const char* name;
    HexReadStatus status;
    const char* message;
};

// The temporary folder lives as long as the fixture, so the path still exists when the read runs.
class ReadPath : public ::testing::TestWithParam<PathCase> {
protected:
    // The path of the case, made in the folder.
    std::string make(const std::string& name)
    {
        // Every kind is made at the same name. The missing case matches no branch, so it returns a
        // path at which nothing was made.
        const std::string path = dir.file("prog.hex");
        if (name == "folder")
            fs::create_directory(path);
        else if (name == "fifo")
            EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (name == "device")
            fs::create_symlink("/dev/zero", path);
        else if (name == "longer_than_the_range_holds")
            fs::resize_file(dir.write("prog.hex", ""), MaxIntelHexFileSize(kCode) + 1); // sparse
        return path;
    }
    TempDir dir;
};

TEST_P(ReadPath, IsRefusedWithWhatItIs)
{
    // make runs before the read, so the path already has its kind when it is judged. The fifo has
    // no writer, so its case ends only if the reader refuses it without waiting on it.
    const HexReadResult read = ReadIntelHexFile(make(GetParam().name), kCode);
    EXPECT_EQ(read.status, GetParam().status);
    EXPECT_EQ(read.message(), GetParam().message);
}

// A missing path is CannotOpen, with the system's error text after fixed words. The device is
// reached through a symbolic link, yet it is named a character device. The oversized file is a
// sparse hole, refused with TooLarge by its length.
const PathCase kPaths[] = {
    {"missing", HexReadStatus::CannotOpen, "cannot open it: No such file or directory"},
    {"folder", HexReadStatus::NotAFile, "it is a folder, not a file"},
    {"fifo", HexReadStatus::NotAFile, "it is a named pipe (FIFO), not a file"},
    {"device", HexReadStatus::NotAFile, "it is a character device, not a file"},
    {"longer_than_the_range_holds", HexReadStatus::TooLarge,
     "it is longer than the 1114112 bytes a HEX file of the addresses up to 0xFFFF can be"},
};

INSTANTIATE_TEST_SUITE_P(Paths, ReadPath, ::testing::ValuesIn(kPaths), testsupport::CaseName{});

// A regular file gives the same data that its text would give to ReadIntelHex.
TEST(ReadIntelHexFile, AFileReadsAsItsText)
{
    TempDir dir;
    const std::string text = ":020010000102EB\n:00000001FF\n";
    const HexReadResult read = ReadIntelHexFile(dir.write("prog.hex", text), kCode);
    ASSERT_TRUE(read.ok()) << read.message();
    ASSERT_EQ(read.data.size(), 1u);
    EXPECT_EQ(read.data[0].address, 0x10u);
}

} // namespace
