#include "verdanapi.h"

#include <QGuiApplication>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    VerdanApi api(makePlatformCredentialStore());
    return 0;
}
