// Where the text view draws each character, against the cells its caret, clicks, selection
// and Find use: lines of the C colouring, wide characters and Latin-1 bytes, rendered with
// the editor's default font and with fonts as the font dialog gives them. Each character's
// ink is what drawing it adds to the line drawn up to it, so the test measures the fonts
// rather than knowing them.
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/SourceLineParsers.h"
#include "ide/editor/ui/CTextView.h"
#include "ide/editor/ui/Utf8Chars.h"
#include "ide/settings/COptions.h"
#include "ide/settings/ui/LogFontConversion.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace ide;

namespace {

// The source view's C colouring; or, for a line drawn with one character left, the colours
// of the whole line.
class CellsView : public CTextView {
public:
    uint32_t ParseLine(uint32_t state, int line, std::vector<TEXTBLOCK>* blocks) override
    {
        if (!fixedBlocks)
            return ParseLineC(state, GetLineChars(line), blocks);
        if (blocks)
            *blocks = *fixedBlocks;
        return 0;
    }
    std::optional<std::vector<TEXTBLOCK>> fixedBlocks;
};

// One character of a line, with its colour.
struct Char {
    std::string bytes;
    int colour = CLR_TEXT;
    int index = 0; // in the line
};

QString Shown(const Char& c)
{
    return QString::fromUtf8(c.bytes.data(), static_cast<qsizetype>(c.bytes.size()));
}

// Whether any font of this machine has a glyph for the text's first character. Where none
// has, the font's empty "missing glyph" may be all there is to draw.
bool SomeFontHas(const QString& text)
{
    const char32_t code = text.toUcs4().value(0);
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(),
                       [code](const QString& family) { return QFontMetrics(QFont(family)).inFontUcs4(code); });
}

std::vector<Char> Split(std::string_view line)
{
    std::vector<TEXTBLOCK> blocks;
    ParseLineC(0, line, &blocks);
    std::vector<Char> chars;
    size_t block = 0;
    int colour = CLR_TEXT;
    for (int i = 0; i < static_cast<int>(line.size()); i = NextCharBoundary(line, i)) {
        for (; block < blocks.size() && blocks[block].charPos <= i; ++block)
            colour = blocks[block].colorIndex;
        chars.push_back({std::string(line.substr(i, NextCharBoundary(line, i) - i)), colour, i});
    }
    return chars;
}

// The ink of a region: the box of the pixels that differ from the background by more than
// what a neighbour's smoothed edge adds.
struct Box {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    bool Empty() const { return right < left; }
    std::string Show() const
    {
        return Empty() ? "no ink"
                       : "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " + std::to_string(top) +
                             ".." + std::to_string(bottom);
    }
};

bool IsInk(QColor c, QColor background)
{
    const int diff = std::max({std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                               std::abs(c.blue() - background.blue())});
    return diff > 100;
}

// The box of the pixels of the area that are ink by the test.
template <class IsInkAt>
Box BoxOf(const QRect& area, IsInkAt isInk)
{
    Box box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

QRgb At(const QImage& img, int x, int y)
{
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
}

Box InkIn(const QImage& image, const QRect& area, QColor background)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    return BoxOf(area.intersected(img.rect()), [&](int x, int y) { return IsInk(QColor(At(img, x, y)), background); });
}

// What drawing one more character changed.
Box Changed(const QImage& before, const QImage& after, const QRect& area)
{
    const QImage a = before.convertToFormat(QImage::Format_RGB32), b = after.convertToFormat(QImage::Format_RGB32);
    return BoxOf(area.intersected(a.rect()).intersected(b.rect()),
                 [&](int x, int y) { return IsInk(QColor(At(b, x, y)), QColor(At(a, x, y))); });
}

// The line for a trace, its bytes outside ASCII as hexadecimal escapes.
std::string Printable(std::string_view line)
{
    std::string out;
    for (unsigned char c : line) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The lines the editor drew away from their cells.
const std::vector<std::string>& CaseLines()
{
    static const std::vector<std::string> lines = {
        "/* " + std::string(52, 'a') + " */ S",
        std::string("1234567890123456789012345678901234567890123456789012345678901"),
        "#define MAX 0x1F /* limit */ + 2",
        "led_toggle();",
        "delay_ms (unsigned",
        "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87X int", // 中文中文X int
        "int a; /* Gr\xF6\xDF" "e \xFC" "ber */ int b = 1;", // in Latin-1
        "caf\xE9 na\xEF" "ve \xFC\xE4\xF6 X end",                 // in Latin-1
        "int a; /* Gr\xC3\xB6\xC3\x9F" "e \xC3\xBC" "ber */ int b = 1;", // the same in UTF-8
        "gjpqy_|{}[]() \xC3\x84\xC3\x85\xC3\x96\xC3\x9C",
    };
    return lines;
}

struct FontCase {
    const char* name;
    const char* face; // the face the font must come out in, or none for the default
    int points;
};

LOGFONT FontOf(const FontCase& f)
{
    COptions defaults;
    if (!f.face)
        return defaults.Font;
    QFont font(QString::fromLatin1(f.face));
    font.setPointSize(f.points);
    return QFontToLogFont(font, defaults.Font); // as the Options font dialog stores it
}

class Cells : public ::testing::Test {
protected:
    // False (and a skip) when the machine lacks the face.
    bool UseFont(const LOGFONT& font, const char* face)
    {
        if (face && QFontInfo(LogFontToQFont(font)).family() != QString::fromLatin1(face))
            return false;
        view.SetFont(font);
        view.AttachToBuffer(&buffer);
        view.show();
        view.clearFocus();
        return true;
    }
    // The view as wide as the given number of cells and three more (the text's when -1).
    void Load(const std::string& text, std::optional<std::vector<TEXTBLOCK>> blocks = std::nullopt, int width = -1)
    {
        view.fixedBlocks = std::move(blocks);
        buffer.ResetNew();
        int endLine = 0, endChar = 0;
        ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, text, endLine, endChar));
        const int cells = (width < 0 ? static_cast<int>(Split(text).size()) : width) + 3;
        view.resize(CTextView::MARGIN_WIDTH + cells * view.GetCharWidth() + 40, 4 * view.GetLineHeight() + 40);
        view.resize(view.width() + CTextView::MARGIN_WIDTH + cells * view.GetCharWidth() - view.viewport()->width(),
                    view.height());
        view.SetCursorPos({0, 0});
        view.SetAnchor({0, 0});
        view.SetSelection({0, 0}, {0, 0});
    }
    // The view as painted, without the caret.
    QImage Shot()
    {
        view.clearFocus();
        view.viewport()->repaint();
        return view.viewport()->grab().toImage();
    }
    QColor Background() const { return view.GetColor(CLR_BACKGROUND); }
    int CellLeft(int cell) { return CTextView::MARGIN_WIDTH + cell * view.GetCharWidth(); }
    QRect CellRect(int cell) { return {CellLeft(cell), 0, view.GetCharWidth(), view.GetLineHeight()}; }
    // The ink of each character of the line as the line draws it: what drawing the line up
    // to the character changes of the line drawn up to the one before, in the line's colours.
    std::vector<Box> InkOfEach(const std::vector<Char>& chars)
    {
        std::vector<Box> inks;
        std::string text;
        std::vector<TEXTBLOCK> blocks;
        Load(text, blocks, static_cast<int>(chars.size()));
        QImage before = Shot();
        for (const Char& c : chars) {
            if (blocks.empty() || blocks.back().colorIndex != c.colour) // the line's runs, not one per character
                blocks.push_back({static_cast<int>(text.size()), c.colour});
            text += c.bytes;
            Load(text, blocks, static_cast<int>(chars.size()));
            QImage after = Shot();
            inks.push_back(Changed(before, after, QRect(0, 0, view.viewport()->width(), view.GetLineHeight())));
            before = after;
        }
        return inks;
    }
    // The rows of the character's ink drawn alone in the view's font and its colour,
    // without any clip.
    int UnclippedInkHeight(const Char& c)
    {
        const int size = 4 * view.GetLineHeight();
        QImage img(size * 2, size * 2, QImage::Format_RGB32);
        img.fill(Background());
        {
            QPainter p(&img);
            p.setFont(view.GetFont());
            p.setPen(view.GetColor(c.colour));
            p.drawText(QPoint(size / 2, size), Shown(c));
        }
        const Box box = InkIn(img, img.rect(), Background());
        return box.Empty() ? 0 : box.bottom - box.top + 1;
    }

    // Each character's ink is all there and lies in its cell, and the line as a whole draws
    // the same in the cell; blanks and the cells past the line's end stay empty.
    void ExpectDrawnInCells(const std::string& line)
    {
        SCOPED_TRACE("line \"" + Printable(line) + "\", cell " + std::to_string(view.GetCharWidth()) + " x " +
                     std::to_string(view.GetLineHeight()));
        const std::vector<Char> chars = Split(line);
        const std::vector<Box> drawn = InkOfEach(chars);
        Load(line);
        const QImage whole = Shot();
        for (size_t k = 0; k < chars.size(); ++k) {
            SCOPED_TRACE("character " + std::to_string(k) + " \"" + Printable(chars[k].bytes) + "\"");
            const QRect cell = CellRect(static_cast<int>(k));
            const Box inCell = InkIn(whole, cell, Background());
            if (chars[k].bytes == " ") {
                EXPECT_TRUE(inCell.Empty()) << "a blank shows " << inCell.Show();
                continue;
            }
            const Box& own = drawn[k];
            // A character of ASCII or Latin-1 is drawn (unless it is a hairline too faint to
            // count as ink at the smallest sizes), and where it reaches the line's top or
            // bottom row it is as tall as the font draws it without a clip.
            const QString shown = Shown(chars[k]);
            const int height = shown.size() == 1 && shown[0].unicode() < 0x100 ? UnclippedInkHeight(chars[k]) : -1;
            if (height == 0)
                continue;
            if (own.Empty() && height < 0 && !SomeFontHas(shown))
                continue;
            ASSERT_FALSE(own.Empty()) << "nothing drawn";
            if (height > 0 && (own.top == 0 || own.bottom == view.GetLineHeight() - 1)) {
                EXPECT_GE(own.bottom - own.top + 1, height) << "cut off by the line's rows: " << own.Show();
            }
            EXPECT_GE(own.left, cell.left()) << own.Show();
            EXPECT_LE(own.right, cell.right()) << own.Show();
            EXPECT_NEAR(inCell.left, own.left, 1) << inCell.Show() << " in the cell, the character " << own.Show();
            EXPECT_NEAR(inCell.right, own.right, 1) << inCell.Show() << " in the cell, the character " << own.Show();
        }
        const int end = CellLeft(static_cast<int>(chars.size()));
        const QRect pastEnd(end, 0, view.viewport()->width() - end, view.GetLineHeight());
        const Box past = InkIn(whole, pastEnd, Background());
        EXPECT_TRUE(past.Empty()) << "past the line's end: " << past.Show();
    }

    QApplication& app = testsupport::qtApp(); // before any widget
    CTextBuffer buffer;
    CellsView view;
};

class FontCells : public Cells, public ::testing::WithParamInterface<FontCase> {
protected:
    void SetUp() override
    {
        if (!UseFont(FontOf(GetParam()), GetParam().face))
            GTEST_SKIP() << GetParam().face << " is not installed";
    }
};

const FontCase kFonts[] = {
    {"DefaultFont", nullptr, 0},
    {"DejaVuSansMono14", "DejaVu Sans Mono", 14},
    {"NotoMono16", "Noto Mono", 16},
};

} // namespace

TEST_P(FontCells, EveryCharacterIsDrawnInItsCell)
{
    for (const std::string& line : CaseLines())
        ExpectDrawnInCells(line);
}

TEST_P(FontCells, TheCaretAClickAndTheSelectionFallOnTheDigitsAsDrawn)
{
    const std::string digits = CaseLines()[1];
    const std::vector<Box> ink = InkOfEach(Split(digits));
    Load(digits);
    QWidget* vp = view.viewport();
    const int middle = view.GetLineHeight() / 2;

    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_GT(view.CaretRect().left(), ink[60].right) << "the caret stands on the last digit " << ink[60].Show();

    // The gap before the 61st digit: column 61.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint((ink[59].right + ink[60].left + 1) / 2, middle));
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{60, 0}));

    QTest::keyClick(&view, Qt::Key_End);
    QTest::keyClick(&view, Qt::Key_Home, Qt::ShiftModifier);
    view.SetFindDialogOpen(true); // the selection shows without the focus
    const QImage shot = Shot();
    // The highlight's fill runs over every digit's columns (its top row holds no ink), with
    // the digit drawn in it.
    for (size_t k = 0; k < ink.size(); ++k) {
        SCOPED_TRACE("digit " + std::to_string(k + 1) + " " + ink[k].Show());
        for (int x = ink[k].left; x <= ink[k].right; ++x)
            ASSERT_EQ(shot.pixelColor(x, 0), view.GetColor(CLR_SELECTION_BACKGROUND)) << "x " << x;
        EXPECT_FALSE(InkIn(shot, QRect(ink[k].left, ink[k].top, ink[k].right - ink[k].left + 1,
                                       ink[k].bottom - ink[k].top + 1),
                           view.GetColor(CLR_SELECTION_BACKGROUND))
                         .Empty());
    }
}

TEST_P(FontCells, ADragOverTheVisibleNumberSelectsIt)
{
    const std::string line = "int chip; /* the family of the chips: 8051 */";
    const std::vector<Char> chars = Split(line);
    const std::vector<Box> ink = InkOfEach(chars);
    const int first = static_cast<int>(line.find("8051"));
    Load(line);
    QWidget* vp = view.viewport();
    const int middle = view.GetLineHeight() / 2;
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(ink[first].left, middle));
    QTest::mouseMove(vp, QPoint(ink[first + 3].right, middle));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(ink[first + 3].right, middle));
    TextPoint start, end;
    view.GetSelection(start, end);
    std::string text;
    view.GetText(start, end, text);
    EXPECT_EQ(text, "8051");
}

TEST_P(FontCells, AClickOnACharacterPutsTheCaretBeforeIt)
{
    struct Case {
        std::string line;
        char target;
    };
    const Case cases[] = {
        {CaseLines()[7], 'X'},                     // Latin-1 letters before it
        {CaseLines()[5], 'X'},                     // wide characters before it
        {CaseLines()[6], 'b'},                     // Latin-1 in a comment before it
        {"#define MAX 0x1F /* limit */ + 2", '2'}, // colour runs before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.line));
        const std::vector<Char> chars = Split(c.line);
        const std::vector<Box> ink = InkOfEach(chars);
        const int index = static_cast<int>(c.line.rfind(c.target));
        size_t k = 0;
        while (chars[k].index != index)
            ++k;
        Load(c.line);
        // The left third of the character as drawn: the caret goes before it, where typing goes.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          QPoint(ink[k].left + (ink[k].right - ink[k].left) / 3, view.GetLineHeight() / 2));
        EXPECT_EQ(view.GetCursorPos(), (TextPoint{index, 0}));
    }
}

TEST_P(FontCells, FindsHighlightCoversTheFoundCharactersAndNoOthers)
{
    struct Case {
        std::string line;
        std::string search;
    } cases[] = {
        {CaseLines()[7], "X"},
        {CaseLines()[5], "int"},
        {CaseLines()[0], "S"},
        {CaseLines()[2], "limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.line) + " / " + c.search);
        const std::vector<Char> chars = Split(c.line);
        const std::vector<Box> ink = InkOfEach(chars);
        Load(c.line);
        TextPoint found;
        ASSERT_TRUE(view.FindText(c.search, {0, 0}, 0, true, found));
        view.SelectFoundText(found, static_cast<int>(c.search.size()));
        view.SetFindDialogOpen(true);
        const QImage shot = Shot();
        view.SetFindDialogOpen(false);
        for (size_t k = 0; k < chars.size(); ++k) {
            if (ink[k].Empty())
                continue;
            const int foundEnd = found.x + static_cast<int>(c.search.size());
            const bool inside = chars[k].index >= found.x && chars[k].index < foundEnd;
            for (int x = ink[k].left; x <= ink[k].right; ++x) {
                const bool black = shot.pixelColor(x, 0) == view.GetColor(CLR_SELECTION_BACKGROUND);
                ASSERT_EQ(black, inside) << "character " << k << " \"" << chars[k].bytes << "\" at x " << x;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontCells, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

// At every size the font dialog offers, underscores and runs stay in their cells.
TEST_F(Cells, EverySizeOfTheFontDialogDrawsInCells)
{
    const QList<int> sizes = QFontDatabase::standardSizes();
    ASSERT_FALSE(sizes.isEmpty());
    for (int points : sizes) {
        const FontCase f{"", "DejaVu Sans Mono", points};
        if (!UseFont(FontOf(f), f.face))
            GTEST_SKIP() << f.face << " is not installed";
        SCOPED_TRACE(std::to_string(points) + " points");
        ExpectDrawnInCells("led_toggle(); /* x_y */ 0x1F");
    }
}
