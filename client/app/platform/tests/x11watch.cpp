// A stand-in for the window manager in tests under Xvfb, which has none: announces that
// activation requests are understood (_NET_SUPPORTED), then prints what clients ask of the
// window manager and the launcher, one line each:
//   ready
//   activate window=0x... source=N time=N
//   startup <message>            (a whole startup notification message)
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

} // namespace

int main() {
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("x11watch: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t activeWindow = atom(c, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t startupBegin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t startupMore = atom(c, "_NET_STARTUP_INFO");

    // Clients send activation requests with either notify mask, startup messages with the
    // property one.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                            XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                        32, 1, &activeWindow);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::puts("ready");
    std::fflush(stdout);

    std::map<xcb_window_t, std::string> startupMessages; // by sending window, until its NUL
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == activeWindow && message->format == 32) {
                std::printf("activate window=0x%x source=%u time=%u\n", message->window,
                            message->data.data32[0], message->data.data32[1]);
            } else if ((message->type == startupBegin || message->type == startupMore) &&
                       message->format == 8) {
                std::string &text = startupMessages[message->window];
                if (message->type == startupBegin)
                    text.clear();
                const char *bytes = reinterpret_cast<const char *>(message->data.data8);
                const size_t length = strnlen(bytes, 20);
                text.append(bytes, length);
                if (length < 20) {
                    std::printf("startup %s\n", text.c_str());
                    text.clear();
                }
            }
            std::fflush(stdout);
        }
        std::free(event);
    }
    return 0;
}
