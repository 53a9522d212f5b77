// The built-in keyword lists, in the order the colouring has always listed them (duplicates
// and entries that can never match a word, such as "$END ASM", are kept as they are).
#include "ide/editor/SourceKeywords.h"

#include <cctype>
#include <string>
#include <unordered_set>

namespace ide {

namespace {

// Matched exactly as spelled, so "Int" is not a keyword; the order of the list has no effect on
// lookup, because each list is loaded into a hash set.
static constexpr std::string_view kCKeywords[] = {
    "__asm", "enum", "auto", "__except", "__based", "thread", "extern", "break", "case",
    "__fastcall", "__finally", "__try", "__cdecl", "float", "typedef", "char", "for", "const",
    "goto", "union", "if", "register", "unsigned", "continue", "inline", "__declspec", "__inline",
    "return", "uuid", "default", "int", "short", "delete", "__int8", "signed", "dllexport",
    "__int16", "sizeof", "void", "dllimport", "__int32", "static", "volatile", "do", "__int64",
    "static_cast", "wmain", "double", "__leave", "__stdcall", "while", "long", "struct", "else",
    "main", "switch",
};

// Duplicates here, such as "transient", collapse to one entry in the set. Words like "xalloc" or
// "persistent" colour as keywords just the same.
static constexpr std::string_view kCppKeywords[] = {
    "__asm", "enum", "__multiple_inheritance", "template", "auto", "__except",
    "__single_inheritance", "this", "__based", "explicit", "__virtual_inheritance", "thread",
    "bool", "extern", "mutable", "throw", "break", "false", "naked", "true", "case", "__fastcall",
    "namespace", "try", "catch", "__finally", "new", "__try", "__cdecl", "float", "operator",
    "typedef", "char", "for", "private", "typeid", "class", "friend", "protected", "typename",
    "const", "goto", "public", "union", "const_cast", "if", "register", "unsigned", "continue",
    "inline", "reinterpret_cast", "using", "__declspec", "__inline", "return", "uuid", "default",
    "int", "short", "__uuidof", "delete", "__int8", "signed", "virtual", "dllexport", "__int16",
    "sizeof", "void", "dllimport", "__int32", "static", "volatile", "do", "__int64", "static_cast",
    "wmain", "double", "__leave", "__stdcall", "while", "dynamic_cast", "long", "struct", "xalloc",
    "else", "main", "switch", "interface", "persistent", "_persistent", "transient", "depend",
    "ondemand", "transient", "cset", "useindex", "indexdef",
};

// Entries with a blank, "-" or parentheses ("STOP TIMER", "P0-P6", "BCD()") are stored but never
// found, because the BASIC word scan stops at those characters. Both "RAMSTART" and "$RAMSTART"
// are present, so either spelling colours.
static constexpr std::string_view kBasicKeywords[] = {
    "$ASM", "$INCLUDE", "$NOINIT", "$NOSP", "$NOBREAK", "$BAUD", "$BGF", "$DEFAULT", "$CRYSTAL",
    "$END ASM", "$EXTERNAL", "$LARGE", "$LIB", "$LCD", "$ROMSTART", "$RAMSIZE", "RAMSTART",
    "$SERIALINPUT", "$SERIALOUTPUT", "$SIM", "1WRESET", "1WREAD", "1WWRITE", "ACK", "ALIAS", "ABS",
    "AND", "AS", "ASC", "BAUD", "BCD()", "BIT", "BITWAIT", "BLINK", "BOOLEAN", "BREAK", "BYTE",
    "CALL", "CASE", "CLS", "CHR", "CONFIG", "CONST", "COUNTER", "COUNTER0", "COUNTER1", "CPEEK",
    "CURSOR", "DATA", "DEC", "DECLARE", "DEFBIT", "DEFBYTE", "DEFLCDCHAR", "DEFINT", "DEFWORD",
    "DELAY", "DIM", "DISABLE", "DISPLAY", "DO", "DOWNTO", "ELSE", "ELSEIF", "ENABLE", "END", "ERR",
    "EXIT", "EXTERNAL", "FOR", "FOURTH", "FOURTHLINE", "GATE", "GETAD", "GOSUB", "GOTO", "HEXVAL",
    "HIGH", "HIGHW", "HOME", "I2CRECEIVE", "I2CSEND", "I2CSTART", "I2CSTOP", "I2CRBYTE", "I2CWBYTE",
    "IDLE", "IF", "INC", "INKEY", "INP", "INPUT", "INPUTHEX", "INT0", "INT1", "INTEGER", "INTERNAL",
    "IS", "LCD", "LCDHEX", "LEFT", "LEFT", "LOAD", "LOCATE", "LONG", "LOOKUP", "LOOP", "LOW",
    "LOWW", "LOWER", "LOWERLINE", "MAKEBCD", "MAKEDEC", "MAKEINT", "MID", "MOD", "MODE", "NACK",
    "NEXT", "NOBLINK", "NOSAVE", "NOT", "OFF", "ON", "OR", "OUT", "P0-P6", "PEEK", "POKE",
    "POWERDOWN", "PSET", "PRINT", "PRINTHEX", "PRIORITY", "READ", "READEEPROM", "REM", "RESET",
    "RESTORE", "RETURN", "RIGHT", "RIGHT()", "RND", "ROTATE", "SELECT", "SERIAL", "SET", "SHIFT",
    "SHIFTLCD", "SHIFTCURSOR", "SHIFTIN", "SHIFTOUT", "SHOWPIC", "SINGLE", "SOUND", "SPACE",
    "START", "STEP", "STR", "STRING", "STOP", "STOP TIMER", "SUB", "SWAP", "THEN", "THIRD",
    "THIRDLINE", "TIMEOUT", "TIMER0", "TIMER1", "TO", "UNTIL", "UPPER", "UPPERLINE", "VAL", "WAIT",
    "WAITKEY", "WAITMS", "WATCHDOG", "WRITEEEPROM", "WEND", "WHILE", "WORD", "XOR", "XRAM", "#IF",
    "#ELSE", "#ENDIF", "$ASM - $END ASM", "$INCLUDE", "$DEFAULT XRAM", "$IRAMSTART", "$MAP",
    "$NOBREAK", "$NOINIT", "$NONAN", "$NONULL", "$NOSP", "$OBJ", "$RAMSTART", "$REGFILE",
    "$SERIALINPUT2LCD",
};

// The cast to unsigned char keeps char values above 127 inside the argument range toupper accepts.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Builds a set of views straight from a static array; the views point into string literals, so
// they stay valid for the whole run.
template <std::size_t N>
std::unordered_set<std::string_view> SetOf(const std::string_view (&words)[N])
{
    return {std::begin(words), std::end(words)};
}

} // namespace

bool IsCKeyword(std::string_view word)
{
    // A function-local static: the set is built on the first call and reused by every later call.
    static const auto set = SetOf(kCKeywords);
    return set.contains(word);
}

// Also serves the sketch colouring; it is built once, like the C set.
bool IsCppKeyword(std::string_view word)
{
    static const auto set = SetOf(kCppKeywords);
    return set.contains(word);
}

bool IsBasicKeyword(std::string_view word)
{
    // Entries are upper-cased into owned strings, because the upper-cased texts are temporaries,
    // unlike the literals the C sets view.
    static const auto set = [] {
        std::unordered_set<std::string> upper;
        for (std::string_view entry : kBasicKeywords)
            upper.insert(Upper(entry));
        return upper;
    }();
    // The queried word is upper-cased too, so "print", "Print" and "PRINT" all match; each lookup
    // makes an upper-cased copy of the word.
    return set.contains(Upper(word));
}

} // namespace ide
