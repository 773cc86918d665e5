// The plugin's version, as `vexa status` shows it: raised with every release
// that operators install (the third number for fixes, the second for new
// behaviour, the first for changes an operator must act on).
#pragma once

inline constexpr const wchar_t* kPluginVersion = L"1.1.0";
