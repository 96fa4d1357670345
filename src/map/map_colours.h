// The colours of the map, shared by what draws each part and by the legend that names them.
#pragma once

inline constexpr const char* board_fill = "#dcedc8";
inline constexpr const char* board_stroke = "#2e7d32";
inline constexpr const char* overlap_fill = "#ffcdd2";
inline constexpr const char* overlap_stroke = "#d50000";
inline constexpr const char* outline_stroke = "#757575";
inline constexpr const char* hole_fill = "#263238";
inline constexpr const char* rail_fill = "#cfd8dc";
inline constexpr const char* rail_stroke = "#455a64";
inline constexpr const char* vscore_stroke = "#1565c0";
inline constexpr const char* copper_fill = "#c77c32";
inline constexpr const char* opening_fill = "#fff3e0";
inline constexpr const char* tab_fill = "#ffe082";
inline constexpr const char* milled_stroke = "#6a1b9a";
inline constexpr const char* pack_stroke = "#ef6c00";
inline constexpr const char* clearance_stroke = "#ff1744";
