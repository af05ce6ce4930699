#ifdef _WIN32

#include "notifier.h"

namespace {

// Windows shows nothing yet; toast notifications would come in here behind the same interface.
class QuietNotifier : public Notifier {
public:
    using Notifier::Notifier;

protected:
    void send(const Notice &) override {}
};

} // namespace

Notifier *Notifier::makeForPlatform(QObject *parent) {
    return new QuietNotifier(parent);
}

#endif
