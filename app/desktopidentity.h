#pragma once

// The name of Velmora's menu entry and icon (io.github.velmora.Velmora.desktop); Wayland
// compositors find a window's entry, and with it its icon, by this name.
inline constexpr char kDesktopId[] = "io.github.velmora.Velmora";

// Gives every window of the application, and its taskbar button, Velmora's icon in the sizes
// desktops draw it (16 to 256 pixels), and names the menu entry the windows belong to.
void setDesktopIdentity();
