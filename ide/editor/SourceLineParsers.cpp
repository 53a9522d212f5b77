// Line parsers of the syntax colouring. They share one frame: a colour point is pending at
// the start of the line and after every string, character constant or block comment that
// closes; it takes the colour of the state at that point. Words are looked up only when
// blocks are wanted, so that walking the states of many lines stays cheap.
#include "ide/editor/SourceLineParsers.h"

#include "ide/editor/SourceKeywords.h"
#include "ide/settings/KeywordTable.h"

#include <algorithm>

namespace ide {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A quote closes unless a backslash stands before it that is not itself escaped.
bool IsClosingQuote(std::string_view s, int i, char quote)
{
    return s[i] == quote && (i == 0 || s[i - 1] != '\\' || (i >= 2 && s[i - 2] == '\\'));
}

// "*/" ends a block comment, but the "*" of the opening "/*" cannot also close it.
bool EndsBlockComment(std::string_view s, int i)
{
    return s[i] == '/' && i >= 1 && s[i - 1] == '*' && (i == 1 || s[i - 2] != '/');
}

// The state of one line's scan and the blocks it appends.
class LineScan {
public:
    LineScan(std::string_view line, uint32_t state, std::vector<TEXTBLOCK>* blocks)
        : s(line), state(state), blocks(blocks)
    {
    }

    // Blocks are kept in order: one that would stand before the last is dropped.
    void Block(int pos, int colour)
    {
        if (blocks && (blocks->empty() || blocks->back().charPos <= pos))
            blocks->push_back({pos, colour});
    }

    int StateColour() const
    {
        if (state & (PS_LINE_COMMENT | PS_BLOCK_COMMENT))
            return CLR_COMMENT;
        if (state & (PS_STRING | PS_CHAR))
            return CLR_STRING;
        if (state & PS_PREPROCESSOR)
            return CLR_PREPROCESSOR;
        return CLR_TEXT;
    }

    void FlushPending()
    {
        if (pending < 0)
            return;
        Block(pending, StateColour());
        pending = -1;
    }

    // A string, character constant or block comment closed at i: what follows is normal
    // again (a slash there cannot pair with one inside the closed part).
    void Closed(int i, uint32_t bit)
    {
        state &= ~bit;
        pending = i + 1;
        normalFrom = i + 1;
    }

    // Characters i-1 and i are outside strings and comments.
    bool PairOutside(int i) const { return i - 1 >= normalFrom; }

    // A word character at i starts a word or continues the open one; any other character
    // ends the open word, which gets its keyword or number colour.
    template <class KeywordTest, class NumberTest>
    void Word(int i, bool isWordChar, const KeywordTest& isKeyword, const NumberTest& isNumber)
    {
        if (!blocks)
            return;
        if (isWordChar) {
            if (wordStart < 0)
                wordStart = i;
            return;
        }
        EndWord(i, isKeyword, isNumber);
    }

    template <class KeywordTest, class NumberTest>
    void EndWord(int i, const KeywordTest& isKeyword, const NumberTest& isNumber)
    {
        if (wordStart < 0)
            return;
        std::string_view word = s.substr(static_cast<size_t>(wordStart), static_cast<size_t>(i - wordStart));
        if (isKeyword(word))
            Block(wordStart, CLR_KEYWORD);
        else if (isNumber(word))
            Block(wordStart, CLR_NUMBER);
        wordStart = -1;
        if (i < static_cast<int>(s.size()))
            Block(i, StateColour());
    }

    // A line that ends with a backslash carries its whole state on; otherwise only an
    // open block comment reaches the next line.
    uint32_t Result() const { return s.back() == '\\' ? state : state & PS_BLOCK_COMMENT; }

    std::string_view s;
    uint32_t state;
    std::vector<TEXTBLOCK>* blocks;
    int pending = 0;
    int normalFrom = 0;
    int wordStart = -1;
};

bool IsCWordChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.';
}

bool IsBasicWordChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '$' || c == '.' || c == '_';
}

bool IsAsmWordChar(std::string_view s, int i)
{
    char c = s[i];
    if (c == '$')
        return i + 1 < static_cast<int>(s.size()) && IsHexDigit(s[i + 1]);
    return IsLetter(c) || IsDigit(c) || c == '.' || c == '_';
}

bool StartsRem(std::string_view s, int i)
{
    return i + 2 < static_cast<int>(s.size()) && Upper(s[i]) == 'R' && Upper(s[i + 1]) == 'E' &&
           Upper(s[i + 2]) == 'M';
}

// A "#" opens a preprocessor line when it is the first non-blank character outside a
// comment and the line does not continue anything but a block comment.
bool OpensPreprocessor(char c, bool firstChar)
{
    return c == '#' && firstChar;
}

// Inside a string or character constant a character only looks for the closing quote: true
// when the character was taken so.
bool ScanQuoted(LineScan& sc, std::string_view s, int i)
{
    if (!(sc.state & (PS_STRING | PS_CHAR)))
        return false;
    const uint32_t bit = sc.state & PS_STRING ? PS_STRING : PS_CHAR;
    if (IsClosingQuote(s, i, bit == PS_STRING ? '"' : '\''))
        sc.Closed(i, bit);
    return true;
}

// The same inside a block comment, for its end.
bool ScanBlockComment(LineScan& sc, std::string_view s, int i)
{
    if (!(sc.state & PS_BLOCK_COMMENT))
        return false;
    if (EndsBlockComment(s, i))
        sc.Closed(i, PS_BLOCK_COMMENT);
    return true;
}

// A character of code (outside strings, comments and preprocessor lines) in the C family
// and BASIC: a quote opens a string (an apostrophe a character constant), a "#" first on the
// line a preprocessor line; any other character continues or ends a word.
template <class KeywordTest>
void ScanCode(LineScan& sc, char c, int i, bool& firstChar, bool isWordChar, const KeywordTest& isKeyword)
{
    if (c == '"' || c == '\'') {
        sc.EndWord(i, isKeyword, IsNumber);
        sc.Block(i, CLR_STRING);
        sc.state |= c == '"' ? PS_STRING : PS_CHAR;
        firstChar = false;
        return;
    }
    if (OpensPreprocessor(c, firstChar)) {
        sc.Block(i, CLR_PREPROCESSOR);
        sc.state |= PS_PREPROCESSOR;
        return;
    }
    if (!IsBlank(c))
        firstChar = false;
    sc.Word(i, isWordChar, isKeyword, IsNumber);
}

// The line scan of the C family and BASIC: a line comment runs to the end of the line,
// strings and block comments look for their ends, and every other character goes to code
// (sc, i, firstChar), which answers false when the rest of the line became a comment.
template <class KeywordTest, class Code>
uint32_t ScanLine(uint32_t state, std::string_view s, std::vector<TEXTBLOCK>* blocks, const KeywordTest& isKeyword,
                  const Code& code)
{
    if (s.empty())
        return state & PS_BLOCK_COMMENT;
    LineScan sc(s, state, blocks);
    bool firstChar = (state & ~PS_BLOCK_COMMENT) == 0;
    const int n = static_cast<int>(s.size());
    for (int i = 0;; ++i) {
        sc.FlushPending();
        if (i == n)
            break;
        if (sc.state & PS_LINE_COMMENT) {
            sc.Block(i, CLR_COMMENT);
            break;
        }
        if (ScanQuoted(sc, s, i) || ScanBlockComment(sc, s, i))
            continue;
        if (!code(sc, i, firstChar))
            break;
    }
    sc.EndWord(n, isKeyword, IsNumber);
    return sc.Result();
}

uint32_t ParseCFamily(uint32_t state, std::string_view s, std::vector<TEXTBLOCK>* blocks,
                      bool (*isKeyword)(std::string_view))
{
    return ScanLine(state, s, blocks, isKeyword, [&](LineScan& sc, int i, bool& firstChar) {
        const char c = s[i];
        if (c == '/' && sc.PairOutside(i) && s[i - 1] == '/') {
            sc.Block(i - 1, CLR_COMMENT);
            sc.state |= PS_LINE_COMMENT;
            return false;
        }
        if (c == '*' && sc.PairOutside(i) && s[i - 1] == '/') {
            sc.Block(i - 1, CLR_COMMENT);
            sc.state |= PS_BLOCK_COMMENT;
            return true;
        }
        if (!(sc.state & PS_PREPROCESSOR))
            ScanCode(sc, c, i, firstChar, IsCWordChar(c), isKeyword);
        return true;
    });
}

} // namespace

bool IsNumber(std::string_view word)
{
    if (word.size() > 2 && word[0] == '0' && word[1] == 'x')
        return std::all_of(word.begin() + 2, word.end(), IsHexDigit);
    if (word.empty() || !IsDigit(word[0]))
        return false;
    return std::all_of(word.begin() + 1, word.end(), [](char c) {
        return IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
    });
}

bool IsAsmNumber(std::string_view word)
{
    if (word.size() > 1 && word[0] == '$')
        return std::all_of(word.begin() + 1, word.end(), IsHexDigit);
    return IsNumber(word);
}

uint32_t ParseLineC(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks)
{
    return ParseCFamily(state, line, blocks, IsCKeyword);
}

uint32_t ParseLineCpp(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks)
{
    return ParseCFamily(state, line, blocks, IsCppKeyword);
}

uint32_t ParseLinePde(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks)
{
    return ParseCFamily(state, line, blocks, IsCppKeyword);
}

uint32_t ParseLineBasic(uint32_t state, std::string_view s, std::vector<TEXTBLOCK>* blocks)
{
    return ScanLine(state, s, blocks, IsBasicKeyword, [&](LineScan& sc, int i, bool& firstChar) {
        const char c = s[i];
        if (c == '\'' || StartsRem(s, i)) {
            sc.EndWord(i, IsBasicKeyword, IsNumber);
            sc.Block(i, CLR_COMMENT);
            sc.state |= PS_LINE_COMMENT;
            return false;
        }
        if (sc.state & PS_PREPROCESSOR) {
            if (c == '*' && sc.PairOutside(i) && s[i - 1] == '/') {
                sc.Block(i - 1, CLR_COMMENT);
                sc.state |= PS_BLOCK_COMMENT;
            }
            return true;
        }
        // An apostrophe opened a comment above: only a double quote opens a string here.
        ScanCode(sc, c, i, firstChar, IsBasicWordChar(c), IsBasicKeyword);
        return true;
    });
}

uint32_t ParseLineAsm(uint32_t state, std::string_view s, std::vector<TEXTBLOCK>* blocks, const KeywordTable* table)
{
    if (s.empty())
        return state & PS_BLOCK_COMMENT;
    auto isKeyword = [table](std::string_view word) { return table && table->IsKeyword(word); };

    LineScan sc(s, state, blocks);
    bool firstChar = (state & ~PS_BLOCK_COMMENT) == 0;
    const int n = static_cast<int>(s.size());
    int i = 0;
    for (;; ++i) {
        sc.FlushPending();
        if (i == n || (sc.state & PS_LINE_COMMENT))
            break;
        const char c = s[i];
        if (ScanQuoted(sc, s, i))
            continue;
        // Only a comment character that comes first on the line starts a comment; later
        // in the line it is an ordinary delimiter.
        if (firstChar) {
            if (table && table->IsCommentChar(c)) {
                sc.state |= PS_LINE_COMMENT;
                break;
            }
            if (!IsBlank(c))
                firstChar = false;
        }
        if (c == '"' || c == '\'') {
            sc.EndWord(i, isKeyword, IsAsmNumber);
            sc.Block(i, CLR_STRING);
            sc.state |= c == '"' ? PS_STRING : PS_CHAR;
            continue;
        }
        sc.Word(i, IsAsmWordChar(s, i), isKeyword, IsAsmNumber);
    }
    if (i < n)
        sc.Block(i, CLR_COMMENT);
    else
        sc.EndWord(n, isKeyword, IsAsmNumber);
    return sc.Result();
}

uint32_t ParseLineShell(uint32_t state, std::string_view s, std::vector<TEXTBLOCK>* blocks)
{
    if (s.empty())
        return state & PS_BLOCK_COMMENT;
    LineScan sc(s, state, blocks);
    sc.Block(0, CLR_TEXT);
    const size_t hash = s.find('#');
    if (hash == std::string_view::npos)
        return state;
    sc.Block(static_cast<int>(hash), CLR_COMMENT);
    return state | PS_LINE_COMMENT;
}

} // namespace ide
