#include "contextmenu/Translations.h"

#include "contextmenu/Languages.h"
#include "contextmenu/Resources.h"
#include "contextmenu/TranslationText.h"
#include "core/ModuleFile.h"
#include "fs/util/WholeFile.h"
#include "util/BuiltInStrings.h"

namespace wexo {

void InitTranslations()
{
    const UserLanguageCodes user = GetUserLanguageCodes();
    ZipResourceReader reader;
    reader.Open(std::make_shared<ResourceData>(IDR_TRANSLATIONS, L"BIN"));
    ListLanguages(reader);

    if (const LanguageEntry* language = ChooseLanguage(user); language && !language->entryName.empty())
        LoadTranslation(reader, language->entryName);
    else
        UseBuiltInStrings();

    if (const std::wstring host = HostProgramPath(); !host.empty())
        LoadTranslationOverride(host + L".lang.txt");
}

HeapBlock<wchar_t> ReadZipTextEntry(ZipResourceReader& reader, const std::wstring& name)
{
    ByteVector bytes;
    return reader.ReadEntry(name, bytes) ? DecodeTranslationText(bytes.AsChars()) : nullptr;
}

void LoadTranslation(ZipResourceReader& reader, const std::wstring& entryName)
{
    const HeapBlock<wchar_t> language = ReadZipTextEntry(reader, entryName);
    const HeapBlock<wchar_t> english = ReadZipTextEntry(reader, L"english.txt");
    if (language && english)
        ApplyTranslation(language.get(), english.get());
}

void LoadTranslationOverride(const std::wstring& path)
{
    std::uint64_t size = 0;
    const HeapBlock<char> bytes = ReadWholeFile(path, size);
    if (!bytes)
        return;

    OutputBuffer report;
    ApplyOverride(DecodeTranslationText(bytes.get()).get(), report);
    if (report.Size() != 0)
        WriteFileSafely(HostProgramPath() + L".log", report.Data(), report.Size());
}

}  // namespace wexo
