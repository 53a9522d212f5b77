// The fixed hint and follow-up tables and the key lists of the source view's code hints.
#include "ide/editor/CodeHints.h"

#include "platform/StringHelpers.h"

#include <algorithm>
#include <string_view>

namespace ide {

namespace {

// A word and the hint shown for it. Lookups compare the word exactly and are case-sensitive, so
// the BASIC rows are in lower case to match the words GetBasicHint lower-cases first.
struct HintRow {
    const char* word;
    const char* hint;
};

// Statement syntax of the BASIC toolkit; words in lower case.
constexpr HintRow kBasicHints[] = {
    {"baud", "= VALUE"},
    {"alias", "REALNAME"},
    {"call", "SUBROUTINE"},
    {"case", "VALUE : STATEMENT"},
    {"cls", "Clears LCD"},
    {"const", "VARNAME = numconst / \"string\""},
    {"data", "Numeric constant. Don't forget %! or '' if needed."},
    {"defcldchar", "Char, R1, R2, R3, R4, R5, R6, R7, R8"},
    {"dim", "var AS [XRAM/ERAM] Byte/Integer/Long/Word/Single/String *XX"},
    {"downto", "end [STEP step]"},
    {"else", "statement"},
    {"elseif", "condition"},
    {"for", "VAR = start TO end [STEP step]"},
    {"getad", "Channel, Range"},
    {"home", "Sets LCD cursor to home position."},
    {"i2creceive", "SLAVEADDRESS, VAR[, bytes to write, bytes to read]"},
    {"i2csend", "SLAVEADDRESS, VAR[, bytes]"},
    {"i2cwbite", "VAR"},
    {"if", "condition THEN statement [ELSE statement]"},
    {"is", "condition"},
    {"lcd", "VAR / \"CONSTANT\""},
    {"lcdhex", "VAR / \"CONSTANT\""},
    {"loop", "[condition]"},
    {"lowerline", "Sets cursor to lowerline."},
    {"next", "VAR"},
    {"print", "VAR; \"CONSTANT\""},
    {"printhex", "VAR; \"CONSTANT\""},
    {"select", "CASE VAR"},
    {"shift", "VAR LEFT|RIGHT[, shifts]"},
    {"shiftin", "VAR LEFT|RIGHT[, shifts]"},
    {"shiftout", "VAR LEFT|RIGHT[, shifts]"},
    {"sound", "pin, duration, frequency"},
    {"step", "value"},
    {"then", "statement [ELSE statement]"},
    {"to", "end [STEP step]"},
    {"until", "condition"},
    {"upperline", "Sets cursor to upperline."},
    {"waitkey", "()"},
    {"while", "condition"},
};

// Prototypes of the C toolkit's library and the syntax of its statements.
constexpr HintRow kCHints[] = {
    {"if", "if (expression) statement [else statement];"},
    {"while", "while (expression) statement;"},
    {"do", "do statement while (expression);"},
    {"for", "for (expression; expression; expression) statement;"},
    {"goto", "goto label;"},
    {"switch", "switch (expression) {<case list>}"},
    {"abort", "abort(char *message)"},
    {"abs", "int abs(int number)"},
    {"atoi", "int atoi(char *string)"},
    {"_atoi", "int _atoi(register char *string)"},
    {"chkch", "int chkch()"},
    {"chkchr", "int chkchr()"},
    {"concat", "register concat(char *dest, char *source, ...)"},
    {"disable", "disable()"},
    {"delay", "delay(unsigned msec)"},
    {"enable", "enable()"},
    {"exit", "exit()"},
    {"free", "free(char *ptr)"},
    {"getch", "int getch()"},
    {"getchr", "int getchr()"},
    {"getstr", "char *getstr(char *buffer, int size)"},
    {"isalnum", "int isalnum(char c)"},
    {"isalpha", "int isalpha(char c)"},
    {"isascii", "int isascii(int c)"},
    {"iscntrl", "int iscntrl(char c)"},
    {"isdigit", "int isdigit(char c)"},
    {"isgraph", "int isgraph(char c)"},
    {"islower", "int islower(char c)"},
    {"isprint", "int isprint(char c)"},
    {"ispunct", "int ispunct(char c)"},
    {"isspace", "int isspace(char c)"},
    {"isupper", "int isupper(char c)"},
    {"isxdigit", "int isxdigit(char c)"},
    {"longjmp", "longjmp(int savenv[5], int rvalue)"},
    {"_longjmp", "_longjmp(register char savenv[5], int rvalue)"},
    {"longadd", "int longadd(char *num1, char *num2)"},
    {"longsub", "int longsub(char *num1, char *num2)"},
    {"longmul", "longmul(char *num1, char *num2)"},
    {"longdiv", "longdiv(char *num1, char *num2)"},
    {"longshr", "int longshr(char *num1)"},
    {"longshl", "int longshl(char *num1)"},
    {"longcpy", "longcpy(char *num1, char *num2)"},
    {"longset", "longset(char *num1, unsigned value)"},
    {"longtst", "int longtst(char *num1)"},
    {"longcmp", "int longcmp(char *num1, char *num2)"},
    {"malloc", "char *malloc(int size)"},
    {"max", "int max(int value1, int value2)"},
    {"memcpy", "memcpy(char *dest, char *source, unsigned size)"},
    {"memset", "memset(char *block, char value, unsigned size)"},
    {"_memset", "_memset(register char *block, char value, unsigned size)"},
    {"move", "move(char *dest, char *source, unsigned size)"},
    {"move_", "move_(char *dest, register char *source, unsigned size)"},
    {"_move", "_move(register char *dest, char *source, unsigned size)"},
    {"_move_", "_move_(register char *dest, register char *source, unsigned size)"},
    {"min", "int min(int value1, int value2)"},
    {"nargs", "int nargs()"},
    {"peek", "int peek(unsigned address)"},
    {"peekw", "int peekw(unsigned address)"},
    {"poke", "poke(unsigned address, int value)"},
    {"pokew", "pokew(unsigned address, int value)"},
    {"printf", "register printf(char *format, arg, ...)"},
    {"putch", "putch(char c)"},
    {"putchr", "putchr(char c)"},
    {"puthex", "puthex(unsigned n)"},
    {"putnum", "putnum(unsigned n)"},
    {"putstr", "putstr(char *string)"},
    {"rand", "unsigned rand(unsigned limit)"},
    {"serinit", "serinit(unsigned speed)"},
    {"setjmp", "int setjmp(int savenv[2])"},
    {"sprintf", "register sprintf(char *dest, char *format, arg, ...)"},
    {"sqrt", "int sqrt(unsigned value)"},
    {"strcat", "char *strcat(char *dest, char *source)"},
    {"strchr", "char *strchr(char *string, char chr)"},
    {"strcmp", "int strcmp(char *string1, char *string2)"},
    {"strcpy", "char *strcpy(char *dest, char *source)"},
    {"strlen", "int strlen(char *string)"},
    {"tolower", "char tolower(char c)"},
    {"toupper", "char toupper(char c)"},
    {"adc", "int adc(unsigned char value)"},
    {"eeread", "int eeread(char *address)"},
    {"eewrite", "int eewrite(char *address, char data)"},
};

// A word and the entries offered after it. Entries point at string literals and are copied into
// std::string only when a row is looked up.
struct FollowUpRow {
    const char* word;
    std::vector<const char*> entries;
};

// The words that may follow a BASIC word; a row keeps its duplicates.
const std::vector<FollowUpRow>& BasicFollowUps()
{
    // The program's variables and its bits, offered after many words.
    static const std::vector<const char*> kGroupV = {
        "num_v", "num_r", "dp_v", "dp_r", "T", "V", "X", "D", "x8", "x16", "rinf", "digit", "cif_uv", "cif_dv",
        "cif_cv", "cif_mv", "cif_ur", "cif_cr", "cif_mr", "cif_u", "cif_d", "cif_c", "cif_m", "cif_a", "cif_b",
        "Num", "Dp", "Disp"};
    // Bit names offered after bitwait, set and reset. The swap row does not use either group: it
    // lists the bits, the variables and tstr inline in its own order.
    static const std::vector<const char*> kGroupB = {"Rinfvr", "Led1", "Led2", "Led3",
                                                     "Led4", "Led5", "Led6", "Bit23"};
    // Built once, on the first call, as a function-local static. The two groups are declared above
    // it so that they are already constructed when rows copy them by value. A lookup takes the
    // first row whose word matches exactly. Several keys end in "(", so the caller's word must
    // include the parenthesis: "abs(" matches, "abs" does not.
    static const std::vector<FollowUpRow> table = {
        {"as", {"Bit", "Byte", "Integer", "Word", "Long", "Single", "String * 1", "Bit", "XRAM Bit", "XRAM Byte", "XRAM Integer", "XRAM Word", "XRAM Long", "XRAM Single", "XRAM String * 1"}},
        {"config", {"Timer0", "Timer1", "Timer2", "Spi = On", "Spi = Off", "Spi = Soft", "Lcd", "Lsdbus", "Lcdpin", "Baud", "Spi = On", "1wire = P1.1", "Sda = P1.1", "Scl = P1.2", "Debounce"}},
        {"abs(", kGroupV},
        {"asc(", {"tstr"}},
        {"bcd(", kGroupV},
        {"bitwait", kGroupB},
        {"chr(", kGroupV},
        {"cpeek(", kGroupV},
        {"cursor", {"On Blink", "On OnBlink", "Off"}},
        {"declare", {"Sub"}},
        {"disable", {"Int0", "Int1", "Serial", "Timer0", "Timer1", "Interupts"}},
        {"display", {"On", "Off"}},
        {"enable", {"Int0", "Int1", "Serial", "Timer0", "Timer1", "Interupts"}},
        {"exit", {"Do", "For", "Sub", "While"}},
        {"hexval(", {"tstr"}},
        {"high(", kGroupV},
        {"highw(", kGroupV},
        {"i2crbyte", kGroupV},
        {"inp(", kGroupV},
        {"left(", {"tstr"}},
        {"locate", kGroupV},
        {"low(", kGroupV},
        {"loww(", kGroupV},
        {"makebcd(", kGroupV},
        {"makedec(", kGroupV},
        {"makeint(", kGroupV},
        {"mid(", {"tstr"}},
        {"on", {"Int0", "Int1", "Serial", "Timer0", "Timer1"}},
        {"out", kGroupV},
        {"peek(", kGroupV},
        {"poke", kGroupV},
        {"priority", {"Set", "Reset"}},
        {"read", kGroupV},
        {"reset", kGroupB},
        {"right(", {"tstr"}},
        {"rnd(", kGroupV},
        {"rotate", kGroupV},
        {"set", kGroupB},
        {"shiftlcd", {"Left", "Right"}},
        {"shifcursor", {"Left", "Right"}},
        {"space(", kGroupV},
        {"start", {"Timer0", "Timer1", "Timer2"}},
        {"str(", kGroupV},
        {"string(", kGroupV},
        {"stop", {"'ends your program", "Timer0", "Timer1", "Timer2"}},
        {"swap", {"Rinfvr", "Led1", "Led2", "Led3", "Led4", "Led5", "Led6", "num_v", "num_r", "dp_v", "dp_r", "T", "V", "X", "D", "tstr", "x8", "x16", "Bit23", "rinf", "digit", "cif_uv", "cif_dv", "cif_cv", "cif_mv", "cif_ur", "cif_cr", "cif_mr", "cif_u", "cif_d", "cif_c", "cif_m", "cif_a", "cif_b", "Num", "Dp", "Disp"}},
        {"val(", {"tstr"}},
        {"wait", kGroupV},
        {"waitms", kGroupV},
    };
    // The reference stays valid for the rest of the program, because the table is static.
    return table;
}

// Taking the array by reference keeps its size N, so the range-for needs no separate count. Rows
// are scanned in order and the first equal word wins. On a miss, hint is left untouched. No row
// has an empty word, so an empty word never matches. For example, "for" in kBasicHints yields "VAR
// = start TO end [STEP step]".
template <std::size_t N>
bool FindHint(const HintRow (&table)[N], std::string_view word, std::string& hint)
{
    for (const HintRow& row : table) {
        if (word == row.word) {
            hint = row.hint;
            return true;
        }
    }
    return false;
}

// A linear search, which is enough for the handful of keys each caller passes.
bool IsKeyIn(std::initializer_list<int> keys, int key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

// The word is lower-cased in place before the search, and stays lower-cased even when no row
// matches. The caller's string changes: "FOR" becomes "for" and then finds its hint.
bool GetBasicHint(std::string& word, std::string& hint)
{
    word = platform::lowerCase(word);
    return FindHint(kBasicHints, word, hint);
}

// The word is left unchanged and compared case-sensitively against the C table, so "Printf" finds
// nothing while "printf" does.
bool GetCHint(const std::string& word, std::string& hint)
{
    return FindHint(kCHints, word, hint);
}

// Entries are cleared first, so an unknown word leaves the list empty. The word is lower-cased in
// place, like in GetBasicHint. Duplicates are kept: "as" yields "Bit" twice. For example, "Abs("
// becomes "abs(" and yields the 28 names of kGroupV.
void GetBasicFollowUps(std::string& word, std::vector<std::string>& entries)
{
    entries.clear();
    word = platform::lowerCase(word);
    for (const FollowUpRow& row : BasicFollowUps()) {
        if (word == row.word) {
            entries.assign(row.entries.begin(), row.entries.end());
            return;
        }
    }
}

// These are Windows virtual-key codes: Page Up, Page Down, End, Home, the four arrows, Enter and
// Backspace. Enter is what sets this list apart from the C one.
bool IsBasicHintCloseKey(int key)
{
    return IsKeyIn({VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN, VK_BACK}, key);
}

// Only horizontal moves, Escape and Delete close the BASIC list. Up and Down are absent, so those
// keys do not close it.
bool IsBasicListCloseKey(int key)
{
    return IsKeyIn({VK_LEFT, VK_RIGHT, VK_ESCAPE, VK_DELETE}, key);
}

// The same keys as for BASIC except Enter, so Enter does not close a C hint.
bool IsCHintCloseKey(int key)
{
    return IsKeyIn({VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_BACK}, key);
}

// Picks the lookup for the dialect. For BASIC this also lower-cases word in place.
// COMPLETION_NONE, and any value outside the three cases, returns false without touching hint.
bool GetDialectHint(CompletionDialect dialect, std::string& word, std::string& hint)
{
    switch (dialect) {
    case COMPLETION_BASIC:
        return GetBasicHint(word, hint);
    case COMPLETION_C:
        return GetCHint(word, hint);
    case COMPLETION_NONE:
        break;
    }
    return false;
}

// Only BASIC has follow-up words. For any other dialect, entries is neither cleared nor filled, so
// it keeps whatever the caller passed in.
void GetDialectFollowUps(CompletionDialect dialect, std::string& word, std::vector<std::string>& entries)
{
    if (dialect == COMPLETION_BASIC)
        GetBasicFollowUps(word, entries);
}

// With COMPLETION_NONE, or a value outside the three cases, no key counts as closing a hint.
bool IsHintCloseKey(CompletionDialect dialect, int key)
{
    switch (dialect) {
    case COMPLETION_BASIC:
        return IsBasicHintCloseKey(key);
    case COMPLETION_C:
        return IsCHintCloseKey(key);
    case COMPLETION_NONE:
        break;
    }
    return false;
}

// Only BASIC shows a follow-up list, so for every other dialect no key closes one.
bool IsListCloseKey(CompletionDialect dialect, int key)
{
    return dialect == COMPLETION_BASIC && IsBasicListCloseKey(key);
}

} // namespace ide
