/*
 * Adopt stores the pointer as given, and Share adds a reference before adopting. Reset nulls the
 * member before Release, so the ref is already empty if Release deletes the object.
 */
#include "platform/automation/Dispatch.h"

#include <algorithm>

namespace platform::automation {

DispatchRef DispatchRef::Adopt(IDispatch* object)
{
    DispatchRef ref;
    ref.object_ = object;
    return ref;
}

DispatchRef DispatchRef::Share(IDispatch* object)
{
    if (object)
        object->AddRef();
    return Adopt(object);
}

void DispatchRef::Reset()
{
    if (IDispatch* object = std::exchange(object_, nullptr))
        object->Release();
}

HResult CallByName(IDispatch& object, const std::string& name, std::vector<Variant> args, Variant* result)
{
    DispId id = DISPID_UNKNOWN;
    if (HResult found = object.GetIDsOfNames(name, &id); found != S_OK)
        return found;
    // The arguments are reversed into dispatch order: declared (a, b, c) reach Invoke as (c, b,
    // a).
    std::reverse(args.begin(), args.end());
    return object.Invoke(id, DISPATCH_METHOD, args, result);
}

} // namespace platform::automation
