// Asks the compositor for an XDG activation token, as a launcher or a notification server does,
// and prints it.
#include "xdg-activation-v1-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

// Both are filled in by the listeners and read by main() after it has dispatched events. A null
// activation means the global was not announced; an empty token means no answer yet.
static struct xdg_activation_v1 *activation;
static char token[512];

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    // Version 1 is requested whatever the compositor offers, so the listener below needs no later
    // events.
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static void done(void *data, struct xdg_activation_token_v1 *t, const char *value) {
    (void)data;
    (void)t;
    // The string belongs to the event and is gone after this callback, so it is copied.
    snprintf(token, sizeof token, "%s", value);
}

static const struct xdg_activation_token_v1_listener token_listener = {done};

int main(void) {
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    // The globals are announced as events; when this returns, the registry request has been
    // handled and global() has run for them.
    wl_display_roundtrip(display);
    if (!activation) {
        fprintf(stderr, "the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    struct xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request, &token_listener, NULL);
    xdg_activation_token_v1_commit(request);
    // Each dispatch blocks until events arrive. A lost connection gives -1 and ends the wait with
    // the token still empty.
    while (!token[0] && wl_display_dispatch(display) != -1) {
    }
    if (!token[0])
        return 1;
    puts(token);
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(activation);
    wl_registry_destroy(registry);
    // Sends the destroy requests above and waits until the compositor has handled them before the
    // connection closes.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
