#pragma once

#include <QObject>
#include <QQuickWindow>

#include <atomic>
#include <functional>
#include <memory>

// The swap of the first frame made while `shown` holds. The items are looked at on the render
// thread while it synchronises (the main thread waits then), so what they show is what that
// frame shows; a swap that the main thread hears of after `shown` became true may still be of a
// frame made before. `atSwap` runs once, on the render thread, as that frame is swapped.
// Disconnect the two before anything they use goes; the window's render thread may be running
// them until the window is hidden.
struct FirstShownFrame {
    QMetaObject::Connection synced;
    QMetaObject::Connection swapped;

    void disconnect() {
        QObject::disconnect(synced);
        QObject::disconnect(swapped);
    }
};

inline FirstShownFrame watchFirstShownFrame(QQuickWindow *window, std::function<bool()> shown,
                                            std::function<void()> atSwap) {
    struct State {
        std::atomic<bool> synced{false};
        std::atomic<bool> swapped{false};
    };
    auto state = std::make_shared<State>();
    FirstShownFrame watch;
    watch.synced = QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [state, shown = std::move(shown)] {
            if (!state->synced.load() && shown())
                state->synced.store(true);
        },
        Qt::DirectConnection);
    watch.swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [state, atSwap = std::move(atSwap)] {
            if (state->synced.load() && !state->swapped.exchange(true))
                atSwap();
        },
        Qt::DirectConnection);
    return watch;
}
