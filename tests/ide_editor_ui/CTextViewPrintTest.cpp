// Printing the text view to PDF without a display: pagination, word wrapping, the footer,
// the selection's lines and the page-setup margins from the profile; printed text as tall
// as on screen, and a preview of the same pages; the Page Setup dialog.
#include "ide/editor/ui/PageSetupMargins.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_editor_ui/TextViewFixture.h"
#include "tests/platform_ui/WhenShown.h"

#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>
#include <optional>

using namespace ide;

namespace {

class TextViewPrint : public TextViewFixture {
protected:
    // The registry is read once a process: each test starts from its own empty hives, not
    // from the margins an earlier test stored.
    void SetUp() override
    {
        platform::reloadRegistry();
        TextViewFixture::SetUp();
    }
    void TearDown() override { platform::reloadRegistry(); }

    // Prints to a PDF file and returns its bytes; on a printer as Print makes it, unless a
    // page layout is given.
    std::string Print(bool selectionOnly = false, const QPageLayout* layout = nullptr)
    {
        QPrinter printer(QPrinter::HighResolution);
        if (layout)
            printer.setPageLayout(*layout);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file("out.pdf")));
        view.PrintDocument(printer, selectionOnly);
        return testsupport::readFile(dir.file("out.pdf"));
    }
    static bool HasPageCount(const std::string& pdf, int pages)
    {
        return pdf.find("/Count " + std::to_string(pages)) != std::string::npos;
    }

    static LOGFONT Font(const char* face, int height)
    {
        LOGFONT font;
        font.faceName = face;
        font.height = height;
        font.weight = 400;
        return font;
    }

    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
    platform::Profile profile{"Quelmar", "Tessaly"};
};

} // namespace

TEST_F(TextViewPrint, PagesHoldWholeLinesAndGetTheirFooter)
{
    LoadNumbered(300);
    std::string pdf = Print();
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    int pages = view.GetPrintPageCount();
    ASSERT_GT(pages, 2);
    EXPECT_TRUE(HasPageCount(pdf, pages));
    const std::vector<int>& starts = view.GetPrintPageStarts();
    EXPECT_EQ(starts.front(), 0);
    int perPage = starts[1] - starts[0];
    for (size_t i = 1; i + 1 < starts.size(); ++i)
        EXPECT_EQ(starts[i + 1] - starts[i], perPage);
    EXPECT_LE(300 - starts.back(), perPage);
    EXPECT_EQ(view.GetPrintFooterText(2), "Page 2/" + std::to_string(pages));
}

TEST_F(TextViewPrint, LongLinesWrapOntoMorePrinterLines)
{
    LoadNumbered(300);
    Print();
    int shortPages = view.GetPrintPageCount();
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += (i ? "\r\n" : "") + words;
    Load(text);
    Print();
    EXPECT_GT(view.GetPrintPageCount(), shortPages);
}

TEST_F(TextViewPrint, TheSelectionPrintsOnlyItsLines)
{
    LoadNumbered(300);
    view.SetSelection({3, 10}, {1, 12});
    Print(true);
    EXPECT_EQ(view.GetPrintPageCount(), 1);
    EXPECT_EQ(view.GetPrintPageStarts().front(), 10);
}

TEST_F(TextViewPrint, MarginsComeFromTheProfile)
{
    EXPECT_EQ(PageSetupMargins::Load(&profile), PageSetupMargins{});
    LoadNumbered(300);
    view.SetProfile(&profile);
    Print();
    int defaultPages = view.GetPrintPageCount();
    PageSetupMargins{1500, 1500, 10000, 10000}.Save(profile);
    EXPECT_EQ(profile.getInt("TextEdit\\PageSetup", "TopMargin", 0), 10000);
    Print();
    EXPECT_GT(view.GetPrintPageCount(), defaultPages);

    // Margins wider than the paper still print every line, one page each at worst.
    PageSetupMargins{30000, 30000, 30000, 30000}.Save(profile);
    LoadNumbered(5);
    Print();
    EXPECT_EQ(view.GetPrintPageCount(), 5);
}

// The editor's font has a size in screen pixels: printed, a line is as tall on paper as the
// screen's row is on the screen (which the user sees at the screen's resolution), measured
// in the PDF.
TEST_F(TextViewPrint, PrintedLinesAreAsTallAsTheScreensRows)
{
    for (const LOGFONT& font : {Font("DejaVu Sans Mono", -37), Font("Courier", -17)}) {
        SCOPED_TRACE(font.faceName + " " + std::to_string(font.height));
        view.SetFont(font);
        LoadNumbered(12);
        Print();
        const std::optional<std::vector<testsupport::PdfWord>> words = testsupport::pdfWords(dir.file("out.pdf"));
        if (!words)
            GTEST_SKIP() << "pdftotext (Debian poppler-utils) cannot be run here";
        const std::optional<double> pitch = testsupport::pdfLinePitch(*words, "line");
        ASSERT_TRUE(pitch) << "the PDF shows no lines";
        const double screenRow = view.GetLineHeight() * 72.0 / view.logicalDpiY(); // points
        EXPECT_NEAR(*pitch, screenRow, screenRow / 10);
    }
}

// Print Preview shows the pages Print prints: the same lines on each page, for a small and a
// large font.
TEST_F(TextViewPrint, PreviewShowsThePagesThatArePrinted)
{
    for (const LOGFONT& font : {Font("DejaVu Sans Mono", -37), Font("Courier", -17)}) {
        SCOPED_TRACE(font.faceName + " " + std::to_string(font.height));
        view.SetFont(font);
        LoadNumbered(300);
        std::vector<int> previewed;
        std::optional<QPageLayout> layout;
        testsupport::whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            previewed = view.GetPrintPageStarts();
            layout = d.printer()->pageLayout();
            d.reject();
        });
        ASSERT_TRUE(view.ExecuteCommand(cmd::FILE_PRINT_PREVIEW));
        ASSERT_TRUE(layout);
        Print(false, &*layout);
        EXPECT_GT(view.GetPrintPageCount(), 1);
        EXPECT_EQ(previewed, view.GetPrintPageStarts());
    }
}

// Page Setup offers the margins alone: what it would set of the paper is greyed, since only
// the margins are kept; the margins typed are stored and shown again at the next opening.
TEST_F(TextViewPrint, PageSetupOffersOnlyTheMarginsAndKeepsThem)
{
    LoadNumbered(3);
    view.SetProfile(&profile);
    auto margin = [](QPageSetupDialog& d, const char* name) { return d.findChild<QDoubleSpinBox*>(QLatin1String(name)); };
    std::vector<std::string> offered;
    testsupport::whenShown<QPageSetupDialog>([&](QPageSetupDialog& d) {
        for (const char* name : {"pageSizeCombo", "paperSource", "portrait", "landscape", "reverseLandscape",
                                 "reversePortrait", "pagesPerSheetCombo", "pagesPerSheetLayoutCombo"}) {
            QWidget* control = d.findChild<QWidget*>(QLatin1String(name));
            if (!control || control->isEnabled())
                offered.push_back(name);
        }
        for (const char* name : {"leftMargin", "rightMargin", "topMargin", "bottomMargin"}) {
            QDoubleSpinBox* box = margin(d, name);
            if (!box || !box->isEnabled())
                offered.push_back(std::string("no ") + name);
            else
                EXPECT_DOUBLE_EQ(box->value(), 15.0) << name;
        }
        if (QDoubleSpinBox* top = margin(d, "topMargin"))
            top->setValue(25.0);
        if (QDoubleSpinBox* left = margin(d, "leftMargin"))
            left->setValue(20.5);
        d.accept();
    });
    ASSERT_TRUE(view.ExecuteCommand(cmd::FILE_PAGE_SETUP));
    EXPECT_TRUE(offered.empty()) << ::testing::PrintToString(offered);
    EXPECT_EQ(PageSetupMargins::Load(&profile), (PageSetupMargins{2050, 1500, 2500, 1500}));

    double top = 0, left = 0;
    testsupport::whenShown<QPageSetupDialog>([&](QPageSetupDialog& d) {
        if (QDoubleSpinBox* box = margin(d, "topMargin"))
            top = box->value();
        if (QDoubleSpinBox* box = margin(d, "leftMargin"))
            left = box->value();
        d.reject();
    });
    ASSERT_TRUE(view.ExecuteCommand(cmd::FILE_PAGE_SETUP));
    EXPECT_DOUBLE_EQ(top, 25.0);
    EXPECT_DOUBLE_EQ(left, 20.5);
    EXPECT_EQ(PageSetupMargins::Load(&profile), (PageSetupMargins{2050, 1500, 2500, 1500}));
}
