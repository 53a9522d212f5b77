// The exports of the SDCC 8051 debug-map library.
#include "contracts/DebugMapLibraryApi.h"
#include "outside/sdccmap/SdccMapWriter.h"

#include <exception>
#include <string>

extern "C" {

__attribute__((visibility("default"))) int SDCC_Copyright(const char** text)
{
    *text = "SDCC 8051 debug map support: turns SDCC's .cdb and .rst output into the debugger's map.\n";
    return 0;
}

__attribute__((visibility("default"))) int SDCC_GenerateMapFile(const char* programFile, const char* mapFile,
                                                                DebugMapMessageCallbackFunction* callback)
{
    if (programFile == nullptr || mapFile == nullptr)
        return 1;
    auto report = [callback](const std::string& text) {
        if (callback != nullptr)
            callback(text.c_str());
    };
    // The library runs inside the program that loads it: nothing may end that program, and
    // no exception may cross this C interface.
    try {
        return sdccmap::SdccMapWriter(report).Generate(programFile, mapFile);
    } catch (const std::exception& e) {
        report(std::string("The map file was not written: ") + e.what() + ".\n");
    } catch (...) {
        report("The map file was not written: an unexpected fault.\n");
    }
    return 1;
}
}
