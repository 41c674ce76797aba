// app/workspace/main_row_digit.cpp
#include "app/workspace/main_row_digit.h"

#include <QKeyEvent>

#include <array>

namespace brevadine::app {
namespace {

// Turns a key press into the digit 1 to 9 of its main-row key by looking for its native code among
// the chosen system's codes, either a run of consecutive numbers or, for the Mac, a table searched
// in order. The Qt key is read only when both native codes are zero.
constexpr quint32 kXkbDigitOne = 10;   // the key codes of 1 to 9 follow one another
constexpr quint32 kWindowsDigitOne = 0x31;   // VK_1
// kVK_ANSI_1 to kVK_ANSI_9: not in key order on the Mac.
constexpr std::array<quint32, 9> kMacDigits{0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};

std::optional<int> inRun(quint32 code, quint32 first)
{
    // From 10, code 10 gives 1 and 18 gives 9, while 19 is already outside the run.
    if (code >= first && code < first + 9)
        return int(code - first) + 1;
    return std::nullopt;
}

} // namespace

std::optional<int> mainRowDigit(const QKeyEvent &event, KeyboardSystem system)
{
    if (event.nativeScanCode() == 0 && event.nativeVirtualKey() == 0) {
        const int key = event.key();
        if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(event.modifiers() & Qt::KeypadModifier))
            return key - Qt::Key_1 + 1;
        return std::nullopt;
    }
    switch (system) {
    case KeyboardSystem::Xkb: return inRun(event.nativeScanCode(), kXkbDigitOne);
    case KeyboardSystem::Windows: return inRun(event.nativeVirtualKey(), kWindowsDigitOne);
    case KeyboardSystem::Mac:
        // The position gives the digit: 0x17 stands at index 4, so it is 5.
        for (size_t i = 0; i < kMacDigits.size(); ++i)
            if (event.nativeVirtualKey() == kMacDigits[i])
                return int(i) + 1;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace brevadine::app
