/*
 * Completes a launcher's startup notification over raw XCB and asks the window manager to activate
 * an existing window. The launch id takes two paths: its whole text goes into a "remove" message
 * broadcast through the root window, while the time parsed from its end goes into the activation
 * request. Both are queued on Qt's own X connection and leave with one flush. A build without
 * VERDAN_HAVE_XCB keeps the time parser, and activation there just answers false.
 */
#include "x11activation.h"

#include <QByteArrayView>

std::optional<quint32> startupIdTime(const QByteArray &startupId) {
    // The last match counts, because the text before the time may hold "_TIME" itself:
    // "a_TIME1_TIME250" gives 250.
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return std::nullopt;
    const QByteArray digits = startupId.mid(at + 5);
    bool ok = false;
    const quint32 time = digits.toUInt(&ok);
    // toUInt accepts a leading plus sign, so that is refused separately. Zero is refused because
    // X11 reads it as "current time", not as a launch time. Text after the digits, or a number
    // above 4294967295, clears ok.
    if (!ok || digits.isEmpty() || digits.front() == '+' || time == 0)
        return std::nullopt;
    return time;
}

#ifdef VERDAN_HAVE_XCB

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XCB allocates replies with malloc, so they must go back through free rather than delete.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window) {
    XcbReply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A value of a startup notification message, quoted when it holds a space, quote or backslash.
QByteArray startupValue(const QByteArray &value) {
    if (!value.contains(' ') && !value.contains('"') && !value.contains('\\'))
        return value;
    QByteArray quoted = "\"";
    for (const char ch : value) {
        if (ch == '"' || ch == '\\')
            quoted += '\\';
        quoted += ch;
    }
    return quoted + '"';
}

// Startup notification messages go to the root window in 20-byte pieces, the first typed
// _NET_STARTUP_INFO_BEGIN and the rest _NET_STARTUP_INFO, the text ending with its NUL.
void sendStartupMessage(xcb_connection_t *c, xcb_window_t root, const QByteArray &message) {
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(c, "_NET_STARTUP_INFO");
    // The count includes the NUL that QByteArray keeps after its data. A 40-byte message has
    // length 41 and goes out as pieces of 20, 20 and 1.
    const qsizetype length = message.size() + 1;
    for (qsizetype sent = 0; sent < length; sent += 20) {
        // Zeroed for each piece, so the unused bytes after a short last piece are NUL.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = root;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + sent,
                    static_cast<size_t>(std::min<qsizetype>(20, length - sent)));
        xcb_send_event(c, false, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
}

} // namespace

bool activateX11Window(QWindow *window, const QByteArray &startupId) {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || startupId.isEmpty())
        return false;
    xcb_connection_t *c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE)
        return false;

    // Sent even when the id carries no time: the launch is over either way, and only the
    // activation below depends on the time.
    sendStartupMessage(c, root, "remove: ID=" + startupValue(startupId));
    const std::optional<quint32> time = startupIdTime(startupId);
    if (time) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atom(c, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1; // from an application, on the user's behalf
        event.data.data32[1] = *time;
        xcb_send_event(c, false, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }
    // XCB only buffers the events; without the flush they could wait until something else writes
    // to the connection.
    xcb_flush(c);
    return time.has_value();
}

#else

bool activateX11Window(QWindow *, const QByteArray &) {
    return false;
}

#endif
