#pragma once
// An exe with a jar appended is meant to run that jar: packing says so in
// its built-in settings unless the application's settings already decide.
#include <optional>
#include <string>
#include <string_view>

namespace zelt::pack {

// Whether built-in settings (their bytes, UTF-8 or UTF-16 LE with its mark)
// name "Embedded Jar" of [Application], whatever its value.
bool namesEmbeddedJar(std::string_view builtIn);

// The built-in settings of an exe with a jar appended: `builtIn` (none when
// the exe has none) with "Embedded Jar=yes", so that the launcher puts the
// exe itself on the class path, unless they name the key. They keep their
// encoding and every other byte but their line ends, CR LF throughout
// (withCrLfLineEnds); a settings file beside the exe that says otherwise
// still wins at run time, and the settings check warns about it.
std::string builtInSettingsForJar(const std::optional<std::string>& builtIn);

}  // namespace zelt::pack
