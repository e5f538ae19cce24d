// The entry point and the exports that both extensions have in common. Each brings its own DllGetClassObject.
// There is no DllCanUnloadNow on purpose: COM then never unloads us.

#include <string_view>

#include "core/ComBoundary.h"
#include "core/ExtensionClsid.h"
#include "core/Log.h"
#include "core/ModuleInstance.h"
#include "core/RefCountedObject.h"
#include "core/Registration.h"
#include "core/Registry.h"

using namespace wexo;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) noexcept
{
    if (reason == DLL_PROCESS_ATTACH) {
        ModuleInstance = instance;
    } else if (reason == DLL_PROCESS_DETACH) {
        // When the process ends, its other threads are already dead. A lock that one of them held stays held for ever.
        ProcessEnds = reserved != nullptr;
        const ScopedLock guard = ProcessEnds ? ScopedLock(LoggerLock, std::try_to_lock) : ScopedLock(LoggerLock);
        if (guard.IsHeld())
            DestroyLogger();
    }
    return TRUE;
}

// regsvr32 /n /i[:S] [/u]
STDAPI DllInstall(BOOL install, LPCWSTR commandLine)
{
    return ComBoundary([&] {
        if (commandLine && std::wstring_view(commandLine) == L"S")
            RegistryRoot = HKEY_LOCAL_MACHINE;
        return (install ? WriteRegistration() : RegistrationHooks::RemoveRegistration()) ? S_OK : E_FAIL;
    });
}

// These two cannot be told which scope is meant; only DllInstall registers.
STDAPI DllRegisterServer()
{
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    return S_OK;
}

STDAPI GetExtVersion(std::int32_t* version)
{
    if (!version)
        return E_POINTER;
    *version = kExtensionVersion;
    return S_OK;
}
