// The service manager for a test script, which has no other way under Wine
// (its sc.exe prints only to a console, and "sc qc" prints nothing):
//   service_probe query NAME    "state=N" (exit 0), or "missing" (exit 1)
//   service_probe config NAME   what the manager stored, one "key=value" a line
//   service_probe running NAME  waits for RUNNING (exit 0 when reached)
//   service_probe start NAME    started, then waits for RUNNING
//   service_probe stop NAME     stopped, then waits for STOPPED and the process's end
// Texts are UTF-8; the service is never deleted.
#include <windows.h>

#include <cstdio>
#include <string>

#include "service_client.h"
#include "text_convert.h"

namespace {

using zelt::test::ServiceClient;

void print(const std::wstring& line) { std::printf("%s\n", zelt::test::toUtf8(line).c_str()); }

int printState(const ServiceClient& client) {
    const auto status = client.status();
    if (!status) {
        print(L"missing");
        return 1;
    }
    print(L"state=" + std::to_wstring(status->dwCurrentState) + L" exit=" + std::to_wstring(status->dwWin32ExitCode));
    return 0;
}

int printConfig(const ServiceClient& client) {
    const auto config = client.config();
    if (!config) {
        print(L"missing");
        return 1;
    }
    print(L"command=" + config->command);
    print(L"display=" + config->displayName);
    print(L"account=" + config->account);
    print(L"start=" + std::to_wstring(config->startType));
    print(L"description=" + config->description);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: service_probe query|config|running|start|stop NAME\n");
        return 2;
    }
    const std::wstring command = argv[1];
    ServiceClient client(argv[2], false);
    if (command == L"query") return printState(client);
    if (command == L"config") return printConfig(client);
    if (command == L"start" || command == L"running") {
        if (const DWORD error = command == L"start" ? client.start() : 0; error != 0) {
            print(L"start failed: " + std::to_wstring(error));
        }
        const bool running = client.waitFor(SERVICE_RUNNING).has_value();
        printState(client);
        return running ? 0 : 1;
    }
    if (command == L"stop") {
        if (const DWORD error = client.stop(); error != 0) print(L"stop failed: " + std::to_wstring(error));
        const bool stopped = client.waitForEnd().has_value();
        printState(client);
        return stopped ? 0 : 1;
    }
    std::fprintf(stderr, "service_probe: no command %ls\n", command.c_str());
    return 2;
}
