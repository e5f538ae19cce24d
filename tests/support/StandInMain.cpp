// "Plendor Wexo.exe" for the tests.

#include "support/Files.h"
#include "support/StandInApplication.h"

int main()
{
    using namespace support;

    Sleep(300);  // a real application is not there at the first probe either
    std::string received;
    for (const std::string& message : StandInApplication().NextCommand())
        received += message + '\n';

    const std::wstring result = ProgramFolder() + L'\\' + kReceivedFile;
    return MoveFileW(MakeFile(result + L".part", received).c_str(), result.c_str()) ? 0 : 1;
}
