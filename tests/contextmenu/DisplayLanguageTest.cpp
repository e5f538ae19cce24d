#include "support/ExtensionTest.h"

namespace {

using namespace support;

// The five texts, and the first one's ANSI help text, for a user of this display language.
std::pair<std::wstring, std::string> TextsIn(const std::wstring& language)
{
    const TempFolder folder;
    const Extension extension(MakeCopy(BuiltDll(kMenuDll), folder / kMenuDll));
    const auto preferred = REDIRECT_IN(extension.Module(), GetUserPreferredUILanguages,
                                       [&](auto, DWORD, ULONG*, wchar_t* names, ULONG* size) {
                                           const std::wstring list = language + std::wstring(L"\0fr-FR\0\0", 8);
                                           *size = static_cast<ULONG>(list.size());
                                           if (names)
                                               list.copy(names, list.size());
                                           return TRUE;
                                       });
    const auto handler = extension.Create<IContextMenu>(UserMenu);
    std::wstring texts;
    char buffer[512];
    for (UINT command = Share; command <= RemoveFromAllDevices; ++command) {
        EXPECT_EQ(handler->GetCommandString(command, GCS_HELPTEXTW, nullptr, buffer, 256), S_OK);
        texts += reinterpret_cast<const wchar_t*>(buffer) + std::wstring(L"|");
    }
    EXPECT_EQ(handler->GetCommandString(Share, GCS_HELPTEXTA, nullptr, buffer, 256), S_OK);
    return {texts, buffer};
}

TEST(DisplayLanguage, EveryShippedLanguageTranslatesTheWholeMenu)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"zh-CN", L"使用 Plendor Wexo 共享|同步到此设备|取消接收|从此设备上移除|从所有设备上移除|"},
        {L"nl-BE",
         L"Deel met Plendor Wexo|Synchroniseren naar dit apparaat|Ontvangst annuleren|"
         L"Verwijderen van dit apparaat|Verwijderen van alle apparaten|"},
        {L"fr-CA",
         L"Partager avec Plendor Wexo|Synchroniser avec cet appareil|Annuler la réception|"
         L"Supprimer de cet appareil|Supprimer de tous les appareils|"},
        {L"de-AT",
         L"Mit Plendor Wexo teilen|Auf dieses Gerät synchronisieren|Empfang abbrechen|"
         L"Von diesem Gerät löschen|Von allen Geräten entfernen|"},
        {L"it-IT",
         L"Condividi con Plendor Wexo |Sincronizza su questo dispositivo|Annulla ricezione|"
         L"Rimuovi da questo dispositivo|Rimuovi da tutti i dispositivi|"},
        {L"ja-JP",
         L"Plendor Wexoで共有する|このデバイスへ同期|受信をキャンセル|このデバイスから削除|"
         L"すべてのデバイスから削除する|"},
        {L"ko-KR", L"Plendor Wexo로 공유|이 장치에 동기화|수신 취소|이 장치에서 제거하세요.|모든 장치에서 제거|"},
        {L"pt-BR",
         L"Compartilhar com Plendor Wexo|Sincronizar para esse dispositivo|Cancelar a recepção de|"
         L"Remover deste dispositivo|Remover de todos os dispositivos|"},
        {L"ru-RU",
         L"Поделиться при помощи Plendor Wexo|Синхронизировать с этим устройством|Отменить получение|"
         L"Удалить с этого устройства|Удалить со всех устройств|"},
        {L"es-ES",
         L"Compartir con Plendor Wexo|Sincronizar con este dispositivo|Cancelar recepción|"
         L"Quitar de este dispositivo|Quitar de todos los dispositivos|"},
    };
    for (const auto& [language, expected] : cases) {
        const auto [texts, ansiHelp] = TextsIn(language);
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(ansiHelp, Utf8(texts.substr(0, texts.find(L'|'))));
    }
}

TEST(DisplayLanguage, EveryOtherKeepsEnglish)
{
    for (const wchar_t* language : {L"en-US", L"zh-TW", L"es-MX", L"kok-IN", L""})
        EXPECT_EQ(TextsIn(language).first,
                  L"Share with Plendor Wexo|Sync to this device|Cancel receiving|"
                  L"Remove from this device|Remove from all devices|")
            << language;
}

TEST(DisplayLanguage, AFileBesideTheHostOverridesItAndGetsAReport)
{
    const TempFolder folder;
    const std::wstring host = MakeCopy(HostProgram(), folder / L"shell.exe");
    const auto menuTexts = [&] {
        Program program(CommandLine({host, L"menu", BuiltDll(kMenuDll)}));
        EXPECT_EQ(program.Wait(), 0U);
        return program.Output();
    };

    MakeFile(host + L".log", "an earlier report");
    EXPECT_THAT(menuTexts(), testing::StartsWith("Share with Plendor Wexo|Sync to this device|"));
    EXPECT_EQ(Content(host + L".log"), "an earlier report");

    MakeFile(host + L".lang.txt", "");
    menuTexts();
    EXPECT_THAT(Content(host + L".log").value(), testing::StartsWith("*******\r\nList of strings not found"));

    MakeFile(host + L".lang.txt",
             "Share with %APPNAME%\r\nCaf\xE9 %APPNAME%\r\nTypo\r\nx\r\nSync to this device\r\n?\r\n");
    EXPECT_THAT(menuTexts(), testing::StartsWith("Caf\xC3\xA9 %APPNAME%|Sync to this device|"));
    EXPECT_THAT(Content(host + L".log").value(), testing::AllOf(testing::HasSubstr("*******\r\nTypo\r\n"),
                                                                testing::EndsWith("\r\nSync to this device\r\n")));
}

}  // namespace
