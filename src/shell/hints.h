// The hint strings shown in the status bar while a menu item, a popup or a tool-bar
// button is highlighted. Keyed by command id; a popup's hint has the id of its first
// item minus one.
#pragma once

#include <string_view>

// Empty when the id has no hint.
std::string_view HintText(int id);
