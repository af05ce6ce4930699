// The single-instance guard on its own, for the tests: claims the instance with the launch
// activation of its environment and prints its role. As the running copy it then prints each
// activation it is handed ("activated <token> <startup id>") until its standard input closes.
#include "launchactivation.h"
#include "singleinstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[]) {
    // As in the program: claimed before the application object exists.
    const int answerTimeoutMs = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    SingleInstance instance(QStringLiteral("com.appverdan.AppVerdan.Probe"));
    switch (instance.claim(LaunchActivation::fromEnvironment(), answerTimeoutMs)) {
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
    std::puts("primary");
    std::fflush(stdout);

    QObject::connect(&instance, &SingleInstance::activationRequested,
                     [](const LaunchActivation &later) {
                         std::printf("activated %s %s\n", later.activationToken.constData(),
                                     later.startupId.constData());
                         std::fflush(stdout);
                     });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
