// Turns the SDCC 8051 toolkit's debug output beside a program file (the ".cdb" and ".lk" of
// the link, the modules' ".rst" listings) into the debugger's map file, and joins the
// listings into one listing of the whole program, the map's file 0.
#pragma once

#include <functional>
#include <string>

namespace sdccmap {

class SdccMapWriter {
public:
    using Report = std::function<void(const std::string&)>;

    explicit SdccMapWriter(Report report) : report_(std::move(report)) {}

    // 0 when the map (and the joined listing) were written; 1 when the debug output is
    // missing or a file cannot be written, the reason reported.
    int Generate(const std::string& programFile, const std::string& mapFile);

    // The joined listing written beside the program: "<program without extension>_listing.rst".
    static std::string ListingFileFor(const std::string& programFile);

private:
    Report report_;
};

} // namespace sdccmap
