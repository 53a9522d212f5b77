// The editor against a plain QPlainTextEdit holding the same text, in one run, offscreen:
// keystroke to painted frame in a 1,000,000-line C file with the caret in the middle,
// scrolling to the end and back, the big edits (Ctrl+A and Tab, its Undo, Replace All of
// every tenth line's word) on 10,000, 100,000 and 1,000,000 lines, and opening a 100 MB
// source file in a window (through the document manager) against the text buffer's own load
// of it. Prints medians and ratios.
#include "bench/BenchTiming.h"
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/ui/CEditReplaceDlg.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CTextEditView.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/DocumentView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace ide;

using bench::Median;
using bench::Seconds;

namespace {

// A C file of the given number of lines (each about 40 bytes, LF ends).
std::string MakeC(int lines)
{
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 42);
    for (int i = 0; i < lines; ++i) {
        if (i % 10 == 0)
            text += "/* block " + std::to_string(i) + " of the file */\n";
        else
            text += "    counter_" + std::to_string(i % 97) + " += delay(" + std::to_string(i % 1000) + ");\n";
    }
    return text;
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// The median time from a key press to the frame painted with it, for the editor and for
// QPlainTextEdit: keys to one and to the other in turns, so that a change in the machine's
// load falls on both.
std::pair<double, double> KeyToPaint(QAbstractScrollArea* editor, QAbstractScrollArea* plain, int runs)
{
    std::vector<double> editorTimes, plainTimes;
    for (int i = 0; i < runs; ++i) {
        const bool blank = i % 6 == 5;
        for (auto [target, times] : {std::pair{editor, &editorTimes}, std::pair{plain, &plainTimes}}) {
            times->push_back(Seconds([&] {
                Key(target, blank ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, blank ? QStringLiteral(" ") : QStringLiteral("a"));
                target->viewport()->repaint();
            }));
        }
    }
    return {Median(editorTimes), Median(plainTimes)};
}

// The block indent a QPlainTextEdit user would write: a tab at the start of every block of the
// selection, in one undo step.
void IndentSelectedBlocks(QPlainTextEdit& plain)
{
    QTextCursor selection = plain.textCursor();
    QTextDocument* doc = plain.document();
    const int first = doc->findBlock(selection.selectionStart()).blockNumber();
    const int last = doc->findBlock(selection.selectionEnd()).blockNumber();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock block = doc->findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        edit.setPosition(block.position());
        edit.insertText(QStringLiteral("\t"));
    }
    edit.endEditBlock();
}

// Replace All as a QPlainTextEdit user would write it: find and insert from the start to the
// end, in one undo step.
void ReplaceAllIn(QPlainTextEdit& plain, const QString& what, const QString& with)
{
    QTextDocument* doc = plain.document();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextCursor found = doc->find(what, 0, QTextDocument::FindCaseSensitively); !found.isNull();
         found = doc->find(what, found, QTextDocument::FindCaseSensitively))
        found.insertText(with);
    edit.endEditBlock();
}

struct BigEditTimes {
    double tab = 0, undo = 0, replace = 0;
};

// Ctrl+A and Tab, its Undo and Replace All ("block" and "chunk" in turns) in the editor, each
// with the frame painted after it; medians of runs.
BigEditTimes EditorBigEdits(const std::string& path, int runs)
{
    CTextBuffer buffer;
    buffer.LoadFromFile(path);
    CTextEditView view;
    view.resize(1000, 700);
    view.show();
    view.AttachToBuffer(&buffer);
    view.setFocus();
    QApplication::processEvents();
    std::vector<double> tabs, undos, replaces;
    for (int i = 0; i < runs; ++i) {
        tabs.push_back(Seconds([&] {
            Key(&view, Qt::Key_A, Qt::ControlModifier);
            Key(&view, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            view.viewport()->repaint();
        }));
        undos.push_back(Seconds([&] {
            Key(&view, Qt::Key_Z, Qt::ControlModifier);
            view.viewport()->repaint();
        }));
        CEditReplaceDlg dlg(&view);
        dlg.sText = i % 2 ? "chunk" : "block";
        dlg.sNewText = i % 2 ? "block" : "chunk";
        dlg.Load();
        replaces.push_back(Seconds([&] {
            dlg.OnReplaceAll();
            view.viewport()->repaint();
        }));
    }
    return {Median(tabs), Median(undos), Median(replaces)};
}

BigEditTimes PlainBigEdits(const std::string& text, int runs)
{
    QPlainTextEdit plain;
    plain.resize(1000, 700);
    plain.show();
    plain.setPlainText(QString::fromStdString(text));
    plain.setFocus();
    QApplication::processEvents();
    std::vector<double> tabs, undos, replaces;
    for (int i = 0; i < runs; ++i) {
        tabs.push_back(Seconds([&] {
            plain.selectAll();
            IndentSelectedBlocks(plain);
            plain.viewport()->repaint();
        }));
        undos.push_back(Seconds([&] {
            plain.undo();
            plain.viewport()->repaint();
        }));
        replaces.push_back(Seconds([&] {
            ReplaceAllIn(plain, i % 2 ? QStringLiteral("chunk") : QStringLiteral("block"),
                         i % 2 ? QStringLiteral("block") : QStringLiteral("chunk"));
            plain.viewport()->repaint();
        }));
    }
    return {Median(tabs), Median(undos), Median(replaces)};
}

double ScrollSteps(QWidget* target, QWidget* painted, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(Seconds([&] {
            Key(target, Qt::Key_End, Qt::ControlModifier);
            painted->repaint();
        }));
        times.push_back(Seconds([&] {
            Key(target, Qt::Key_Home, Qt::ControlModifier);
            painted->repaint();
        }));
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::printf("load average at the start: %.2f\n", bench::LoadAverage());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessaly-editor-bench";
    std::filesystem::create_directories(folder);

    // Keystrokes and scrolling in a 1,000,000-line file.
    const std::string million = (folder / "million.c").string();
    {
        std::ofstream(million, std::ios::binary) << MakeC(1'000'000);
    }
    CTextBuffer buffer;
    buffer.LoadFromFile(million);
    CTextEditView view;
    view.resize(1000, 700);
    view.show();
    view.AttachToBuffer(&buffer);
    const TextPoint middle{4, 500'000};
    view.SetCursorPos(middle);
    view.SetAnchor(middle);
    view.SetSelection(middle, middle);
    view.EnsureVisible(middle);
    view.setFocus();
    QApplication::processEvents();

    QPlainTextEdit plain;
    plain.resize(1000, 700);
    plain.show();
    {
        std::ifstream in(million, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        plain.setPlainText(QString::fromStdString(text));
    }
    QTextCursor cursor(plain.document()->findBlockByNumber(500'000));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    plain.setTextCursor(cursor);
    plain.centerCursor();
    QApplication::processEvents();

    const int runs = 300;
    const auto [editKey, plainKey] = KeyToPaint(&view, &plain, runs);
    std::printf("keystroke to paint, 1,000,000 lines, caret in the middle: editor %.3f ms, QPlainTextEdit %.3f ms "
                "(ratio %.2f, goal <= 1.5)\n",
                editKey * 1e3, plainKey * 1e3, editKey / plainKey);
    const double editScroll = ScrollSteps(&view, view.viewport(), 20);
    const double plainScroll = ScrollSteps(&plain, plain.viewport(), 20);
    std::printf("scroll to the end and back, a step: editor %.3f ms, QPlainTextEdit %.3f ms (ratio %.2f)\n",
                editScroll * 1e3, plainScroll * 1e3, editScroll / plainScroll);

    // The big edits, so that their growth with the number of lines shows.
    for (int lines : {10'000, 100'000, 1'000'000}) {
        const std::string path = (folder / ("edits-" + std::to_string(lines) + ".c")).string();
        const std::string text = MakeC(lines);
        std::ofstream(path, std::ios::binary) << text;
        const int edits = lines < 1'000'000 ? 5 : 3;
        const BigEditTimes editor = EditorBigEdits(path, edits);
        const BigEditTimes plainEdits = PlainBigEdits(text, edits);
        std::printf("%9d lines: Ctrl+A, Tab: editor %8.1f ms, QPlainTextEdit %8.1f ms (ratio %.2f, goal <= 2)\n",
                    lines, editor.tab * 1e3, plainEdits.tab * 1e3, editor.tab / plainEdits.tab);
        std::printf("%9d lines: its Undo:  editor %8.1f ms, QPlainTextEdit %8.1f ms (ratio %.2f, goal <= 2)\n",
                    lines, editor.undo * 1e3, plainEdits.undo * 1e3, editor.undo / plainEdits.undo);
        std::printf("%9d lines: Replace All of %d: editor %8.1f ms, QPlainTextEdit %8.1f ms (ratio %.2f, goal <= 2)\n",
                    lines, lines / 10, editor.replace * 1e3, plainEdits.replace * 1e3,
                    editor.replace / plainEdits.replace);
        std::fflush(stdout);
    }

    // Opening 100 MB in a window against the buffer's own load.
    const std::string big = (folder / "big.c").string();
    {
        std::ofstream(big, std::ios::binary) << MakeC(2'600'000);
    }
    std::vector<double> loads, opens, plains;
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    CDocManagerEx manager;
    manager.AddStandardTemplates();
    manager.SetFrameFactory([&area](platform::Document&) -> platform::DocumentFrame* {
        auto* frame = new platform::DocumentFrame;
        area.addSubWindow(frame);
        return frame;
    });
    for (int i = 0; i < 5; ++i) {
        loads.push_back(Seconds([&] {
            CTextBuffer b;
            b.LoadFromFile(big);
        }));
        opens.push_back(Seconds([&] {
            platform::Document* doc = manager.OpenDocumentFile(big);
            if (doc && !doc->GetViews().empty())
                if (auto* frame = doc->GetViews().front()->GetParentFrame())
                    frame->widget()->repaint();
            QApplication::processEvents();
            if (doc)
                doc->OnCloseDocument();
            QApplication::processEvents();
        }));
        plains.push_back(Seconds([&] {
            QPlainTextEdit edit;
            edit.resize(1000, 700);
            edit.show();
            std::ifstream in(big, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            edit.setPlainText(QString::fromStdString(text));
            edit.viewport()->repaint();
        }));
    }
    const double load = Median(loads), open = Median(opens), plainOpen = Median(plains);
    std::printf("100 MB file: buffer load %.0f ms, opened in a window %.0f ms (ratio %.2f), QPlainTextEdit %.0f ms "
                "(ratio to the window %.2f)\n",
                load * 1e3, open * 1e3, open / load, plainOpen * 1e3, plainOpen / open);
    std::filesystem::remove_all(folder);
    return 0;
}
