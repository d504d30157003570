#pragma once
// The OpenGL API the renderer draws with: OpenGL 3.3 core through libepoxy
// on the desktop, OpenGL ES 3.0 (WebGL2) in the browser. The renderer keeps
// to what both have.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace desktop {

// The first lines of every shader: its language version, and on ES the
// default precision that desktop GLSL does not need.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
#endif

}  // namespace desktop
