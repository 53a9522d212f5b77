// The editor against a plain QPlainTextEdit holding the same text, in one run, offscreen:
// keystroke to painted frame in a 1,000,000-line C file with the caret in the middle,
// scrolling to the end and back, and opening a 100 MB source file in a window (through the
// document manager) against the text buffer's own load of it. Prints medians and ratios.
#include "bench/BenchTiming.h"
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CTextEditView.h"
#include "ide/shell/CDocManagerEx.h"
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
#include <vector>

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

// The time from a key press to the frame painted with it, for each of runs keys.
double KeyToPaint(QWidget* target, QWidget* painted, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const bool blank = i % 6 == 5;
        times.push_back(Seconds([&] {
            Key(target, blank ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, blank ? QStringLiteral(" ") : QStringLiteral("a"));
            painted->repaint();
        }));
    }
    return Median(times);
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
    const double editKey = KeyToPaint(&view, view.viewport(), runs);
    const double plainKey = KeyToPaint(&plain, plain.viewport(), runs);
    std::printf("keystroke to paint, 1,000,000 lines, caret in the middle: editor %.3f ms, QPlainTextEdit %.3f ms "
                "(ratio %.2f)\n",
                editKey * 1e3, plainKey * 1e3, editKey / plainKey);
    const double editScroll = ScrollSteps(&view, view.viewport(), 20);
    const double plainScroll = ScrollSteps(&plain, plain.viewport(), 20);
    std::printf("scroll to the end and back, a step: editor %.3f ms, QPlainTextEdit %.3f ms (ratio %.2f)\n",
                editScroll * 1e3, plainScroll * 1e3, editScroll / plainScroll);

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
