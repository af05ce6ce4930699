#pragma once

// The throwaway gnome-keyring that testkit/private-keyring.sh starts for a test: its default
// collection locked as a screen lock or a timeout locks it, and unlocked again with the
// keyring's password without a dialog. Both false when the Secret Service refuses.
bool lockDefaultCollection();
bool unlockDefaultCollection();
bool defaultCollectionLocked();
