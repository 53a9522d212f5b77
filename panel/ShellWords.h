// How the board's shell splits the lines of a script: words with their quotes, backslashes and
// substitutions, operators, comments, here-documents, and what carries over from one line to
// the next. Only as much as telling a live assignment from anything else needs; the shell's
// grammar beyond that (functions, arithmetic, aliases) is not followed.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace brevik {

// The characters that end a word outside quotes: blanks (the shell's, not every kind of
// white space) and operators.
bool IsShellBlank(char c);
bool IsShellOperatorChar(char c);
// NAME=... : a word that assigns a variable when it stands where a command's name would.
bool IsAssignmentWord(std::string_view word);
// The word as the shell reads it where nothing in it expands: quotes removed, each escape
// giving the character it escapes (inside double quotes only a $ ` " or \ is escaped). A
// quote that does not close takes the rest of the word.
std::string UnquotedShellWord(std::string_view word);

// Scans a word from pos. `open` holds the constructs still open (quotes, substitutions; each
// by the character that closes it, innermost last): those begun before pos on entry, those
// open at the end of the line on return. Returns where the word ends on this line (the line's
// size when it goes on past it); *continued tells a backslash that ends the line.
size_t ScanShellWord(std::string_view line, size_t pos, std::string& open, bool* continued);
// Where the quote (' " or `) at pos closes, read as ScanShellWord reads: past the quotes and
// substitutions nested inside it, as in "${X:-"a b"}". npos when it does not close in the text.
size_t FindClosingQuote(std::string_view text, size_t pos);

// True only when the shell, reading `word` where an assignment's value begins, can be shown to
// take all of it, and nothing past it, as one word it can expand: every quote, escape and
// substitution in it closed inside it, the commands of a substitution whole (no comment, no
// here-document, nothing left unfinished, a case pattern's ")" told from the one that closes),
// and every ${...} a parameter with an operator the shell knows. False for anything it cannot
// show, also where the shell might read it as meant; it runs nothing.
bool IsWholeShellWord(std::string_view word);

struct ShellWord {
    size_t begin = 0;
    size_t end = 0;        // the line's size when the word goes on to the next line
    bool command = false;  // the shell takes it as the name of a command
    bool carried = false;  // it began on an earlier line
};

// One line as the shell reads it, in the place it has in the script.
struct ShellLine {
    enum class Start {
        Command,      // a new command (or the middle of a list) begins here
        Continued,    // the line before ended with a backslash
        Inside,       // quotes or a substitution begun on an earlier line are still open
        HereDocument, // the text of a here-document (or its closing word)
    };
    Start start = Start::Command;
    std::vector<ShellWord> words;
    size_t comment = std::string_view::npos; // where a comment begins
};

// Reads the lines of a script in order, carrying from each line what the next one needs.
class ShellLineReader {
public:
    ShellLine Read(std::string_view line);

private:
    struct HereDocument {
        std::string delimiter;
        bool stripTabs = false;
    };
    void EndWord(std::string_view text, bool command);

    std::string open_;          // constructs open at the end of the line before
    bool continued_ = false;    // the line before ended with a backslash
    bool inWord_ = false;       // ... inside a word
    bool commandNext_ = true;   // the next word names a command
    bool redirectNext_ = false; // the next word is the target of a redirection
    bool delimiterNext_ = false;
    bool stripTabsNext_ = false;
    std::vector<HereDocument> announced_; // here-documents announced on the current line
    std::deque<HereDocument> bodies_;     // here-documents whose text comes now, first first
};

} // namespace brevik
