// app/workspace/main_row_digit.h: which digit key of the main row a key press stands on. With
// Shift held most layouts type another character there ("!" on a US keyboard, "\"" or "§" on a
// German one), so the key's own code says nothing: the physical key, as the system names it in
// the event's native codes, does.
#pragma once

#include <QtGlobal>

#include <optional>

class QKeyEvent;

namespace brevadine::app {

// How the system names physical keys in a QKeyEvent.
enum class KeyboardSystem {
    Xkb,       // X11 and Wayland: the native scan code is the XKB key code (evdev + 8)
    Windows,   // the native virtual key is VK_1 to VK_9 on every layout
    Mac,       // the native virtual key is the kVK_ANSI_ key code
};

#if defined(Q_OS_WIN)
inline constexpr KeyboardSystem kThisKeyboardSystem = KeyboardSystem::Windows;
#elif defined(Q_OS_MACOS)
inline constexpr KeyboardSystem kThisKeyboardSystem = KeyboardSystem::Mac;
#else
inline constexpr KeyboardSystem kThisKeyboardSystem = KeyboardSystem::Xkb;
#endif

// 1 to 9 for the main row's digit keys, none for any other key (the keypad's among them). An
// event without native codes (one a program made) is read by its key alone.
[[nodiscard]] std::optional<int> mainRowDigit(const QKeyEvent &event, KeyboardSystem system = kThisKeyboardSystem);

} // namespace brevadine::app
