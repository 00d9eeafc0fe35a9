/// @file
/// The engine's export macro. The library is compiled with hidden visibility;
/// every public header opens its namespace as `namespace KELVOR_EXPORT Kelvor`,
/// which exports exactly what that block declares, while the routines'
/// internal headers open a plain `namespace Kelvor` and stay hidden. A new
/// public header opens its namespace the same way, or the shared library
/// does not export it and hosts fail to link.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
/// Gives what a namespace block declares default visibility: exported from
/// the shared library.
#define KELVOR_EXPORT [[gnu::visibility("default")]]
#else
#define KELVOR_EXPORT
#endif
