#pragma once

#include <QCoroTask>

// Whether the Secret Service on the session bus is reachable and its default collection is
// locked. The keychain library reports an item in a locked collection whose unlock prompt
// was dismissed as "not found"; this tells that case apart from a key that is really gone.
QCoro::Task<bool> secretServiceLocked();
