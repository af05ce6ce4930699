// The single-instance guard on its own, for the Windows tests: instance_probe_win APP_ID.
// Claims the instance with the launch activation of its environment and prints its role. As
// the running copy it then prints each activation it is handed ("activated [<token>]
// [<startup id>]") until its standard input closes. Every AllowSetForegroundWindow call the guard makes
// is printed first ("allowed <pid>"), so that the tests see whom the right went to.
#include "launchactivation.h"
#include "singleinstance.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

#include <cstdio>
#include <thread>

namespace {

BOOL WINAPI recordAllowSetForegroundWindow(DWORD pid) {
    std::printf("allowed %lu\n", static_cast<unsigned long>(pid));
    std::fflush(stdout);
    return TRUE;
}

// Points this program's import of user32!AllowSetForegroundWindow at the recorder. Wine's own
// AllowSetForegroundWindow does nothing that another process could observe.
bool recordForegroundRights() {
    const FARPROC real =
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AllowSetForegroundWindow");
    auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
    const auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto *descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
    for (; descriptor->Name != 0; ++descriptor) {
        auto *thunk = reinterpret_cast<IMAGE_THUNK_DATA *>(base + descriptor->FirstThunk);
        for (; thunk->u1.Function != 0; ++thunk) {
            if (reinterpret_cast<FARPROC>(thunk->u1.Function) != real)
                continue;
            DWORD old = 0;
            VirtualProtect(&thunk->u1.Function, sizeof thunk->u1.Function, PAGE_READWRITE, &old);
            thunk->u1.Function = reinterpret_cast<ULONG_PTR>(&recordAllowSetForegroundWindow);
            VirtualProtect(&thunk->u1.Function, sizeof thunk->u1.Function, old, &old);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::puts("usage: instance_probe_win APP_ID");
        return 3;
    }
    if (!recordForegroundRights()) {
        std::puts("no import of AllowSetForegroundWindow");
        return 3;
    }
    // As in the program: claimed before the application object exists.
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    switch (instance.claim(LaunchActivation::fromEnvironment())) {
    case SingleInstance::Role::Primary:
        break;
    case SingleInstance::Role::Secondary:
        std::puts("secondary");
        return 0;
    case SingleInstance::Role::Unanswered:
        std::puts("unanswered");
        return 1;
    case SingleInstance::Role::Unguarded:
        std::printf("unguarded %s\n", qPrintable(instance.problem()));
        return 2;
    }
    QCoreApplication app(argc, argv);
    if (!instance.listen()) {
        std::printf("unguarded %s\n", qPrintable(instance.problem()));
        return 2;
    }
    std::printf("primary %lu\n", GetCurrentProcessId());
    std::fflush(stdout);

    QObject::connect(&instance, &SingleInstance::activationRequested,
                     [](const LaunchActivation &later) {
                         std::printf("activated [%s] [%s]\n", later.activationToken.constData(),
                                     later.startupId.constData());
                         std::fflush(stdout);
                     });
    // Windows has no notifier for a pipe: a thread waits for the end of the input.
    std::thread([&app] {
        while (std::fgetc(stdin) != EOF) {
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    }).detach();
    return app.exec();
}
