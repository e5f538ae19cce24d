/*
 * Loads a DLL, calls its exports and creates its objects directly through its class factory, or
 * registers it with regsvr32. Creation runs from the class number through Clsid and
 * DllGetClassObject to CreateInstance, without the registry. Objects must be released before the
 * DLL is unloaded.
 */
#include "support/Extension.h"

#include <tuple>
#include <utility>

namespace support {

// Exactly one digit completes the first group, so DoneOverlay (4) gives 7D3C2104; a number above 9
// would break the format.
std::wstring ClsidText(ClassNumber number)
{
    return L"{7D3C210" + std::to_wstring(number) + L"-A94E-0001-0103-4B61E0F27C53}";
}

CLSID Clsid(ClassNumber number)
{
    CLSID clsid{};
    Require(SUCCEEDED(IIDFromString(ClsidText(number).c_str(), &clsid)), "parse a class identifier");
    return clsid;
}

std::wstring BuiltDll(const wchar_t* name)
{
    const std::wstring folder = ProgramFolder();
    return folder.substr(0, folder.rfind(L'\\')) + LR"(\bin\)" + name;
}

// Scope "S" becomes /i:S. The destructor reuses the same arguments, so it unregisters the same
// scope.
Registration::Registration(std::wstring path, std::wstring scope)
    : arguments(L" /s /n /i" + (scope.empty() ? L"" : L':' + scope) + L" \"" + path + L'"')
{
    Require(Program(L"regsvr32" + arguments).Wait() == 0, "register " + Utf8(path));
}

Registration::~Registration()
{
    Program(L"regsvr32 /u" + arguments).Wait();
}

Extension::Extension(std::wstring path) : path(std::move(path)), module(LoadLibraryW(this->path.c_str()))
{
    Require(module, "load " + Utf8(this->path));
}

Extension::~Extension()
{
    std::ignore = Unload();
}

HRESULT Extension::GetClassObject(ClassNumber number, const IID& iid, void** object) const
{
    const CLSID clsid = Clsid(number);
    return Call("DllGetClassObject", &clsid, &iid, object);
}

HRESULT Extension::TryCreate(ClassNumber number, const IID& iid, void** object) const
{
    ComPtr<IClassFactory> factory;
    const HRESULT result = GetClassObject(number, IID_IClassFactory, Out(factory));
    return FAILED(result) ? result : factory->CreateInstance(nullptr, iid, object);
}

void Extension::Free()
{
    // Clearing the flag first keeps the destructor from freeing the module again after Unload.
    if (std::exchange(held, false))
        FreeLibrary(module);
}

bool Extension::IsLoaded() const
{
    // GetModuleHandleW adds no reference, so asking does not keep the module loaded.
    return GetModuleHandleW(path.c_str()) == module;
}

bool Extension::Unload()
{
    Free();
    return Eventually([this] { return !IsLoaded(); });
}

Extension::Procedure Extension::Export(const char* name) const
{
    const FARPROC function = GetProcAddress(module, name);
    Require(function, std::string("find the export ") + name);
    return reinterpret_cast<Procedure>(function);
}

}  // namespace support
