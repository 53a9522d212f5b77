// The document of every text source file: it owns the text buffer, loads and saves it with
// the file's own line ends (shell scripts and sketches always with LF), shows its modified
// state with a "*" in its title, remembers the file's time so that a change on disk is
// seen, and offers the line marks that the build (error line) and the debugger (execution
// and breakpoint lines) set. Lines are 1-based in the mark operations.
#pragma once

#include "ide/editor/CTextBuffer.h"
#include "platform/ui/Document.h"

#include <filesystem>
#include <string>

namespace ide {

class CSourceView;

class CSourceDoc : public platform::Document {
public:
    // The buffer of a source document: its modified flag is the document's.
    class CIdeTextBuffer : public CTextBuffer {
    public:
        explicit CIdeTextBuffer(CSourceDoc& doc) : doc_(doc) {}
        void SetModified(bool modified) override;

    private:
        CSourceDoc& doc_;
    };

    CSourceDoc();
    ~CSourceDoc() override;

    CTextBuffer& GetTextBuffer() { return xTextBuffer_; }
    const CTextBuffer& GetTextBuffer() const { return xTextBuffer_; }

    void SetPathName(const std::string& path) override;
    void SetModifiedFlag(bool modified = true) override;
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    // A save that fails says so in a message box naming the file and the cause.
    bool OnSaveDocument(const std::string& path) override;
    void OnCloseDocument() override;
    // True when the file's last-write time can be read and is not later than the one kept.
    virtual bool IsFileUnchanged() const;

    // The file's time as last loaded, saved, or declined for a reload.
    std::filesystem::file_time_type GetFileTime() const { return fileTime_; }
    void SetFileTime(std::filesystem::file_time_type time) { fileTime_ = time; }
    // Keeps the file's present time (the user declined to reload this change).
    void KeepCurrentFileTime();

    // Marks (lines 1-based, clamped to the text).
    void SetErrorLine(int line);
    void ClearErrorLine();
    void SetExecutionLine(int line);
    void ClearExecutionLine();
    void SetBreakpointLine(int line, bool set);
    void RestoreBreakpoints(const std::string& path);

    // Loads the file again when it changed on disk; false (the document as it was) when
    // the file cannot be read.
    bool ReloadIfChanged();
    // Loads the file again from its path. The document stays as it was when the file cannot
    // be read. With unsaved edits the file's text replaces the document's as one edit, which
    // Undo takes back, so the edits are never lost; without, the document is as just opened.
    bool Reload();
    // The Save command on this document.
    bool Save();

    std::string GetFileName() const { return strFileName_; }
    void GetFileNameParts(std::string& baseName, std::string& extension) const;
    void GetFileExtension(std::string& extension) const { extension = strExtension_; }
    void ApplyOptionsToViews();

    // The view that moves for the marks (the last one shown).
    void SetView(CSourceView* view) { pView_ = view; }
    CSourceView* GetView() const { return pView_; }

    // Edit > Read Only and Debug > Toggle Breakpoint.
    void OnReadOnly();
    void OnToggleBreakpoint();

protected:
    // The title cut at the first of " #%;/\" and the first extension of the template.
    std::string ProposedFileName() const override;

private:
    int ClampLine(int line) const;
    void ShowLine(int line, bool focus);

    CSourceView* pView_ = nullptr;
    CIdeTextBuffer xTextBuffer_;
    std::string strFileName_;
    std::string strBaseName_;
    std::string strExtension_;
    std::filesystem::file_time_type fileTime_{};
};

} // namespace ide
