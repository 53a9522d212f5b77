// The HTML view on the real browser (Qt WebEngine, offscreen, as root in CI): an opened page
// loads and its title reads back, it prints to a PDF file with its text at the page's own
// size, and Save As copies its file, which the view then shows; and the start-up settings the
// browser needs to run there at all.
#include "ide/editor/html/CIdeHtmlDoc.h"
#include "ide/editor/html/CIdeHtmlView.h"
#include "ide/editor/html/HtmlViewEnvironment.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandMap.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QSignalSpy>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ide;

namespace {

using testsupport::ScopedEnv;

constexpr const char* kPage = "<html><head><title>Blinky notes</title></head>"
                              "<body><h1>Blinky</h1><p>The LED on P1.0 blinks.</p></body></html>";

class HtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareHtmlViewEnvironment();
        testsupport::qtApp();
        view = std::make_unique<CIdeHtmlView>();
        view->resize(400, 300);
        view->show();
    }
    void TearDown() override
    {
        document.RemoveView(view.get());
        view.reset();
    }

    // Opens the page through its document, as the document template does, and waits until
    // the browser has loaded it.
    bool Open(const std::string& path)
    {
        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        document.OnOpenDocument(path);
        document.AddView(view.get());
        view->OnInitialUpdate();
        platform::UiMessagePump::pumpUntil([&] { return !loaded.isEmpty(); });
        return loaded.first().first().toBool();
    }

    testsupport::TempDir dir;
    CIdeHtmlDoc document;
    std::unique_ptr<CIdeHtmlView> view;
};

TEST_F(HtmlViewTest, OpensThePageOfItsDocument)
{
    const std::string path = dir.write("help dir/notes.htm", kPage);
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(view->title().toStdString(), "Blinky notes");
    EXPECT_EQ(view->url().toLocalFile().toStdString(), path);
}

// The top of each band of dark rows of the image, from the top down.
std::vector<int> InkBandTops(const QImage& image)
{
    std::vector<int> tops;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink && !inBand)
            tops.push_back(y);
        inBand = ink;
    }
    return tops;
}

// The page prints on Print's printer with its text at the page's own size: rows 30 pt apart
// are 30 pt apart on paper. The browser prints pictures of its pages, so the page is measured
// as an image drawn at 72 dpi (a pixel a point).
TEST_F(HtmlViewTest, PrintsToPdfAtThePagesOwnSize)
{
    std::string rows;
    for (int i = 0; i < 8; ++i)
        rows += "<div>row " + std::to_string(i) + "</div>";
    ASSERT_TRUE(Open(dir.write("rows.htm", "<html><body style=\"font: 20pt/30pt monospace\">" + rows + "</body></html>")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = dir.file("rows.pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(view->PrintTo(printer));
    const std::string bytes = testsupport::readFile(pdf);
    ASSERT_GT(bytes.size(), 5u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");

    const std::string png = dir.file("page.png");
    if (!testsupport::pdfPageImage(pdf, 1, 72, png))
        GTEST_SKIP() << "pdftoppm (Debian poppler-utils) cannot be run here";
    const std::vector<int> tops = InkBandTops(QImage(QString::fromStdString(png)));
    ASSERT_EQ(tops.size(), 8u);
    EXPECT_NEAR((tops.back() - tops.front()) / 7.0, 30.0, 3.0);
}

// Save As writes a byte copy of the page's file under the new name (any bytes, not what the
// browser made of them), and the window then shows that file under its name.
TEST_F(HtmlViewTest, SaveAsCopiesThePagesFileAndTheViewShowsTheCopy)
{
    using namespace std::string_literals;
    const std::string bytes = kPage + "\r\n<!-- caf\xe9 \xff\x00 -->\n"s;
    const std::string page = dir.write("notes.htm", bytes);
    const std::string copy = dir.file("page2.htm");
    ASSERT_TRUE(Open(page));
    document.SetPathName(page); // as the template does after the open

    QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
    platform::MessageBoxAnswerer boxes;
    ASSERT_TRUE(document.DoSave(copy));
    EXPECT_EQ(testsupport::readFile(copy), bytes);
    EXPECT_EQ(testsupport::readFile(page), bytes);
    EXPECT_EQ(document.GetPathName(), copy);
    EXPECT_EQ(document.GetTitle(), "page2.htm");
    EXPECT_EQ(document.GetOpenedPath(), copy);
    platform::UiMessagePump::pumpUntil([&] { return !loaded.isEmpty(); });
    EXPECT_EQ(view->url().toLocalFile().toStdString(), copy);
    EXPECT_TRUE(boxes.texts().empty());

    // Over its own file nothing is written, and nothing is lost.
    ASSERT_TRUE(document.DoSave(copy));
    EXPECT_EQ(testsupport::readFile(copy), bytes);
}

// A copy that cannot be made says why and leaves everything as it was: the page's file gone
// meanwhile, or a target that cannot be written.
TEST_F(HtmlViewTest, SaveAsThatFailsSaysWhyAndKeepsThePage)
{
    const std::string page = dir.write("notes.htm", kPage);
    ASSERT_TRUE(Open(page));
    document.SetPathName(page);
    const std::string target = dir.write("taken/page2.htm", "old");
    std::filesystem::create_directory(dir.file("taken/page3.htm"));
    {
        platform::MessageBoxAnswerer boxes;
        EXPECT_FALSE(document.DoSave(dir.file("taken/page3.htm")));
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts().front().rfind("Cannot write a file:\n" + dir.file("taken/page3.htm") + "\n", 0), 0u)
            << boxes.texts().front();
    }
    std::filesystem::remove(page);
    {
        platform::MessageBoxAnswerer boxes;
        EXPECT_FALSE(document.DoSave(target));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Cannot open the file '" + page + "'."});
    }
    EXPECT_EQ(testsupport::readFile(target), "old");
    EXPECT_EQ(document.GetPathName(), page);
    EXPECT_EQ(view->url().toLocalFile().toStdString(), page);
}

// A page has nothing unsaved: Save is not offered. Save As is, for a page that is a file; a
// page from the web has no file here to copy.
TEST(HtmlDocument, OffersSaveAsForAFileOnly)
{
    struct Case {
        const char* path;
        bool saveAs;
    };
    for (const Case& c : {Case{"/home/user/notes.htm", true}, Case{"http://example.com/notes.htm", false},
                          Case{"HTTPS://example.com/notes.htm", false}, Case{"/home/user/http:notes.htm", true}}) {
        SCOPED_TRACE(c.path);
        CIdeHtmlDoc document;
        document.OnOpenDocument(c.path);
        const platform::CommandChain chain{document.commandMap()};
        EXPECT_EQ(platform::routeUpdate(chain, cmd::FILE_SAVE).enabled, false);
        EXPECT_EQ(platform::routeUpdate(chain, cmd::FILE_SAVE_AS).enabled, c.saveAs);
        EXPECT_EQ(IsWebAddress(c.path), !c.saveAs);
    }
}

TEST(HtmlDocument, OpensWithoutReadingTheFile)
{
    CIdeHtmlDoc document;
    EXPECT_TRUE(document.OnOpenDocument("/nowhere/page.htm"));
    EXPECT_EQ(document.GetOpenedPath(), "/nowhere/page.htm");
}

struct EnvironmentCase {
    const char* name;
    const char* platform;      // QT_QPA_PLATFORM
    const char* display;       // DISPLAY
    const char* presetSandbox; // QTWEBENGINE_DISABLE_SANDBOX before
    const char* presetFlags;   // QTWEBENGINE_CHROMIUM_FLAGS before
    const char* sandbox;       // after; null: unset
    const char* flags;         // after; null: unset
};

class HtmlViewEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

std::optional<std::string> Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> Opt(const char* value)
{
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST_P(HtmlViewEnvironment, SwitchesOffWhatCannotWorkHere)
{
    const EnvironmentCase& c = GetParam();
    ScopedEnv platform("QT_QPA_PLATFORM", Opt(c.platform));
    ScopedEnv display("DISPLAY", Opt(c.display));
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv sandbox("QTWEBENGINE_DISABLE_SANDBOX", Opt(c.presetSandbox));
    ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", Opt(c.presetFlags));
    PrepareHtmlViewEnvironment();
    EXPECT_EQ(Env("QTWEBENGINE_DISABLE_SANDBOX"), Opt(c.sandbox));
    EXPECT_EQ(Env("QTWEBENGINE_CHROMIUM_FLAGS"), Opt(c.flags));
}

// The tests run as root in CI, so the sandbox is off even with a display.
const EnvironmentCase kEnvironments[] = {
    {"offscreen", "offscreen", nullptr, nullptr, nullptr, "1", "--disable-gpu"},
    {"no_display", nullptr, nullptr, nullptr, nullptr, "1", "--disable-gpu"},
    {"offscreen_keeps_user_flags", "offscreen", nullptr, nullptr, "--lang=de", "1", "--lang=de --disable-gpu"},
    {"gpu_already_off", "offscreen", nullptr, nullptr, "--disable-gpu --x", "1", "--disable-gpu --x"},
    {"user_sandbox_choice_stays", "offscreen", nullptr, "0", nullptr, "0", "--disable-gpu"},
    {"display_keeps_gpu", "xcb", ":15", nullptr, nullptr, geteuid() == 0 ? "1" : nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Settings, HtmlViewEnvironment, ::testing::ValuesIn(kEnvironments), testsupport::CaseName{});

} // namespace
