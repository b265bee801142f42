// Caps Lock state for the status bar's indicator. Linux shows the keyboard LEDs under
// /sys/class/leds as "<device>::capslock"; any of them lit means on. Nothing when the
// system has no such LED (no keyboard, a container).
#pragma once

#include <optional>
#include <string>

std::optional<bool> CapsLockOn(const std::string &ledsDir = "/sys/class/leds");
