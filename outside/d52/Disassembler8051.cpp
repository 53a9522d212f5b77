// The 8051 instruction set as operand patterns, decoded in one pass over the image (a
// linear sweep: every byte belongs to the instruction before it or is written as data) and
// written in a second pass that knows where instructions start.
#include "outside/d52/Disassembler8051.h"

#include <cstdio>
#include <set>
#include <string_view>

namespace d52 {

namespace {

// Operand tokens of a pattern: <d> a direct address, <b> a bit address, </b> a complemented
// bit, <#> an immediate byte, <#16> an immediate word, <rel>, <page> and <long> the target.
// Anything else is written as it stands.
struct OpForm {
    std::string mnemonic;
    std::string operands; // comma-separated; empty for none
};

std::string Hex2(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value & 0xFF);
    return text;
}

std::string Hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value & 0xFFFF);
    return text;
}

// Columns 5 to F of the rows that share them: a direct address, @R0, @R1, R0 to R7.
std::string Source(uint8_t op)
{
    const int col = op & 0x0F;
    if (col == 5)
        return "<d>";
    if (col < 8)
        return col == 6 ? "@r0" : "@r1";
    return "r" + std::to_string(col - 8);
}

std::optional<OpForm> FormOf(uint8_t op)
{
    const int row = op >> 4;
    const int col = op & 0x0F;
    if (col == 1)
        return OpForm{(row & 1) ? "acall" : "ajmp", "<page>"};
    if (col >= 4) {
        const std::string src = col == 4 ? "" : Source(op);
        switch (row) {
        case 0x0:
            return OpForm{"inc", col == 4 ? "a" : src};
        case 0x1:
            return OpForm{"dec", col == 4 ? "a" : src};
        case 0x2:
        case 0x3:
        case 0x4:
        case 0x5:
        case 0x6:
        case 0x9: {
            static const char* const names[] = {"", "", "add", "addc", "orl", "anl", "xrl", "", "", "subb"};
            return OpForm{names[row], "a," + (col == 4 ? std::string("<#>") : src)};
        }
        case 0x7:
            return OpForm{"mov", (col == 4 ? std::string("a") : src) + ",<#>"};
        case 0x8:
            if (col == 4)
                return OpForm{"div", "ab"};
            return OpForm{"mov", "<d>," + src}; // 0x85: mov direct,direct (see Decode8051)
        case 0xA:
            if (col == 4)
                return OpForm{"mul", "ab"};
            if (col == 5)
                return std::nullopt; // the one unused opcode
            return OpForm{"mov", src + ",<d>"};
        case 0xB:
            if (col == 4)
                return OpForm{"cjne", "a,<#>,<rel>"};
            if (col == 5)
                return OpForm{"cjne", "a,<d>,<rel>"};
            return OpForm{"cjne", src + ",<#>,<rel>"};
        case 0xC:
            return col == 4 ? OpForm{"swap", "a"} : OpForm{"xch", "a," + src};
        case 0xD:
            if (col == 4)
                return OpForm{"da", "a"};
            if (col == 5)
                return OpForm{"djnz", "<d>,<rel>"};
            if (col < 8)
                return OpForm{"xchd", "a," + src};
            return OpForm{"djnz", src + ",<rel>"};
        case 0xE:
            return col == 4 ? OpForm{"clr", "a"} : OpForm{"mov", "a," + src};
        default:
            return col == 4 ? OpForm{"cpl", "a"} : OpForm{"mov", src + ",a"};
        }
    }
    // Columns 0, 2 and 3.
    static const char* const low[16][3][2] = {
        {{"nop", ""}, {"ljmp", "<long>"}, {"rr", "a"}},
        {{"jbc", "<b>,<rel>"}, {"lcall", "<long>"}, {"rrc", "a"}},
        {{"jb", "<b>,<rel>"}, {"ret", ""}, {"rl", "a"}},
        {{"jnb", "<b>,<rel>"}, {"reti", ""}, {"rlc", "a"}},
        {{"jc", "<rel>"}, {"orl", "<d>,a"}, {"orl", "<d>,<#>"}},
        {{"jnc", "<rel>"}, {"anl", "<d>,a"}, {"anl", "<d>,<#>"}},
        {{"jz", "<rel>"}, {"xrl", "<d>,a"}, {"xrl", "<d>,<#>"}},
        {{"jnz", "<rel>"}, {"orl", "c,<b>"}, {"jmp", "@a+dptr"}},
        {{"sjmp", "<rel>"}, {"anl", "c,<b>"}, {"movc", "a,@a+pc"}},
        {{"mov", "dptr,<#16>"}, {"mov", "<b>,c"}, {"movc", "a,@a+dptr"}},
        {{"orl", "c,</b>"}, {"mov", "c,<b>"}, {"inc", "dptr"}},
        {{"anl", "c,</b>"}, {"cpl", "<b>"}, {"cpl", "c"}},
        {{"push", "<d>"}, {"clr", "<b>"}, {"clr", "c"}},
        {{"pop", "<d>"}, {"setb", "<b>"}, {"setb", "c"}},
        {{"movx", "a,@dptr"}, {"movx", "a,@r0"}, {"movx", "a,@r1"}},
        {{"movx", "@dptr,a"}, {"movx", "@r0,a"}, {"movx", "@r1,a"}},
    };
    const int slot = col == 0 ? 0 : col - 1;
    return OpForm{low[row][slot][0], low[row][slot][1]};
}

std::vector<std::string_view> SplitOperands(std::string_view text)
{
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

struct Line {
    uint32_t address;
    int length;
    std::optional<Instruction8051> instruction; // none: one byte of data
};

// Whether a target is named by its label. sdas8051 leaves a reference to a label of another
// ".org" run to sdld, which places a relative jump to it wrongly now and then (by two bytes,
// when several such jumps come close together), so relative and long jumps name only labels
// of their own run, and otherwise write the distance from "." or the address itself, which
// the assembler places alone. An ajmp or acall is placed by sdld in any case.
bool NamedByLabel(const Instruction8051& in, uint32_t runFirst, uint32_t runLast)
{
    return in.form == TargetForm::Page || (in.target >= runFirst && in.target <= runLast);
}

// The text of a target: its label when it has one and may name it, else the address itself
// (long form) or its distance from the instruction's own address.
std::string TargetText(const Instruction8051& in, uint32_t pc, const std::set<uint32_t>& labels, uint32_t runFirst,
                       uint32_t runLast)
{
    const uint32_t target = static_cast<uint32_t>(in.target);
    if (labels.contains(target) && NamedByLabel(in, runFirst, runLast)) {
        char label[8];
        std::snprintf(label, sizeof label, "L%04X", target);
        return label;
    }
    if (in.form == TargetForm::Long)
        return Hex4(target);
    const int64_t distance = in.target - static_cast<int64_t>(pc);
    char text[16];
    std::snprintf(text, sizeof text, distance < 0 ? ".-0x%llx" : ".+0x%llx",
                  static_cast<unsigned long long>(distance < 0 ? -distance : distance));
    return text;
}

// sdld checks an ajmp's or acall's page against the page of the instruction's own address,
// where the CPU takes the page of the next instruction: one in the last two bytes of a 2K
// page, whose target lies in the next page, is written as its bytes.
bool WrittenAsBytes(const Instruction8051& in, uint32_t pc)
{
    return in.form == TargetForm::Page && ((pc ^ (pc + 2)) & 0xF800) != 0;
}

} // namespace

CodeImage CodeImageOf(const std::vector<intelhex::HexData>& data)
{
    CodeImage image;
    for (const intelhex::HexData& record : data)
        for (size_t i = 0; i < record.bytes.size(); ++i)
            image[record.address + static_cast<uint32_t>(i)] = record.bytes[i];
    return image;
}

std::optional<Instruction8051> Decode8051(const uint8_t* bytes, size_t available, uint32_t pc)
{
    if (available == 0)
        return std::nullopt;
    const uint8_t op = bytes[0];
    const std::optional<OpForm> form = FormOf(op);
    if (!form)
        return std::nullopt;

    Instruction8051 in;
    in.mnemonic = form->mnemonic;
    int offset = 0; // of a relative target
    size_t next = 1;
    auto take = [&](size_t count) -> std::optional<unsigned> {
        if (next + count > available)
            return std::nullopt;
        unsigned value = 0;
        for (size_t i = 0; i < count; ++i)
            value = value << 8 | bytes[next + i];
        next += count;
        return value;
    };

    for (std::string_view token : SplitOperands(form->operands)) {
        const bool isTarget = token == "<rel>" || token == "<page>" || token == "<long>";
        const size_t size = token == "<#16>" || token == "<long>" ? 2 : (token.front() == '<' ? 1 : 0);
        const std::optional<unsigned> value = take(size);
        if (!value)
            return std::nullopt;
        if (!isTarget) {
            if (token == "<d>" || token == "<b>")
                in.operands.push_back(Hex2(*value));
            else if (token == "</b>")
                in.operands.push_back("/" + Hex2(*value));
            else if (token == "<#>")
                in.operands.push_back("#" + Hex2(*value));
            else if (token == "<#16>")
                in.operands.push_back("#" + Hex4(*value));
            else
                in.operands.emplace_back(token);
            continue;
        }
        in.targetOperand = static_cast<int>(in.operands.size());
        in.operands.emplace_back();
        if (token == "<long>") {
            in.form = TargetForm::Long;
            in.target = *value;
        } else if (token == "<page>") {
            in.form = TargetForm::Page;
            in.target = ((pc + 2) & 0x1F800) | ((op & 0xE0u) << 3) | *value;
        } else {
            in.form = TargetForm::Relative;
            offset = static_cast<int8_t>(*value);
        }
    }
    in.length = static_cast<int>(next);
    if (in.form == TargetForm::Relative)
        in.target = static_cast<int64_t>(pc) + in.length + offset;
    // mov direct,direct holds the source first and the destination second.
    if (op == 0x85)
        std::swap(in.operands[0], in.operands[1]);
    return in;
}

bool Disassemble8051(const CodeImage& image, const DisassemblyOptions& options, std::string& source,
                     std::string& error)
{
    if (!image.empty() && image.rbegin()->first > 0xFFFF) {
        error = "the HEX file holds addresses beyond the 64K of 8051 code memory";
        return false;
    }

    // Runs of consecutive addresses, each decoded from its start.
    std::vector<std::vector<Line>> runs;
    std::set<uint32_t> starts;
    for (auto it = image.begin(); it != image.end();) {
        std::vector<uint8_t> bytes;
        const uint32_t first = it->first;
        for (uint32_t address = first; it != image.end() && it->first == address; ++it, ++address)
            bytes.push_back(it->second);
        std::vector<Line>& run = runs.emplace_back();
        for (size_t at = 0; at < bytes.size();) {
            const uint32_t pc = first + static_cast<uint32_t>(at);
            std::optional<Instruction8051> in = Decode8051(bytes.data() + at, bytes.size() - at, pc);
            // A target the assembler cannot reach (a relative jump wrapping around the ends
            // of code memory) leaves the bytes as data.
            if (in && in->form != TargetForm::None && (in->target < 0 || in->target > 0xFFFF))
                in.reset();
            const int length = in ? in->length : 1;
            if (in)
                starts.insert(pc);
            run.push_back({pc, length, std::move(in)});
            at += static_cast<size_t>(length);
        }
    }

    // A label wherever a jump or call that may name it lands on the start of an instruction.
    auto runLast = [](const std::vector<Line>& run) { return run.back().address + run.back().length - 1; };
    std::set<uint32_t> labels;
    for (const std::vector<Line>& run : runs)
        for (const Line& line : run)
            if (line.instruction && line.instruction->form != TargetForm::None
                && !WrittenAsBytes(*line.instruction, line.address) && starts.contains(static_cast<uint32_t>(line.instruction->target))
                && NamedByLabel(*line.instruction, run.front().address, runLast(run)))
                labels.insert(static_cast<uint32_t>(line.instruction->target));

    source.clear();
    source += "; 8051 disassembly";
    if (!options.title.empty())
        source += " of " + options.title;
    source += "\n\t.area\tCSEG\t(ABS,CODE)\n";
    for (const std::vector<Line>& run : runs) {
        source += "\n\t.org\t" + Hex4(run.front().address) + "\n";
        for (const Line& line : run) {
            std::string text;
            if (labels.contains(line.address)) {
                char label[8];
                std::snprintf(label, sizeof label, "L%04X:", line.address);
                text += label;
            }
            text += "\t";
            if (line.instruction && !WrittenAsBytes(*line.instruction, line.address)) {
                const Instruction8051& in = *line.instruction;
                text += in.mnemonic;
                for (size_t i = 0; i < in.operands.size(); ++i) {
                    text += i == 0 ? "\t" : ",";
                    text += static_cast<int>(i) == in.targetOperand ? TargetText(in, line.address, labels, run.front().address, runLast(run))
                                                                    : in.operands[i];
                }
            } else {
                text += ".db\t";
                for (int i = 0; i < line.length; ++i)
                    text += (i == 0 ? "" : ",") + Hex2(image.at(line.address + static_cast<uint32_t>(i)));
            }
            if (options.comments) {
                char where[16];
                std::snprintf(where, sizeof where, "\t; %04X:", line.address);
                text += where;
                for (int i = 0; i < line.length; ++i) {
                    char byte[4];
                    std::snprintf(byte, sizeof byte, " %02X", image.at(line.address + static_cast<uint32_t>(i)));
                    text += byte;
                }
            }
            source += text + "\n";
        }
    }
    // The areas that sdcc's link step names for every program, empty: the source then links
    // with the toolkit's own link command as well as with sdld alone.
    source += "\n\t.area\tHOME\t(CODE)\n\t.area\tXSEG\t(XDATA)\n\t.area\tPSEG\t(PAG,XDATA)\n";
    return true;
}

} // namespace d52
