#include "ide/editor/ui/CellGlyphs.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ide {

namespace {

// How far a font's own glyph may reach past its cell and still be drawn as the font has it:
// less than a quarter of a pixel leaves the neighbour's pixels all but untouched.
constexpr qreal kOverhang = 0.25;
// How far ink may reach past the line's rows: what is clipped of it is less than half of a
// row of pixels, which its smoothing hardly shows.
constexpr qreal kRowOverhang = 0.5;

QString CharText(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

} // namespace

CellMetrics MeasureCells(const QFont& font)
{
    const QFontMetrics fm(font);
    QString printable;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        printable += QChar(c);
    for (char16_t c = 0xC0; c <= 0xFF; ++c)
        printable += QChar(c);
    // The font's ascent and descent need not hold its ink: DejaVu Sans Mono's underscore
    // lies a row below its descent at some sizes.
    const QRect ink = fm.tightBoundingRect(printable);
    CellMetrics cells;
    cells.width = std::max(1, fm.horizontalAdvance(QLatin1Char('X')));
    cells.ascent = std::max(fm.ascent(), -ink.top());
    cells.descent = std::max(fm.descent(), ink.bottom() + 1);
    if (cells.Height() < 1)
        cells.descent = 1 - cells.ascent;
    return cells;
}

CellGlyphs::CellGlyphs(const QFont& font, const CellMetrics& cells)
    : font_(font), raw_(QRawFont::fromFont(font)), cells_(cells)
{
}

CellGlyphs::Glyph CellGlyphs::Learn(char32_t code) const
{
    Glyph g;
    const QString text = CharText(code);
    if (text.trimmed().isEmpty())
        return g;
    const qreal width = cells_.width;
    if (raw_.isValid() && raw_.supportsCharacter(static_cast<uint>(code))) {
        const QList<quint32> indexes = raw_.glyphIndexesForString(text);
        if (indexes.size() == 1 && indexes.front() != 0) {
            const QRectF ink = raw_.pathForGlyph(indexes.front()).boundingRect();
            const qreal advance = raw_.advancesForGlyphIndexes(indexes).front().x();
            const qreal offset = (width - advance) / 2;
            if (ink.isEmpty())
                return g;
            if (ink.left() + offset >= -kOverhang && ink.right() + offset <= width + kOverhang &&
                -ink.top() <= cells_.ascent + kRowOverhang && ink.bottom() <= cells_.descent + kRowOverhang) {
                g.kind = Glyph::InRun;
                g.index = indexes.front();
                g.offset = offset;
                return g;
            }
        }
    }
    // Anything else is drawn through the font's fallbacks, its ink centred on the cell and
    // squeezed into it where it is wider or taller.
    QPainterPath path;
    path.addText(0, 0, font_, text);
    QRectF ink = path.boundingRect();
    if (ink.isEmpty()) // a bitmap glyph has no outline
        ink = QFontMetricsF(font_).tightBoundingRect(text);
    if (ink.isEmpty())
        return g;
    g.kind = Glyph::Fitted;
    g.text = text;
    g.ink = ink;
    if (ink.width() > width)
        g.scaleX = width / ink.width();
    if (-ink.top() > cells_.ascent + kRowOverhang)
        g.scaleY = cells_.ascent / -ink.top();
    if (ink.bottom() > cells_.descent + kRowOverhang)
        g.scaleY = std::min(g.scaleY, cells_.descent / ink.bottom());
    return g;
}

const CellGlyphs::Glyph& CellGlyphs::Lookup(char32_t code)
{
    auto it = glyphs_.find(code);
    if (it == glyphs_.end())
        it = glyphs_.emplace(code, Learn(code)).first;
    return it->second;
}

void CellGlyphs::Add(char32_t code, int x, int baseline)
{
    const Glyph& g = Lookup(code);
    switch (g.kind) {
    case Glyph::Blank:
        break;
    case Glyph::InRun:
        runIndexes_.push_back(g.index);
        runPositions_.push_back(QPointF(x + g.offset, baseline));
        break;
    case Glyph::Fitted:
        fitted_.push_back({&g, QPointF(x, baseline)});
        break;
    }
}

void CellGlyphs::Draw(QPainter& dc)
{
    if (!runIndexes_.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(runIndexes_);
        run.setPositions(runPositions_);
        dc.drawGlyphRun(QPointF(0, 0), run);
        runIndexes_.clear();
        runPositions_.clear();
    }
    if (fitted_.empty())
        return;
    dc.setFont(font_);
    for (const FittedAt& f : fitted_) {
        const Glyph& g = *f.glyph;
        dc.save();
        dc.translate(f.cellBaseline.x() + cells_.width / 2.0, f.cellBaseline.y());
        dc.scale(g.scaleX, g.scaleY);
        dc.drawText(QPointF(-g.ink.center().x(), 0), g.text);
        dc.restore();
    }
    fitted_.clear();
}

} // namespace ide
