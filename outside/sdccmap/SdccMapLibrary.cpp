// The exports of the SDCC 8051 debug-map library.
#include "contracts/DebugMapLibraryApi.h"
#include "outside/sdccmap/SdccMapWriter.h"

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
    sdccmap::SdccMapWriter writer([callback](const std::string& text) {
        if (callback != nullptr)
            callback(text.c_str());
    });
    return writer.Generate(programFile, mapFile);
}
}
