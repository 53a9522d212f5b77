// The view of `ide` on a source document: the editing view on the document's buffer, with
// the editor options applied, the caret sent to a line for the marks, and the line and
// column of the caret in the status bar.
#pragma once

#include "ide/editor/ui/CTextEditView.h"
#include "platform/ui/DocumentView.h"

class CSourceDoc;

class CSourceView : public CTextEditView, public platform::DocumentView {
    Q_OBJECT
public:
    explicit CSourceView(QWidget* parent = nullptr);
    ~CSourceView() override;

    CSourceDoc* GetSourceDoc() const;
    QWidget* Widget() override { return this; }
    void OnInitialUpdate() override;
    void OnDetachFromDocument() override;
    CTextBuffer* LocateTextBuffer() override;

    // The settings store's tab width and font.
    virtual void ApplyOptions();
    // Caret to the start of the 0-based line, selection empty, line shown.
    void GoToLine(int line);
};
