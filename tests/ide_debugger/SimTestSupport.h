// Helpers of the simulator binding tests: where the libraries lie, a message callback that
// records, and a simulator of the stand-in library that is deleted with the fixture.
#pragma once

#include "ide/debugger/CIdeSimLibrary.h"
#include "ide/debugger/IdeSimDebugDataPort.h"
#include "ide/debugger/IdeSimDebugMessageCallback.h"
#include "contracts/IdeSimInterfaces.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ide::simtest {

inline std::string sim51Path()
{
    return (testsupport::binaryDir() / "bin" / "libsim51.so").string();
}
inline std::string testLibraryPath(const std::string& name)
{
    return (testsupport::binaryDir() / "tests" / ("lib" + name + ".so")).string();
}

// Memory spaces of the stand-in, as it lists them.
enum Space { kCode = 0, kSfr = 1, kData = 2, kXdata = 3, kBit = 4 };

// A symbol look-up without a map: every answer is an address.
class NoSymbols final : public IdeSimInterfaceSymbolLookupCallback {
public:
    const char* GetSymbolName(uint32_t address, uint32_t, int* inside, uint32_t* start, uint32_t* end) override
    {
        std::snprintf(text, sizeof text, "0x%04X", address);
        *inside = 0;
        *start = *end = 0xFFFFFFFFu;
        return text;
    }
    bool IsFunctionStart(uint32_t) override { return false; }
    void Release() override { delete this; }

private:
    char text[16];
};

// A serial port's far end: what the simulated port sends, kept.
class RecordingDataPort final : public IdeSimInterfaceDataPortCallback {
public:
    explicit RecordingDataPort(std::string& sent) : sent(sent) {}
    void WriteData(int, const uint8_t* bytes, int length) override
    {
        sent.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    }
    void Release() override { delete this; }

private:
    std::string& sent;
};

// A loaded stand-in library with one simulator whose messages are kept: an "8051" unless
// the fixture names another device.
class Sim51Fixture : public ::testing::Test {
protected:
    virtual const char* Device() const { return "8051"; }

    void SetUp() override
    {
        library = std::make_unique<CIdeSimLibrary>("Tessaly 8051 Simulator", sim51Path());
        ASSERT_TRUE(library->Load()) << sim51Path();
        sim = library->CreateSimulator(
            new IdeSimDebugMessageCallback([this](const std::string& line) { messages.push_back(line); }),
            new NoSymbols, new RecordingDataPort(serialOut), Device(), "");
        ASSERT_NE(sim, nullptr);
    }
    void TearDown() override
    {
        if (sim)
            sim->Delete(1);
    }

    void poke(int space, uint32_t address, const std::vector<uint8_t>& bytes)
    {
        uint32_t written = static_cast<uint32_t>(space);
        ASSERT_EQ(sim->WriteMemory(address, bytes.data(), static_cast<uint32_t>(bytes.size()), &written, space), 0);
        ASSERT_EQ(written, bytes.size());
    }
    uint8_t peek(int space, uint32_t address)
    {
        uint8_t byte = 0;
        uint32_t read = 0;
        EXPECT_EQ(sim->ReadMemory(address, &byte, 1, &read, space), 0);
        EXPECT_EQ(read, 1u);
        return byte;
    }
    uint32_t pc()
    {
        uint32_t value = 0;
        EXPECT_EQ(sim->GetPC(&value), 0);
        return value;
    }

    std::unique_ptr<CIdeSimLibrary> library;
    IdeSimInterface* sim = nullptr;
    std::vector<std::string> messages;
    std::string serialOut; // what the program sent through its serial port
};

} // namespace ide::simtest
