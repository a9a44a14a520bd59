#pragma once

// What the editor shows of the product: its name and version.
namespace vantles::ui
{
inline constexpr const char* productName = "Vantles";
inline constexpr const char* productVersion = "0.1.0";
} // namespace vantles::ui
