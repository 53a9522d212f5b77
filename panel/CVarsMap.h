// The variable map of the board panel ("varsmap.xml"): the sections, subsections and variable
// definitions it describes, the look-ups over them, and the reading and rewriting of a board's
// environment script typed by those definitions.
#pragma once

#include "panel/CVariable.h"
#include "panel/s_Section.h"
#include "panel/s_SubSection.h"

#include <string>
#include <string_view>
#include <vector>

namespace brevik {

using MapResult = int;
enum : MapResult {
    MAP_DONE = 0,
    MAP_FILE_MISSING = 1,
    MAP_CANNOT_OPEN = 2,
    MAP_NOT_FOUND = 3,
    MAP_FILE_BAD = 4,
};

class CVarsMap {
public:
    std::string errorText; // why the last LoadMap, ReadScript or WriteScript failed
    std::vector<s_Section> sections;
    std::vector<s_SubSection> subsections;
    std::vector<CVariable> definitions;

    // Reads the map file. 0, 1 (missing), 2 (cannot be read) or 4 (bad map).
    MapResult LoadMap(const std::string& path);

    MapResult GetSection(int id, s_Section& section) const;
    MapResult GetSubSection(int id, s_SubSection& subsection) const;
    // The first definition of that name (letters without regard to case), copied whole.
    MapResult FindVariable(std::string_view name, CVariable& variable) const;

    // Reads the variable lines of a script, in file order, typed by the definitions.
    // 0, 1 (missing) or 2 (cannot be read); variables is replaced only on 0.
    MapResult ReadScript(const std::string& path, std::vector<CVariable>& variables);
    // Writes the changed values back into the places that hold them (for an "export NAME",
    // the earlier assignment it exports); every other value and line keeps its bytes (with LF
    // line ends). 0, 1 (missing) or 2 (cannot be read or written, the file changed since it
    // was read, a value it cannot hold, or two values for one place); on any failure the
    // script stays as it was. On success the variables remember the lines as now written, and
    // a variable left as it was holds the value the board now gets there.
    MapResult WriteScript(const std::string& path, std::vector<CVariable>& variables);

private:
    MapResult Fail(MapResult result, std::string text);
};

} // namespace brevik
