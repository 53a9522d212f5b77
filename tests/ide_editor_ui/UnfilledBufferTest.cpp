// A view on a buffer without lines: one never filled (a document neither made new nor
// loaded), or one emptied for a load (the document frees its text before it reads the next,
// and the views hear only of the text that comes). Every view paints it as an empty text and
// takes every key, click and print on it without a crash.
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/editor/ui/CTextEditView.h"
#include "ide/editor/ui/CTextView.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPrinter>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

using namespace ide;

namespace {

// The view kinds, each on the given buffer (the source view on its document's buffer).
struct ViewKind {
    // The label of the kind, passed to the suite with the kind itself.
    const char* name;
    std::function<std::unique_ptr<CTextView>(CSourceDoc& doc)> make;
};

// The view is sized, shown and given focus before it is handed back, so that key clicks sent with
// QTest reach it. A failed exposure wait is recorded but does not stop the test, since the view is
// still returned.
std::unique_ptr<CTextView> Shown(std::unique_ptr<CTextView> view)
{
    view->resize(420, 300);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->activateWindow();
    view->setFocus();
    return view;
}

// The text and edit views attach straight to the document's buffer. The source view is instead
// registered with the document through AddView and set up by OnInitialUpdate, so it reaches the
// same buffer through its document.
const ViewKind kKinds[] = {
    {"text view",
     [](CSourceDoc& doc) {
         auto view = std::make_unique<CTextView>();
         view->AttachToBuffer(&doc.GetTextBuffer());
         return Shown(std::move(view));
     }},
    {"edit view",
     [](CSourceDoc& doc) {
         auto view = std::make_unique<CTextEditView>();
         view->AttachToBuffer(&doc.GetTextBuffer());
         return Shown(std::move(view));
     }},
    {"source view",
     [](CSourceDoc& doc) {
         auto view = std::make_unique<CSourceView>();
         doc.AddView(view.get());
         view->OnInitialUpdate();
         return Shown(std::move(view));
     }},
};

// Each test runs once for each entry of kKinds.
class UnfilledBuffer : public ::testing::TestWithParam<ViewKind> {
protected:
    // An application object must exist before any widget is made.
    void SetUp() override { testsupport::qtApp(); }
    void TearDown() override
    {
        // Source views were registered with their document, so each one is removed from it before
        // the pairs are cleared and view and document are destroyed.
        for (auto& [doc, view] : opened)
            if (auto* source = dynamic_cast<CSourceView*>(view.get()))
                doc->RemoveView(source);
        opened.clear();
    }

    // The document and view stay owned by opened until TearDown; doc receives a plain pointer to
    // the document so the caller can reach its buffer.
    CTextView& Open(CSourceDoc*& doc)
    {
        auto document = std::make_unique<CSourceDoc>();
        doc = document.get();
        std::unique_ptr<CTextView> view = GetParam().make(*document);
        CTextView& v = *view;
        opened.emplace_back(std::move(document), std::move(view));
        return v;
    }
    // repaint paints at once rather than queueing an update, so the grab shows the current state.
    static QImage Painted(CTextView& view)
    {
        view.viewport()->repaint();
        return view.viewport()->grab().toImage();
    }
    // Keys, clicks, a drag of the mouse, a paint after each and a print.
    void Exercise(CTextView& view)
    {
        // Moves, selection, clipboard, the F2/F3 and Ctrl/Alt+3 chords, typing, editing, undo,
        // redo and the insert toggle, each tried on a buffer with no lines.
        const std::pair<int, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Down, Qt::NoModifier},     {Qt::Key_Up, Qt::NoModifier},
            {Qt::Key_End, Qt::ShiftModifier},   {Qt::Key_Right, Qt::ControlModifier},
            {Qt::Key_PageDown, Qt::NoModifier}, {Qt::Key_End, Qt::ControlModifier},
            {Qt::Key_Home, Qt::NoModifier},     {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_C, Qt::ControlModifier},   {Qt::Key_F2, Qt::ControlModifier},
            {Qt::Key_F2, Qt::NoModifier},       {Qt::Key_F2, Qt::ShiftModifier},
            {Qt::Key_3, Qt::ControlModifier},   {Qt::Key_3, Qt::AltModifier},
            {Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier},
            {Qt::Key_F3, Qt::NoModifier},       {Qt::Key_X, Qt::NoModifier},
            {Qt::Key_Return, Qt::NoModifier},   {Qt::Key_Tab, Qt::NoModifier},
            {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Backspace, Qt::NoModifier},
            {Qt::Key_Delete, Qt::NoModifier},   {Qt::Key_V, Qt::ControlModifier},
            {Qt::Key_X, Qt::ControlModifier},   {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Y, Qt::ControlModifier},   {Qt::Key_Insert, Qt::NoModifier},
            {Qt::Key_Y, Qt::NoModifier},
        };
        // A two-line clipboard text gives the paste keys something with a line break to insert.
        QApplication::clipboard()->setText("pasted\nlines");
        for (auto [key, modifiers] : keys) {
            // If a key crashes or breaks a check, the trace names the chord that did it.
            SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
            QTest::keyClick(&view, static_cast<Qt::Key>(key), modifiers);
            Painted(view);
        }
        QWidget* port = view.viewport();
        // A plain and a Ctrl click near the left edge, a double click, then a drag from the top
        // row down past the text.
        QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(5, 30));
        QTest::mouseClick(port, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 30));
        QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
        QTest::mouseMove(port, QPoint(200, 200));
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        Painted(view);
        // Both calls print into a PDF in the temporary folder, once with each value of the second
        // argument.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file("out.pdf")));
        view.PrintDocument(printer, false);
        view.PrintDocument(printer, true);
    }

    testsupport::TempDir dir;
    // Each document is paired with its view so that TearDown can unregister and destroy them
    // together.
    std::vector<std::pair<std::unique_ptr<CSourceDoc>, std::unique_ptr<CTextView>>> opened;
};

TEST_P(UnfilledBuffer, ANeverFilledBufferPaintsAsAnEmptyText)
{
    CSourceDoc* doc = nullptr;
    CTextView& view = Open(doc);
    CTextBuffer& buffer = doc->GetTextBuffer();
    // The buffer has no lines, yet the view counts one, the empty line of an empty text.
    ASSERT_EQ(buffer.GetLineCount(), 0);
    EXPECT_EQ(view.GetLineCount(), 1);
    EXPECT_TRUE(view.IsCaretShown());
    const QImage unfilled = Painted(view);

    // Once every key has been tried, the caret is back at the start and the buffer still has no
    // lines, so no key added text to an unfilled buffer.
    Exercise(view);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 0}));
    EXPECT_EQ(buffer.GetLineCount(), 0);

    // Once the buffer is made a real empty text, the view must paint exactly as it did while the
    // buffer was unfilled.
    ASSERT_TRUE(buffer.ResetNew());
    EXPECT_EQ(Painted(view), unfilled);
}

TEST_P(UnfilledBuffer, ABufferEmptiedForALoadStaysPaintableAndShowsTheLoadedText)
{
    CSourceDoc* doc = nullptr;
    CTextView& view = Open(doc);
    CTextBuffer& buffer = doc->GetTextBuffer();
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(buffer.LoadFromFile(dir.write("a.c", text)));
    view.SetCursorPos({3, 50});
    view.EnsureVisible({3, 50});
    view.SetSelection({0, 40}, {3, 50});
    ASSERT_GT(view.GetTopLine(), 0);

    // The lines are freed the way a document frees them before a load, and the view is told
    // nothing of it.
    buffer.FreeContents();
    Painted(view);
    Exercise(view);

    // After the next load the view starts again from the top and shows the one line without its CR
    // LF.
    ASSERT_TRUE(buffer.LoadFromFile(dir.write("b.c", "shown\r\n")));
    EXPECT_EQ(view.GetTopLine(), 0);
    EXPECT_EQ(view.GetLineChars(0), "shown");
}

// One instance for each view kind.
INSTANTIATE_TEST_SUITE_P(Views, UnfilledBuffer, ::testing::ValuesIn(kKinds), testsupport::CaseName{});

} // namespace
