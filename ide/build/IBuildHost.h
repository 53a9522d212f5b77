// What the build engine needs from the application around it: the settings store and the
// current project, the Build pane and its commands, the documents, message boxes, and the
// commands of other parts that a build runs into (wrapping a lone file in a default project,
// the download after a build).
#pragma once

#include <string>

namespace ide {

class COptions;
class CProject;
class IBuildDocuments;
class IBuildOutputSink;

enum class BuildBox { Ok, YesNo, YesNoCancel };
enum class BuildIcon { Information, Warning, Error, Question };
enum class BuildAnswer { Ok, Yes, No, Cancel };

class IBuildHost {
public:
    virtual ~IBuildHost() = default;

    virtual COptions& GetOptions() = 0;
    virtual CProject& GetProject() = 0;
    virtual IBuildDocuments& GetDocuments() = 0;
    virtual IBuildOutputSink& GetBuildPane() = 0;

    // WM_IDE_OUTPUT operations 1 and 2 on pane 0 through the output entry.
    virtual void ClearAndShowBuildPane() = 0;
    // WM_IDE_GOTO_FIRST_ERROR to the Build pane's view.
    virtual void PostGotoFirstError() = 0;
    // A message box; with no display it answers as a person closing it without choosing.
    virtual BuildAnswer ShowMessage(const std::string& text, BuildBox box, BuildIcon icon,
                                    bool defaultNo = false) = 0;
    // Wraps the active file in a default project: 0, 2 when cancelled, else a result code.
    virtual int WrapFileInDefaultProject() = 0;
    // The Build command's download and mode switch after building (the terminal, the
    // loader and the board port); the command's result.
    virtual int DownloadAfterBuild(const std::string& downloadFile) = 0;
};

} // namespace ide
