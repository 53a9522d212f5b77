#include "ide/editor/ui/CSourceView.h"

#include "ide/editor/ui/CSourceDoc.h"
#include "ide/settings/COptions.h"
#include "ide/settings/ProjectHost.h"

namespace {
constexpr unsigned ID_PANE_LINE_COLUMN = 109;
}

CSourceView::CSourceView(QWidget* parent) : CTextEditView(parent)
{
    SetOptions(GetProjectHost().GetOptions());
    Commands().onUpdate(ID_PANE_LINE_COLUMN, [this](platform::CommandUpdate& u) {
        TextPoint caret = GetCursorPos();
        u.enable(true);
        u.setText("Ln " + std::to_string(caret.y + 1) + ", Col " +
                  std::to_string(CalculateActualOffset(caret.y, caret.x) + 1));
    });
}

CSourceView::~CSourceView()
{
    if (CSourceDoc* doc = GetSourceDoc(); doc && doc->GetView() == this)
        doc->SetView(nullptr);
}

CSourceDoc* CSourceView::GetSourceDoc() const
{
    return dynamic_cast<CSourceDoc*>(GetDocument());
}

CTextBuffer* CSourceView::LocateTextBuffer()
{
    CSourceDoc* doc = GetSourceDoc();
    return doc ? &doc->GetTextBuffer() : nullptr;
}

void CSourceView::OnInitialUpdate()
{
    AttachToBuffer(nullptr);
    if (CSourceDoc* doc = GetSourceDoc())
        doc->SetView(this);
    ApplyOptions();
}

void CSourceView::OnDetachFromDocument()
{
    if (CSourceDoc* doc = GetSourceDoc(); doc && doc->GetView() == this)
        doc->SetView(nullptr);
    DetachFromBuffer();
}

void CSourceView::ApplyOptions()
{
    COptions* options = GetProjectHost().GetOptions();
    if (!options)
        return;
    if (options->TabWidth != 0)
        SetTabSize(options->TabWidth);
    SetFont(options->Font);
}

void CSourceView::GoToLine(int line)
{
    if (line < 0 || !GetBuffer())
        return;
    line = std::min(line, GetLineCount() - 1);
    SetAnchor({0, line});
    SetSelection({0, line}, {0, line});
    SetCursorPos({0, line});
    EnsureVisible({0, line});
}
