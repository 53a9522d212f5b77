// The argument and result values of late-bound calls: empty, text, 32-bit integer, object,
// one-dimensional arrays of texts and of integers, and references to a text or an integer.
// Types carry the numbers automation gives them, so 0x2008 is an array of texts.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::automation {

class IDispatch;

using VarType = uint16_t;
inline constexpr VarType VT_EMPTY = 0;
inline constexpr VarType VT_I4 = 3;
inline constexpr VarType VT_BSTR = 8;
inline constexpr VarType VT_DISPATCH = 9;
inline constexpr VarType VT_ARRAY = 0x2000;
inline constexpr VarType VT_BYREF = 0x4000;

// A value of one of the kinds above. An object value holds one reference, taken when it is
// made or copied and given back when it goes. A reference (VT_BYREF) points at a text or an
// integer the caller keeps alive for the call.
class Variant {
public:
    Variant() = default;
    static Variant Text(std::string text);
    static Variant Int(int32_t value);
    static Variant Object(IDispatch* object); // adds a reference (null stays null)
    static Variant Texts(std::vector<std::string> texts);
    static Variant Ints(std::vector<int32_t> values);
    static Variant TextRef(std::string* text);
    static Variant IntRef(int32_t* value);

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant other) noexcept;
    ~Variant();

    VarType type() const { return type_; }
    // Empties the value (an object's reference is given back).
    void Clear();

    // The text of a VT_BSTR, or of a VT_BSTR | VT_BYREF through its pointer; else null.
    const std::string* AsText() const;
    // The integer of a VT_I4, or of a VT_I4 | VT_BYREF through its pointer; else null.
    const int32_t* AsInt() const;
    // The object of a VT_DISPATCH (no reference added); else null.
    IDispatch* AsObject() const;
    const std::vector<std::string>* AsTexts() const;
    const std::vector<int32_t>* AsInts() const;

private:
    void Swap(Variant& other) noexcept;

    VarType type_ = VT_EMPTY;
    std::variant<std::monostate, std::string, int32_t, IDispatch*, std::vector<std::string>, std::vector<int32_t>,
                 std::string*, int32_t*>
        value_;
};

} // namespace platform::automation
