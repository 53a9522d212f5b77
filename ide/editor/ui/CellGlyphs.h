// How the text view draws characters one to a cell, so that each stands where the caret,
// clicks and the selection count it: every character at its cell's own x, whatever the font's
// fractional advance, and a glyph that would reach out of its cell (a wide character, one
// from a fallback font, the replacement sign) fitted into it.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <unordered_map>
#include <vector>

class QPainter;

namespace ide {

// A font's cell: its width is the whole-pixel advance of "X"; the rows above and below the
// baseline hold the ink of every printable ASCII and Latin-1 character, so that no
// underscore, descender or accent is cut off by its line.
struct CellMetrics {
    int width = 1;
    int ascent = 0;
    int descent = 0;
    int Height() const { return ascent + descent; }
};
CellMetrics MeasureCells(const QFont& font);

// One font's glyphs, each learnt once: characters are queued with their cell and drawn
// together, the font's own glyphs as one glyph run.
class CellGlyphs {
public:
    CellGlyphs(const QFont& font, const CellMetrics& cells);

    // Queues the character (a code point) for the cell whose left edge is x on the baseline y.
    void Add(char32_t code, int x, int baseline);
    // Draws the queued characters in the painter's pen and empties the queue.
    void Draw(QPainter& dc);

private:
    struct Glyph {
        enum Kind { Blank, InRun, Fitted } kind = Blank;
        quint32 index = 0; // InRun: the glyph in the font
        qreal offset = 0;  // InRun: its x from the cell's left edge (its advance centred on the cell)
        QString text;      // Fitted: drawn through the font's fallbacks,
        QRectF ink;        // whose ink, from the origin,
        qreal scaleX = 1;  // is scaled by these
        qreal scaleY = 1;
    };
    const Glyph& Lookup(char32_t code);
    Glyph Learn(char32_t code) const;

    QFont font_;
    QRawFont raw_;
    CellMetrics cells_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    QList<quint32> runIndexes_;
    QList<QPointF> runPositions_;
    struct FittedAt {
        const Glyph* glyph;
        QPointF cellBaseline; // the cell's left edge on the baseline
    };
    std::vector<FittedAt> fitted_;
};

} // namespace ide
