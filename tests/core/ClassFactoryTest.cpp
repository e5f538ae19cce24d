/*
 * Runs ClassFactory with sample classes that construct normally or throw, and checks that each
 * outcome gives the right HRESULT and leaves no object alive. LiveObjectCount is global, so the
 * counts assume that nothing else lives.
 */
#include "core/ClassFactory.h"

#include <gmock/gmock.h>

#include "support/Extension.h"

namespace wexo {
namespace {

using support::ComPtr;
using support::Out;

template <class Exception = void>
class Sample final : public ComObject<IUnknown> {
public:
    Sample()
    {
        // With the default void the constructor does nothing; another type is thrown, even one
        // like int.
        if constexpr (!std::is_void_v<Exception>)
            throw Exception();
    }

private:
    IUnknown* FindInterface(REFIID riid) noexcept override { return riid == IID_IUnknown ? this : nullptr; }
};

template <class Object>
HRESULT Create(IUnknown* outer, REFIID riid)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(CreateComObject<ClassFactory<Object>>(IID_IClassFactory, Out(factory)), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->CreateInstance(outer, riid, nullptr), E_POINTER);

    // Starts non-null so that a failed call has to clear it.
    void* object = factory.Get();
    const HRESULT result = factory->CreateInstance(outer, riid, &object);
    // The factory itself is the 1. The lock taken above does not count.
    EXPECT_EQ(LiveObjectCount, object ? 2 : 1);
    EXPECT_EQ(object != nullptr, result == S_OK);
    if (result == S_OK) {
        EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0U);
    }
    return result;
}

TEST(ClassFactory, LeavesNothingAliveWhateverTheOutcome)
{
    EXPECT_EQ(Create<Sample<>>(nullptr, IID_IUnknown), S_OK);
    EXPECT_EQ(Create<Sample<>>(nullptr, IID_IPersist), E_NOINTERFACE);
    // Any non-null outer object is refused, so this pointer need not be a real IUnknown.
    EXPECT_EQ(Create<Sample<>>(reinterpret_cast<IUnknown*>(this), IID_IUnknown), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(Create<Sample<std::bad_alloc>>(nullptr, IID_IUnknown), E_OUTOFMEMORY);
    EXPECT_EQ(Create<Sample<int>>(nullptr, IID_IUnknown), E_FAIL);
    EXPECT_EQ(LiveObjectCount, 0);
}

}  // namespace
}  // namespace wexo
