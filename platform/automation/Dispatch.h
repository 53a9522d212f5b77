// Late-bound objects: a reference count and call-by-name (a member's id looked up by its
// name, then invoked with a list of variants). `DispatchRef` holds one reference and gives
// it back when it goes; `CallByName` is the usual call: look the id up, invoke as a method.
#pragma once

#include "platform/automation/Variant.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform::automation {

// Result codes, numbered as automation numbers them.
using HResult = int32_t;
inline constexpr HResult S_OK = 0;
inline constexpr HResult E_NOINTERFACE = static_cast<HResult>(0x80004002);
inline constexpr HResult E_POINTER = static_cast<HResult>(0x80004003);
inline constexpr HResult E_FAIL = static_cast<HResult>(0x80004005);
inline constexpr HResult DISP_E_MEMBERNOTFOUND = static_cast<HResult>(0x80020003);
inline constexpr HResult DISP_E_TYPEMISMATCH = static_cast<HResult>(0x80020005);
inline constexpr HResult DISP_E_UNKNOWNNAME = static_cast<HResult>(0x80020006);
inline constexpr HResult DISP_E_BADPARAMCOUNT = static_cast<HResult>(0x8002000E);
inline constexpr HResult CLASS_E_CLASSNOTAVAILABLE = static_cast<HResult>(0x80040111);

using DispId = int32_t;
inline constexpr DispId DISPID_UNKNOWN = -1;

inline constexpr uint16_t DISPATCH_METHOD = 1;
inline constexpr uint32_t LOCALE_USER_DEFAULT = 0x400;

// What every late-bound object offers. AddRef and Release answer the new count; the object
// decides what a count of zero means (most delete themselves).
class IDispatch {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // The id of the member of that name (names compare without regard to case), or
    // DISP_E_UNKNOWNNAME with *id set to DISPID_UNKNOWN.
    virtual HResult GetIDsOfNames(const std::string& name, DispId* id) = 0;
    // Calls the member. The arguments stand last first, as the dispatch convention has them:
    // the last declared parameter at index 0. result may be null.
    virtual HResult Invoke(DispId member, uint16_t flags, std::span<Variant> args, Variant* result) = 0;

protected:
    ~IDispatch() = default; // ended through Release
};

// Holds one reference.
class DispatchRef {
public:
    DispatchRef() = default;
    // Takes over a reference the caller owns (a new object, a result handed out).
    static DispatchRef Adopt(IDispatch* object);
    // Takes a reference of its own.
    static DispatchRef Share(IDispatch* object);
    DispatchRef(const DispatchRef& other) : DispatchRef(Share(other.object_)) {}
    DispatchRef(DispatchRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    DispatchRef& operator=(DispatchRef other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~DispatchRef() { Reset(); }

    IDispatch* get() const { return object_; }
    IDispatch* operator->() const { return object_; }
    IDispatch& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void Reset();
    // Hands the reference to the caller.
    IDispatch* Detach() { return std::exchange(object_, nullptr); }

private:
    IDispatch* object_ = nullptr;
};

// Looks the member up by name and invokes it as a method with the arguments given in their
// declared order (they are passed last first). DISP_E_UNKNOWNNAME when the object has no
// such member; else what Invoke answered.
HResult CallByName(IDispatch& object, const std::string& name, std::vector<Variant> args, Variant* result = nullptr);

// The reference count of an object that deletes itself when the last reference goes
// (DispatchObject below uses it; an object that counts otherwise can use it too).
class RefCount {
public:
    uint32_t Up() { return count_.fetch_add(1) + 1; }
    // The new count; the caller deletes the object at zero.
    uint32_t Down() { return count_.fetch_sub(1) - 1; }
    uint32_t Count() const { return count_.load(); }

private:
    std::atomic<uint32_t> count_{1}; // the creator's reference
};

// An object that deletes itself when its last reference goes: derive from it and implement
// GetIDsOfNames and Invoke. Whoever creates it holds the first reference.
class DispatchObject : public IDispatch {
public:
    uint32_t AddRef() final { return refs_.Up(); }
    uint32_t Release() final
    {
        const uint32_t left = refs_.Down();
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~DispatchObject() = default;

private:
    RefCount refs_;
};

} // namespace platform::automation
