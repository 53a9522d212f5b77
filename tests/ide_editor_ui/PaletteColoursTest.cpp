// The source view on a light and on a dark desktop palette: every syntax colour and every
// margin icon, measured on the painted pixels, stands out from what it is drawn on at least
// 3:1, as readable as the colours chosen for white are on white; on the light palette the
// colours are those chosen for white.
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/TextBlock.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/settings/COptions.h"
#include "ide/settings/ProjectHost.h"
#include "platform/ColourContrast.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/PaintedContrast.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <memory>
#include <string>

using namespace ide;

namespace {

class OptionsHost : public ProjectHost {
public:
    COptions* GetOptions() override { return &options; }
    CProject* GetCurrentProject() override { return nullptr; }
    COptions options;
};

class PaletteColoursTest : public ::testing::TestWithParam<testsupport::DesktopPalette> {
protected:
    void SetUp() override
    {
        SetProjectHost(&host);
        const std::string path = dir.write("colours.c", "#define LED 1\r\n"
                                                        "int x = 0x1F; // note\r\n"
                                                        "char *s = \"abc\";\r\n"
                                                        "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n");
        ASSERT_TRUE(doc.OnOpenDocument(path));
        doc.SetPathName(path);
        doc.AddView(view.get());
        view->resize(600, 500);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->OnInitialUpdate();
        // Large enough that every letter has a stroke of whole pixels, whatever the font.
        LOGFONT font;
        font.height = -24;
        font.weight = 400;
        font.faceName = "Monospace";
        font.pitchAndFamily = 0x31;
        view->SetFont(font);
    }
    void TearDown() override
    {
        view.reset();
        SetProjectHost(nullptr);
    }

    // Without the caret, which would stand in a token's cells.
    QImage Shot()
    {
        view->clearFocus();
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRect Cells(int line, int from, int to)
    {
        const QPoint at = view->TextToClient({from, line});
        return {at, QSize((to - from) * view->GetCharWidth(), view->GetLineHeight())};
    }

    QApplication& app = testsupport::qtApp(); // before any widget
    OptionsHost host;
    testsupport::TempDir dir;
    CSourceDoc doc;
    std::unique_ptr<CSourceView> view = std::make_unique<CSourceView>();
};

TEST_P(PaletteColoursTest, EverySyntaxColourAndMarginIconStandsOut)
{
    testsupport::ScopedAppPalette palette(GetParam().make());
    const bool light = !platform::isDark(testsupport::toRgb(view->palette().color(QPalette::Base)));
    // The colours chosen for white, which a light palette shows as they are.
    const struct {
        const char* name;
        int line, from, to;
        int colour;
        QColor onWhite;
    } tokens[] = {
        {"preprocessor", 0, 0, 7, CLR_PREPROCESSOR, QColor(0, 128, 192)},
        {"keyword", 1, 0, 3, CLR_KEYWORD, QColor(0, 0, 255)},
        {"number", 1, 8, 12, CLR_NUMBER, QColor(128, 0, 0)},
        {"comment", 1, 14, 21, CLR_COMMENT, QColor(51, 153, 51)},
        {"string", 2, 10, 15, CLR_STRING, QColor(255, 0, 0)},
        {"text", 1, 4, 5, CLR_TEXT, QColor()},
    };
    const QImage shot = Shot();
    for (const auto& t : tokens) {
        SCOPED_TRACE(t.name);
        const testsupport::PaintedInk painted = testsupport::paintedInk(shot, Cells(t.line, t.from, t.to));
        EXPECT_EQ(painted.background, view->GetColor(CLR_BACKGROUND)) << painted.named;
        EXPECT_GE(painted.contrast, platform::kPictureContrast) << painted.named;
        EXPECT_EQ(painted.ink, view->GetColor(t.colour)) << painted.named;
        if (light && t.onWhite.isValid())
            EXPECT_EQ(painted.ink, t.onWhite) << painted.named;
    }

    const struct {
        const char* name;
        uint32_t flag;
    } marks[] = {
        {"execution", LINEFLAG_EXECUTION},   {"breakpoint", LINEFLAG_BREAKPOINT},
        {"error", LINEFLAG_ERROR},           {"bookmark 1", LineFlagBookmark(1)},
        {"unnamed bookmark", LINEFLAG_BOOKMARK}, {"invalid breakpoint", LINEFLAG_INVALID_BREAKPOINT},
    };
    const int firstMarked = 3;
    for (int i = 0; i < static_cast<int>(std::size(marks)); ++i)
        view->GetBuffer()->SetLineFlag(firstMarked + i, marks[i].flag, true, false);
    const QImage marked = Shot();
    const int lh = view->GetLineHeight();
    for (int i = 0; i < static_cast<int>(std::size(marks)); ++i) {
        SCOPED_TRACE(marks[i].name);
        const int top = (firstMarked + i) * lh;
        // The margin's own colour shows left of the icon, which starts 2 pixels in.
        const QColor margin = marked.pixelColor(0, top + lh / 2);
        EXPECT_EQ(margin, view->GetColor(CLR_SELECTION_MARGIN));
        const testsupport::PaintedInk painted = testsupport::paintedInk(marked, QRect(2, top + (lh - 16) / 2, 16, 16), margin);
        EXPECT_GE(painted.contrast, platform::kPictureContrast) << painted.named;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, PaletteColoursTest, ::testing::ValuesIn(testsupport::desktopPalettes()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
