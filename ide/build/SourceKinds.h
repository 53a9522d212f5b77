// What a source's extension tells the build and the commands that name it: compiled or
// assembled, built alone in the default project or not, with a program named after it or not.
// Extensions are compared without regard to case.
#pragma once

#include <string>

namespace ide {

// "c", "bas" and "pde": a compiler's source; every other source is assembled.
bool IsCompiledExtension(const std::string& extension);
// "c", "asm" and "bas": a document that Build and Debug take outside any project, wrapped in
// the default project.
bool IsBuiltAloneExtension(const std::string& extension);
// "c" and "asm": a document built alone gives a program named after it.
bool NamesItsProgramExtension(const std::string& extension);

} // namespace ide
