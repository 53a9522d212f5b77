/*
 * Implements Variant's value semantics: type_ holds the automation type number and value_ the
 * matching alternative. The only resource handled is an IDispatch reference, added by Object and
 * by copying, and released by Clear, which both the destructor and assignment reach.
 */
#include "platform/automation/Variant.h"

#include "platform/automation/Dispatch.h"

#include <utility>

namespace platform::automation {

Variant Variant::Text(std::string text)
{
    Variant v;
    v.type_ = VT_BSTR;
    v.value_ = std::move(text);
    return v;
}

Variant Variant::Int(int32_t value)
{
    Variant v;
    v.type_ = VT_I4;
    v.value_ = value;
    return v;
}

Variant Variant::Object(IDispatch* object)
{
    Variant v;
    v.type_ = VT_DISPATCH;
    // The one reference this Variant holds is taken here; a null object is stored as null and
    // needs none.
    if (object)
        object->AddRef();
    v.value_ = object;
    return v;
}

Variant Variant::Texts(std::vector<std::string> texts)
{
    Variant v;
    v.type_ = VT_ARRAY | VT_BSTR;
    v.value_ = std::move(texts);
    return v;
}

Variant Variant::Ints(std::vector<int32_t> values)
{
    Variant v;
    v.type_ = VT_ARRAY | VT_I4;
    v.value_ = std::move(values);
    return v;
}

Variant Variant::TextRef(std::string* text)
{
    Variant v;
    v.type_ = VT_BYREF | VT_BSTR;
    v.value_ = text;
    return v;
}

Variant Variant::IntRef(int32_t* value)
{
    Variant v;
    v.type_ = VT_BYREF | VT_I4;
    v.value_ = value;
    return v;
}

Variant::Variant(const Variant& other) : type_(other.type_), value_(other.value_)
{
    if (IDispatch* object = AsObject())
        object->AddRef();
}

// A move transfers the reference without AddRef or Release and leaves the source empty, so only
// one of the two ever gives it back.
Variant::Variant(Variant&& other) noexcept : type_(other.type_), value_(std::move(other.value_))
{
    other.type_ = VT_EMPTY;
    other.value_ = std::monostate{};
}

// Taking the argument by value makes copy and move assignment one path: after the swap the
// parameter carries the old value, and its destructor releases any old reference.
Variant& Variant::operator=(Variant other) noexcept
{
    Swap(other);
    return *this;
}

Variant::~Variant() { Clear(); }

void Variant::Swap(Variant& other) noexcept
{
    std::swap(type_, other.type_);
    std::swap(value_, other.value_);
}

void Variant::Clear()
{
    if (IDispatch* object = AsObject())
        object->Release();
    type_ = VT_EMPTY;
    value_ = std::monostate{};
}

const std::string* Variant::AsText() const
{
    if (type_ == VT_BSTR)
        return std::get_if<std::string>(&value_);
    if (type_ == (VT_BYREF | VT_BSTR)) {
        // A reference Variant whose pointer is null reads as no text.
        auto p = std::get_if<std::string*>(&value_);
        return p ? *p : nullptr;
    }
    return nullptr;
}

const int32_t* Variant::AsInt() const
{
    if (type_ == VT_I4)
        return std::get_if<int32_t>(&value_);
    if (type_ == (VT_BYREF | VT_I4)) {
        auto p = std::get_if<int32_t*>(&value_);
        return p ? *p : nullptr;
    }
    return nullptr;
}

IDispatch* Variant::AsObject() const
{
    // Both type_ and value_ are checked, so a type number without its matching alternative yields
    // null instead of a bad access.
    auto p = type_ == VT_DISPATCH ? std::get_if<IDispatch*>(&value_) : nullptr;
    return p ? *p : nullptr;
}

const std::vector<std::string>* Variant::AsTexts() const
{
    return type_ == (VT_ARRAY | VT_BSTR) ? std::get_if<std::vector<std::string>>(&value_) : nullptr;
}

const std::vector<int32_t>* Variant::AsInts() const
{
    return type_ == (VT_ARRAY | VT_I4) ? std::get_if<std::vector<int32_t>>(&value_) : nullptr;
}

} // namespace platform::automation
