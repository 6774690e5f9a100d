#pragma once
// A window's menu shortcuts come before the keys its focused control would
// take for itself: Ctrl+X in an edit is "&Exit" of the File menu, not the
// edit's cut, as long as that menu item can be chosen. An edit claims such
// keys before the shortcut is tried (a shortcut override); the filter keeps
// that claim from the edit whenever an enabled, visible item of the window's
// menu bar, in enabled menus, has the key. Keys no menu item has stay with
// the control. Installed once, for every window.

void InstallMenuShortcutPriority();
