// The user's own copies of the kit's example projects. The kit's tree stays as it shipped (an
// installed kit is read-only, and a build must not write into it): the first time examples
// are needed, the examples folders of the toolkit records that lie in the kit's tree are
// copied below the user's kit folder (~/Tessaly) and the user's records point there.
#pragma once

#include <string>

namespace ide {

class COptions;
class CBuildToolkitOptions;

// The record's examples folder: its `examplesPath` with "{TOOLKITDIR}" replaced by the
// toolkit folder, then "{ROOTDIR}" by the installation root.
std::string ExamplesFolder(const CBuildToolkitOptions& record, const std::string& rootDir);

// Where the user's copies of the kit's folders go: <home>/Tessaly.
std::string UserKitFolder(const std::string& homeFolder);

// The user's copy of a folder of the kit: the same path below userKitFolder as the folder has
// below rootDir ("/opt/tessaly/examples" -> "~/Tessaly/examples"); empty when the folder does
// not lie below rootDir, or lies in userKitFolder already. Worked out on the paths' text.
std::string UserCopyOfKitFolder(const std::string& folder, const std::string& rootDir, const std::string& userKitFolder);

// For each user toolkit record whose examples folder is one of the kit's: copies the files of
// that folder into the user's copy (a file the user already has is left as it is, so nothing of
// theirs is lost), then sets the record's `examplesPath` to the copy and writes it to the user
// hive. For a record that points at its copy already, each example (a folder or file of the
// kit's examples folder) the user has not been given yet is copied in the same way, a file the
// user has of its name kept; one the user deleted since it was given stays deleted. Empty when all went well;
// otherwise what failed, and the records whose first copy failed keep the kit's folder.
std::string ProvideUserExamples(COptions& options, const std::string& homeFolder);

} // namespace ide
