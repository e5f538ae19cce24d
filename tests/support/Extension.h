// The built DLLs, reached as Windows reaches them.
#pragma once

#include "support/Platform.h"

#include <shlobj.h>
#include <wrl/client.h>

namespace support {

using Microsoft::WRL::ComPtr;

inline constexpr wchar_t kMenuDll[] = L"WexoShellContextMenu.dll";
inline constexpr wchar_t kOverlayDll[] = L"WexoShellIconOverlay.dll";

enum ClassNumber { UserMenu, UserIcon, ReadWriteOverlay, ReadOnlyOverlay, DoneOverlay, MachineMenu, MachineIcon };

std::wstring ClsidText(ClassNumber number);
CLSID Clsid(ClassNumber number);

std::wstring BuiltDll(const wchar_t* name);

// MinGW knows some interfaces only by __uuidof and others only by their IID constant.
template <class Interface>
inline const IID& kIid = __uuidof(Interface);
template <>
inline const IID& kIid<IExtractIconW> = IID_IExtractIconW;
template <>
inline const IID& kIid<IShellIconOverlayIdentifier> = IID_IShellIconOverlayIdentifier;

template <class Interface>
void** Out(ComPtr<Interface>& pointer)
{
    return reinterpret_cast<void**>(pointer.ReleaseAndGetAddressOf());
}

// COM on this thread.
struct Apartment {
    Apartment() { Require(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)), "start COM"); }
    ~Apartment() { CoUninitialize(); }
};

// A DLL registered by regsvr32 in the real registry, for as long as this lives. "S" is the machine-wide scope.
class Registration {
public:
    Registration(std::wstring path, std::wstring scope);
    ~Registration();

private:
    std::wstring arguments;
};

template <class Interface>
ComPtr<Interface> CoCreate(ClassNumber number)
{
    ComPtr<Interface> object;
    Require(CoCreateInstance(Clsid(number), nullptr, CLSCTX_INPROC_SERVER, kIid<Interface>, Out(object)) == S_OK,
            "create " + Utf8(ClsidText(number)));
    return object;
}

// A loaded DLL. Loading a copy of it gives a module that has none of another test's state.
class Extension {
public:
    explicit Extension(std::wstring path);
    ~Extension();
    Extension(const Extension&) = delete;
    Extension& operator=(const Extension&) = delete;

    [[nodiscard]] HMODULE Module() const { return module; }
    [[nodiscard]] const std::wstring& Path() const { return path; }

    template <class... Arguments>
    HRESULT Call(const char* exported, Arguments... arguments) const
    {
        return reinterpret_cast<HRESULT(WINAPI*)(Arguments...)>(Export(exported))(arguments...);
    }

    HRESULT Install(const wchar_t* commandLine) const { return Call("DllInstall", TRUE, commandLine); }
    HRESULT Uninstall(const wchar_t* commandLine) const { return Call("DllInstall", FALSE, commandLine); }
    HRESULT GetClassObject(ClassNumber number, const IID& iid, void** object) const;
    HRESULT TryCreate(ClassNumber number, const IID& iid, void** object) const;

    template <class Interface>
    ComPtr<Interface> Create(ClassNumber number) const
    {
        ComPtr<Interface> object;
        Require(TryCreate(number, kIid<Interface>, Out(object)) == S_OK, "create " + Utf8(ClsidText(number)));
        return object;
    }

    // Drops our reference; a running command worker has one of its own.
    void Free();
    [[nodiscard]] bool IsLoaded() const;
    // Frees it and waits until it is gone, and so until every worker has ended.
    [[nodiscard]] bool Unload();

private:
    using Procedure = void (*)();
    Procedure Export(const char* name) const;

    std::wstring path;
    HMODULE module;
    bool held = true;
};

}  // namespace support
